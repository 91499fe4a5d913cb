// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The standard build's device: one SDL game controller. Used by its own side of the device
// layer and by that build's tests.
#pragma once

#include <SDL.h>

#include "support/lock.h"

// The open controller, or null; stick is then its joystick.
extern SDL_GameController *controller ZNK_GUARDED_BY(game_lock);

void open_controller(int device_index) ZNK_REQUIRES(game_lock);
// Opens the first attached device that is a mapped game controller, if any.
void open_first_controller() ZNK_REQUIRES(game_lock);
void close_controller() ZNK_REQUIRES(game_lock);
// Held state of a button (0 or 1) and raw axis value; released and centred with none open.
int controller_button(SDL_GameControllerButton button) ZNK_REQUIRES(game_lock);
Sint16 controller_axis(SDL_GameControllerAxis axis) ZNK_REQUIRES(game_lock);
