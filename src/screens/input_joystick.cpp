// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The joystick build's device layer: one raw joystick by button, axis and hat numbers, its
// hot-plug, and the held states the menu poll, the intro, the credits, the pause screen and the
// tick read from it.
#include "screens/input_joystick.h"

#include <cstdio>

#include "level/level.h"
#include "screens/input.h"
#include "screens/interface.h"
#include "screens/state.h"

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

// Button 3 (Y on most pads, as on the standard build's controller) opens the options screen;
// the menu's moves and selections come from its poll.
constexpr Uint8 options_button = 3;

void handle_menu_device_event(const SDL_Event &event) {
    if (event.type == SDL_JOYBUTTONDOWN && event.jbutton.button == options_button &&
        shown_logo == 1) {
        show_options();
    }
}

const control_hints device_hints = {
    "Hat 0: choose   Button 0: select   O key: options",
    "Axis 1: choose   Button 3: options   Button 6 or 11: quit",
    "Joystick: button 6 or 11 also returns to the menu",
    "Return or button 1: back to the menu",
    "Joystick: hat or stick, button 0 switches, button 1 leaves",
    "Walk: axis 0   Jump: button 0   Shoot: button 1",
    "Menu: button 6 or 11   Start the level: button 1",
};

// A hat or a stick axis gives one command each time it leaves the centre.
static Uint8 options_hat = SDL_HAT_CENTERED;
static int options_axis[2] = {0, 0};

static options_command hat_push(Uint8 value) {
    const Uint8 pressed = value & ~options_hat;
    options_hat = value;
    if (pressed & SDL_HAT_UP) {
        return options_command::up;
    }
    if (pressed & SDL_HAT_DOWN) {
        return options_command::down;
    }
    if (pressed & SDL_HAT_LEFT) {
        return options_command::left;
    }
    return pressed & SDL_HAT_RIGHT ? options_command::right : options_command::none;
}

options_command device_options_command(const SDL_Event &event) {
    switch (event.type) {
    case SDL_JOYHATMOTION:
        return event.jhat.hat == 0 ? hat_push(event.jhat.value) : options_command::none;
    case SDL_JOYAXISMOTION: {
        if (event.jaxis.axis > 1) {
            return options_command::none;
        }
        int &last = options_axis[event.jaxis.axis];
        const int now = stick_direction(event.jaxis.value);
        const bool pushed = now != 0 && now != last;
        last = now;
        if (!pushed) {
            return options_command::none;
        }
        if (event.jaxis.axis == 1) {
            return now < 0 ? options_command::up : options_command::down;
        }
        return now < 0 ? options_command::left : options_command::right;
    }
    case SDL_JOYBUTTONDOWN:
        if (event.jbutton.button == 0) {
            return options_command::activate;
        }
        if (event.jbutton.button == 1 || event.jbutton.button == 6 || event.jbutton.button == 11) {
            return options_command::leave;
        }
        return options_command::none;
    default:
        return options_command::none;
    }
}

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

bool device_stick_pushed() {
    return stick_direction(joystick_axis(0)) != 0 || stick_direction(joystick_axis(1)) != 0;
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
