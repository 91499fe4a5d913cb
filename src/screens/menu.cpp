// The start menu: drawing, event input, row moves and selection.
#include "screens/interface.h"

#include "core/game.h"

void render_start() {}
void handleInput(SDL_Event *) {}
void activate_menu_selection() {}
void menu_row_up() {}
void menu_row_down() {}
void render_enter_level() {}
void render_credits() {}
void render_pause() {}
