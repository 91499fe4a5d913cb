// SPDX-FileCopyrightText: 2027 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The run state the screens share: which screen is shown, the software frame they draw into, the
// player's play state, whether the game runs on, and the device the player used last.
#pragma once

#include <SDL.h>

#include "level/level.h"

// Screen numbers held in cur_scr.
constexpr int scr_intro = 1;
constexpr int scr_game = 2;
constexpr int scr_menu = 3;
constexpr int scr_credits = 4;
constexpr int scr_pause = 6;
constexpr int scr_options = 7;

// The screen shown; screens change it through the flow (screens/interface.h).
extern int cur_scr;
// 1 while the game runs; quit_game ends it.
extern int active;
// Every screen draws into this software frame of front_w x front_h (level/level.h).
extern SDL_Surface *front;

// The player's play state: the one the screens show, the devices and demos drive and whose
// events the program acts on. Its rules row is this build's from start-up on.
extern play_state player;

// A stick counts as pushed only beyond this deflection (strictly).
constexpr int stick_dead_zone = 8000;
// -1 for a stick pushed left or up, 1 for right or down, 0 within the dead zone (inclusive).
int stick_direction(Sint16 value);

// The device the player used last, for the controls the screens show.
enum input_device { device_keyboard, device_pad };
extern input_device device_in_use;
// Notes the device of a key, button, stick or hat event (a stick within the dead zone is no use).
void note_device_in_use(const SDL_Event &event);
