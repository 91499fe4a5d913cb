// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The standard build's device: one SDL game controller. Used by its own side of the device
// layer and by that build's tests.
#pragma once

#include <SDL.h>

// The open controller, or null; stick is then its joystick.
extern SDL_GameController *controller;

void open_controller(int device_index);
// Opens the first attached device that is a mapped game controller, if any.
void open_first_controller();
void close_controller();
// Held state of a button (0 or 1) and raw axis value; released and centred with none open.
int controller_button(SDL_GameControllerButton button);
Sint16 controller_axis(SDL_GameControllerAxis axis);
