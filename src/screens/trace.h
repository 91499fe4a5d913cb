// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The diagnostic trace (ZNK_TRACE=1): one line on standard error for each frame and for each
// timed piece of work as it runs, with what it read. Off unless the variable asks for it.
#pragma once

#include "level/level.h"
#include "screens/interface.h"

// True when ZNK_TRACE is set to anything but empty or "0" (read once).
bool trace_enabled();
// A frame about to be drawn: its number (counted from 1), the screen and the buttons held (as
// the devices hold them, before play's wait for a released pad button).
void trace_frame(const play_input &play, const menu_poll_input &menu);
// The game tick with the play input it read.
void trace_tick(const play_input &input);
// A menu poll with the menu input it read.
void trace_menu_poll(const menu_poll_input &input);
// The logo's delay over: the menu's slow poll starts.
void trace_logo_done();
