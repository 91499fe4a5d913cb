// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The web build's own pieces: the frame-driven screen timers and glibc's rand() sequence.
#pragma once

#include <SDL.h>

// Runs, once each, the screen timers whose time has come by now (SDL's clock), as SDL's timer
// thread would have; called by the page's frame with game_lock not held (the callbacks take it).
void run_due_screen_timers(Uint32 now);
// The screen timers still waiting; shut-down leaves none.
int screen_timers_waiting();
