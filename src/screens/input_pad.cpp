// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The standard build's device layer: one SDL game controller, its hot-plug, and the held
// states the menu poll, the intro, the credits, the pause screen and the tick read from it.
#include "screens/input_pad.h"

#include <cstdio>

#include "level/level.h"
#include "screens/input.h"
#include "screens/interface.h"
#include "screens/state.h"

SDL_GameController *controller = nullptr;

void close_controller() {
    if (controller) {
        SDL_GameControllerClose(controller);
        controller = nullptr;
    }
    stick = nullptr;
}

void open_controller(int device_index) {
    close_controller();
    if (!SDL_IsGameController(device_index)) {
        fprintf(stderr, "znk: device %d is not a mapped game controller\n", device_index);
        return;
    }
    controller = SDL_GameControllerOpen(device_index);
    if (!controller) {
        fprintf(stderr, "znk: failed to open game controller %d: %s\n", device_index,
                SDL_GetError());
        return;
    }
    stick = SDL_GameControllerGetJoystick(controller);
    printf("znk: initialized controller: %s\n", SDL_GameControllerName(controller));
}

void open_first_controller() {
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (SDL_IsGameController(i)) {
            open_controller(i);
            return;
        }
    }
}

int controller_button(SDL_GameControllerButton button) {
    if (!controller) {
        return 0;
    }
    return SDL_GameControllerGetButton(controller, button) ? 1 : 0;
}

Sint16 controller_axis(SDL_GameControllerAxis axis) {
    if (!controller) {
        return 0;
    }
    return SDL_GameControllerGetAxis(controller, axis);
}

void open_input_devices() {
    SDL_GameControllerEventState(SDL_ENABLE);
    report_joysticks();
    open_first_controller();
}

void close_input_devices() {
    close_controller();
}

static void handle_controller_button(const SDL_ControllerButtonEvent &b) {
    // On the pause screen Back also abandons the game, as Y and B do there: the screen never
    // sees Back held, because this event takes it to the menu first.
    if (b.button == SDL_CONTROLLER_BUTTON_BACK && cur_scr == scr_pause) {
        back_to_menu(false);
        abandon_game();
    } else if (b.button == SDL_CONTROLLER_BUTTON_BACK) {
        back_to_menu(true);
    } else if (b.button == SDL_CONTROLLER_BUTTON_START && cur_scr == scr_game) {
        pause_play();
    }
}

static void handle_controller_removed(SDL_JoystickID which) {
    if (!stick || SDL_JoystickInstanceID(stick) != which) {
        return;
    }
    close_controller();
    printf("znk: controller closed\n");
    // Another pad may still be plugged in: play goes on with it.
    open_first_controller();
}

bool handle_device_event(const SDL_Event &event) {
    switch (event.type) {
    case SDL_CONTROLLERBUTTONDOWN:
        handle_controller_button(event.cbutton);
        return true;
    case SDL_CONTROLLERDEVICEADDED:
        if (!controller) {
            open_controller(event.cdevice.which);
        }
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        handle_controller_removed(event.cdevice.which);
        return true;
    default:
        return false;
    }
}

// A d-pad press moves the menu cursor at once, by its button event; the menu poll, which sees
// the same press held, counts it only once it has been held as long as the poll's period, so
// one short press moves one row and a held one repeats as before.
struct dpad_press {
    bool moved; // the button event of the press still held moved the cursor
    Uint32 at;  // when, on SDL's clock
};
static dpad_press dpad_up_press = {false, 0};
static dpad_press dpad_down_press = {false, 0};

static bool dpad_counts_in_poll(dpad_press &press, bool held, Uint32 now) {
    if (!held) {
        press.moved = false;
        return false;
    }
    return !press.moved || now - press.at >= menu_poll_fast_ms;
}

void handle_menu_device_event(const SDL_Event &event) {
    if (event.type != SDL_CONTROLLERBUTTONDOWN) {
        return;
    }
    switch (event.cbutton.button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        menu_row_up();
        dpad_up_press = {true, SDL_GetTicks()};
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        menu_row_down();
        dpad_down_press = {true, SDL_GetTicks()};
        break;
    case SDL_CONTROLLER_BUTTON_A:
        activate_menu_selection();
        break;
    case SDL_CONTROLLER_BUTTON_Y:
        if (shown_logo == 1) {
            show_options();
        }
        break;
    default:
        break;
    }
}

