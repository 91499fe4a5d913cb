// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The joystick build's device: one raw joystick read by button, axis and hat numbers. Used by
// its own side of the device layer and by that build's tests.
#pragma once

#include <SDL.h>

// Opens device_index as the one joystick in use (stick), closing any other first.
void open_joystick(int device_index);
void close_joystick();
// Held state of a button (0 or 1), raw axis value and hat; released and centred with none open.
int joystick_button(int button);
Sint16 joystick_axis(int axis);
Uint8 joystick_hat(int hat);
