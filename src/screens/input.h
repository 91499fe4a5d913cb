// SPDX-FileCopyrightText: 2027 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The device layer: the keyboard and one device, a game controller in the standard build
// (input_pad.cpp) or a raw joystick in the joystick build (input_joystick.cpp), with what is
// shared in input.cpp. Besides what the program reads here, each side gives the screens what
// they read of the device (screens/interface.h).
#pragma once

#include <SDL.h>

#include "level/level.h"

// The joystick in use: the open controller's own joystick in the standard build, the raw
// joystick in the joystick build; null when none is open.
extern SDL_Joystick *stick;

// Raw held state of the input devices at one tick, before it becomes actions. The pad fields
// are the controller's d-pad and A/X buttons (joystick build: buttons 0 and 1, no d-pad).
struct play_devices {
    bool key_left;
    bool key_right;
    bool key_jump;
    bool key_shoot;
    bool pad_left;
    bool pad_right;
    bool pad_jump;
    bool pad_shoot;
    int stick_x; // left stick x (joystick build: axis 0), -32768..32767
};

play_input decide_play_input(const play_devices &devices);
// Ends the wait of each released button and masks the pad buttons still waiting.
void apply_pad_wait(play_devices &devices, pad_release_wait &wait);
// The keyboard's part of the held state: the keys bound to the four play actions that are down
// in keys (an SDL_GetKeyboardState array; null holds nothing).
void read_keyboard_play(const Uint8 *keys, play_devices &devices);
play_input read_play_input();
// The device's part of the held state (in the device layer's file of each build).
void read_device_play(play_devices &devices);

// Start-up: device events on, the devices counted, the first usable one opened.
void open_input_devices();
// Shut-down: closes the device in use.
void close_input_devices();
// The frame loop's device events: hot-plug, removal, and the buttons that act in every screen
// (Back; Start opens the pause screen). False for any other event.
bool handle_device_event(const SDL_Event &event);
// Prints how many joysticks are attached, as start-up reports it.
void report_joysticks();
