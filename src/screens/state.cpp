// SPDX-FileCopyrightText: 2027 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The run state the screens share (screens/state.h).
#include "screens/state.h"

// Holds the values the screens share and tracks the device used last. note_device_in_use takes SDL
// events and passes axis values through stick_direction, so a drifting stick changes nothing.
play_state player{};

int cur_scr = scr_intro;
int active = 1;
SDL_Surface *front = nullptr;

int stick_direction(Sint16 value) {
    // With a dead zone of 8000, -8001 gives -1, while -8000 and 8000 give 0.
    if (value < -stick_dead_zone) {
        return -1;
    }
    return value > stick_dead_zone ? 1 : 0;
}

input_device device_in_use = device_keyboard;

void note_device_in_use(const SDL_Event &event) {
    switch (event.type) {
    case SDL_KEYDOWN:
        device_in_use = device_keyboard;
        break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_JOYDEVICEADDED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_JOYBUTTONDOWN:
        device_in_use = device_pad;
        break;
    case SDL_JOYHATMOTION:
        // Letting go of a hat sends an event too; the centred value keeps the current device.
        device_in_use = event.jhat.value != SDL_HAT_CENTERED ? device_pad : device_in_use;
        break;
    case SDL_CONTROLLERAXISMOTION:
        device_in_use = stick_direction(event.caxis.value) != 0 ? device_pad : device_in_use;
        break;
    case SDL_JOYAXISMOTION:
        device_in_use = stick_direction(event.jaxis.value) != 0 ? device_pad : device_in_use;
        break;
    default:
        break;
    }
}
