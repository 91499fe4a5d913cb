// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The screen timers on the desktop: SDL's own, on its timer thread.
#include "screens/interface.h"

SDL_TimerID add_screen_timer(Uint32 interval, SDL_TimerCallback callback, void *param) {
    return SDL_AddTimer(interval, callback, param);
}

void remove_screen_timer(SDL_TimerID id) {
    SDL_RemoveTimer(id);
}
