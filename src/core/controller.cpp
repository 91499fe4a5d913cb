// Controller input: the one open game controller (or raw joystick) and its read functions.
#include "core/game.h"

#ifndef ZNK_JOYSTICK
void open_controller(int) {}
void close_controller() {}
int controller_button(SDL_GameControllerButton) {
    return 0;
}
Sint16 controller_axis(SDL_GameControllerAxis) {
    return 0;
}
#else
int joystick_button(int) {
    return 0;
}
Sint16 joystick_axis(int) {
    return 0;
}
Uint8 joystick_hat(int) {
    return 0;
}
#endif
