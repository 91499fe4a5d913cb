// The device layer's shared rules: the stick's dead zone and the start-up device count.
#include "core/game.h"

#include <cstdio>

// Reduces device input to simple facts: which way a stick points, how many joysticks are attached
// and which kind of device was used last. The last of these builds on the first, so an axis at
// 8000 leaves device_in_use as it was, while 8001 switches it to the pad.
int stick_direction(Sint16 value) {
    if (value < -stick_dead_zone) {
        return -1;
    }
    return value > stick_dead_zone ? 1 : 0;
}

void report_joysticks() {
    const int count = SDL_NumJoysticks();
    // A negative count is SDL's error return and prints nothing.
    if (count > 0) {
        printf("znk: %d Joysticks Available\n", count);
    } else if (count == 0) {
        printf("znk: 0 joysticks avilable..\n");
    }
}
