// Controller input: the one open game controller (or raw joystick) and its read functions.
#include "core/game.h"

#include <cstdio>

// Keeps at most one input device open in shared handles and turns its state into plain values. The
// ZNK_JOYSTICK switch picks the build: mapped game controllers, or raw joysticks addressed by
// index. Opening closes the previous device first, and the read functions return neutral values
// while nothing is open, so callers need no check. Axis readings are raw; stick_direction reduces
// one to -1, 0 or 1, and a value exactly on either dead-zone edge counts as 0.
int stick_direction(Sint16 value) {
    if (value < -stick_dead_zone) {
        return -1;
    }
    return value > stick_dead_zone ? 1 : 0;
}

#ifndef ZNK_JOYSTICK

void close_controller() {
    if (controller) {
        SDL_GameControllerClose(controller);
        controller = nullptr;
    }
    // In this build the joystick handle belongs to the controller, so it is only cleared, never
    // closed separately.
    stick = nullptr;
}

void open_controller(int device_index) {
    // Runs before the checks, so a failed open leaves no device rather than the old one.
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
            // Stops at the first mapped device, whether or not it opened.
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

#else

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
        // Centred means no direction bits; a diagonal sets two at once.
        return SDL_HAT_CENTERED;
    }
    return SDL_JoystickGetHat(stick, hat);
}

#endif
