// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The joystick build's device layer: one raw joystick by button, axis and hat numbers, its
// hot-plug, and the held states the menu poll, the intro, the credits, the pause screen and the
// tick read from it.
#include "core/input_joystick.h"

#include <cstdio>

#include "core/game.h"
#include "level/level.h"
#include "screens/interface.h"

void close_joystick() {
    if (stick) {
        SDL_JoystickClose(stick);
        stick = nullptr;
    }
}

void open_joystick(int device_index) {
    close_joystick();
    stick = SDL_JoystickOpen(device_index);
    if (!stick) {
        fprintf(stderr, "znk: failed to open joystick %d: %s\n", device_index, SDL_GetError());
        return;
    }
    printf("znk: Sucessfully initalied Joystick\n");
}

int joystick_button(int button) {
    if (!stick) {
        return 0;
    }
    return SDL_JoystickGetButton(stick, button) ? 1 : 0;
}

Sint16 joystick_axis(int axis) {
    if (!stick) {
        return 0;
    }
    return SDL_JoystickGetAxis(stick, axis);
}

Uint8 joystick_hat(int hat) {
    if (!stick) {
        return SDL_HAT_CENTERED;
    }
    return SDL_JoystickGetHat(stick, hat);
}

void open_input_devices() {
    SDL_JoystickEventState(SDL_ENABLE);
    report_joysticks();
    stick = SDL_JoystickOpen(0);
    if (stick) {
        printf("znk: Joystick initalized.\n");
    }
}

void close_input_devices() {
    close_joystick();
}

static void handle_joystick_removed(SDL_JoystickID which) {
    if (!stick || SDL_JoystickInstanceID(stick) != which) {
        return;
    }
    close_joystick();
    printf("znk: Joystick closed..\n");
    // Another joystick may still be plugged in: play goes on with it.
    if (SDL_NumJoysticks() > 0) {
        open_joystick(0);
    }
}

bool handle_device_event(const SDL_Event &event) {
    switch (event.type) {
    case SDL_JOYBUTTONDOWN:
        if (event.jbutton.button == 6 || event.jbutton.button == 11) {
            // As Escape: the menu's poll comes back with it, the only reader of the hat and
            // the stick there.
            back_to_menu(true);
        }
        return true;
    case SDL_JOYDEVICEADDED:
        // Also sent for every joystick already there at start-up, which opened the first.
        if (!stick) {
            open_joystick(event.jdevice.which);
        }
        return true;
    case SDL_JOYDEVICEREMOVED:
        handle_joystick_removed(event.jdevice.which);
        return true;
    default:
        return false;
    }
}

// This build's menu answers events from the keyboard only.
void handle_menu_device_event(const SDL_Event &) {}

const control_hints device_hints = {
    "Hat 0: choose   Button 0: select   O key: options",
    "Walk: axis 0   Jump: button 0   Shoot: button 1",
    "Menu: button 6 or 11   Start the level: button 1",
};

menu_poll_input read_menu_poll_input() {
    const Uint8 hat = joystick_hat(0);
    const int y = stick_direction(joystick_axis(1));
    menu_poll_input in{};
    in.up = (hat & SDL_HAT_UP) || y < 0;
    in.down = (hat & SDL_HAT_DOWN) || y > 0;
    in.select = joystick_button(0) != 0;
    return in;
}

bool device_intro_start_held() {
    return joystick_button(1) != 0;
}

bool device_credits_leave_held() {
    return joystick_button(1) != 0;
}

const pause_texts device_pause_texts = {"Paused - Press Circle to continue ",
                                        "Press Triangle to Return to Menu "};

pause_buttons read_pause_buttons() {
    pause_buttons b{};
    b.resume = joystick_button(1) != 0;
    b.abandon = joystick_button(0) != 0;
    return b;
}

void read_device_play(play_devices &d) {
    d.pad_jump = joystick_button(0) != 0;
    d.pad_shoot = joystick_button(1) != 0;
    d.stick_x = joystick_axis(0);
}
