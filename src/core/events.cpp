// The frame: draw the current screen, drain the event queue, present.
#include "core/game.h"

void eventPump() {}
void handleInputEvent(SDL_Event *) {}
void handle_frame_event(const SDL_Event &) {}
void back_to_menu(bool) {}
