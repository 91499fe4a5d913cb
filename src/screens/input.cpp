// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The device layer's shared rules: the stick's dead zone, the start-up device count, the device
// in use, and the held state of keyboard and device as one tick's play input.
#include "screens/input.h"

#include <cstdio>

#include "screens/state.h"
#include "support/settings.h"

SDL_Joystick *stick = nullptr;

void report_joysticks() {
    const int count = SDL_NumJoysticks();
    if (count > 0) {
        printf("znk: %d Joysticks Available\n", count);
    } else if (count == 0) {
        printf("znk: 0 joysticks avilable..\n");
    }
}

play_input decide_play_input(const play_devices &d) {
    play_input in{};
    in.jump = d.key_jump || d.pad_jump;
    in.shoot = d.key_shoot || d.pad_shoot;
    // Exactly at the dead zone the stick counts as centred.
    const int pushed = stick_direction(d.stick_x);
    in.left = d.key_left || d.pad_left || pushed < 0;
    in.right = d.key_right || d.pad_right || pushed > 0;
    return in;
}

void apply_pad_wait(play_devices &d, pad_release_wait &wait) {
    wait.jump = wait.jump && d.pad_jump;
    wait.shoot = wait.shoot && d.pad_shoot;
    d.pad_jump = d.pad_jump && !wait.jump;
    d.pad_shoot = d.pad_shoot && !wait.shoot;
}

void read_keyboard_play(const Uint8 *keys, play_devices &d) {
    d.key_left = action_held(settings, act_left, keys);
    d.key_right = action_held(settings, act_right, keys);
    d.key_jump = action_held(settings, act_jump, keys);
    d.key_shoot = action_held(settings, act_shoot, keys);
}

play_input read_play_input() {
    play_devices d{};
    const Uint8 *keys = SDL_GetKeyboardState(nullptr);
    read_keyboard_play(keys, d);
    read_device_play(d);
    apply_pad_wait(d, player.pad_wait);
    return decide_play_input(d);
}