const control_hints device_hints = {
    "D-pad: choose   A: select   Y: options   Back: quit",
    "Left stick: choose   Start: select",
    "Controller: B also returns to the menu",
    "Return or B: back to the menu",
    "Left stick: choose and change, as the D-pad",
    "Walk: D-pad or left stick   Jump: A   Shoot: X",
    "Pause: Start   Menu: Back   Start the level: Start",
};

// A stick axis gives one command each time it leaves the centre, as a d-pad press does.
static int options_stick_x = 0;
static int options_stick_y = 0;

static options_command stick_push(int &last, Sint16 value, options_command less,
                                  options_command more) {
    const int now = stick_direction(value);
    const bool pushed = now != 0 && now != last;
    last = now;
    if (!pushed) {
        return options_command::none;
    }
    return now < 0 ? less : more;
}

options_command device_options_command(const SDL_Event &event) {
    if (event.type == SDL_CONTROLLERAXISMOTION) {
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
            return stick_push(options_stick_y, event.caxis.value, options_command::up,
                              options_command::down);
        }
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            return stick_push(options_stick_x, event.caxis.value, options_command::left,
                              options_command::right);
        }
        return options_command::none;
    }
    if (event.type != SDL_CONTROLLERBUTTONDOWN) {
        return options_command::none;
    }
    switch (event.cbutton.button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return options_command::up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return options_command::down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return options_command::left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return options_command::right;
    case SDL_CONTROLLER_BUTTON_A:
        return options_command::activate;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
        return options_command::leave;
    default:
        return options_command::none;
    }
}

menu_poll_input read_menu_poll_input() {
    const int y = stick_direction(controller_axis(SDL_CONTROLLER_AXIS_LEFTY));
    const Uint32 now = SDL_GetTicks();
    // Both d-pad directions are read, so that each press's record ends with its release.
    const bool dpad_up = dpad_counts_in_poll(
        dpad_up_press, controller_button(SDL_CONTROLLER_BUTTON_DPAD_UP) != 0, now);
    const bool dpad_down = dpad_counts_in_poll(
        dpad_down_press, controller_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN) != 0, now);
    menu_poll_input in{};
    in.up = y < 0 || dpad_up;
    in.down = dpad_down || y > 0;
    in.select = controller_button(SDL_CONTROLLER_BUTTON_A) ||
                controller_button(SDL_CONTROLLER_BUTTON_START);
    return in;
}

bool device_intro_start_held() {
    return controller_button(SDL_CONTROLLER_BUTTON_START) != 0;
}

bool device_stick_pushed() {
    return stick_direction(controller_axis(SDL_CONTROLLER_AXIS_LEFTX)) != 0 ||
           stick_direction(controller_axis(SDL_CONTROLLER_AXIS_LEFTY)) != 0;
}

bool device_credits_leave_held() {
    return controller_button(SDL_CONTROLLER_BUTTON_B) ||
           controller_button(SDL_CONTROLLER_BUTTON_BACK);
}

const pause_texts device_pause_texts = {"Paused - Press A or Start to continue ",
                                        "Press Y or Back to Return to Menu "};

pause_buttons read_pause_buttons() {
    pause_buttons b{};
    b.resume = controller_button(SDL_CONTROLLER_BUTTON_A) ||
               controller_button(SDL_CONTROLLER_BUTTON_START);
    b.abandon = controller_button(SDL_CONTROLLER_BUTTON_Y) ||
                controller_button(SDL_CONTROLLER_BUTTON_B) ||
                controller_button(SDL_CONTROLLER_BUTTON_BACK);
    return b;
}

void read_device_play(play_devices &d) {
    d.pad_left = controller_button(SDL_CONTROLLER_BUTTON_DPAD_LEFT) != 0;
    d.pad_right = controller_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) != 0;
    d.pad_jump = controller_button(SDL_CONTROLLER_BUTTON_A) != 0;
    d.pad_shoot = controller_button(SDL_CONTROLLER_BUTTON_X) != 0;
    d.stick_x = controller_axis(SDL_CONTROLLER_AXIS_LEFTX);
}
