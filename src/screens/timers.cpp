// Screen timers and game start: the menu polls, the logo delay, the level-intro and credits tests.
#include "screens/interface.h"

#include "core/game.h"
#include "level/level.h"

int menu_level = 0;
int cl_pos = 0;
int cl2_pos = 0;
int shown_logo = 0;
SDL_TimerID check_start = 0;
SDL_TimerID proc_game = 0;

void init_game() {}
void cleanup_all_timers() {}
Uint32 check_start_in(Uint32 interval, void *) {
    return interval;
}
Uint32 intro_wait(Uint32, void *) {
    return 0;
}
void check_enter_in() {}
void credits_in() {}
