// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The web build's own pieces: the frame-driven screen timers, glibc's rand() sequence and the
// browser's storage of the kept files.
#pragma once

#include <SDL.h>

// Runs, once each, the screen timers whose time has come by now (SDL's clock), as SDL's timer
// thread would have; called by the page's frame with game_lock not held (the callbacks take it).
void run_due_screen_timers(Uint32 now);
// The screen timers still waiting; shut-down leaves none.
int screen_timers_waiting();
// Whether a write-back of the kept files to the browser's storage is under way or due; the page
// ends only once it is done.
bool storage_busy();
