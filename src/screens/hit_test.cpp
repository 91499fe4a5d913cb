// SPDX-FileCopyrightText: 2027 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// SDL_Colide: the play core's rule for a hit, for SDL rectangles.
#include "screens/interface.h"

#include "level/level.h"

int SDL_Colide(SDL_Rect a, SDL_Rect b) {
    return rects_collide(play_rect{a.x, a.y, a.w, a.h}, play_rect{b.x, b.y, b.w, b.h}) ? 1 : 0;
}
