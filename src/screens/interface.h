// Screens: the menu timers, start menu, level intro, credits and pause screen.
#pragma once

#include <SDL.h>

// Menu state (guarded by game_lock).
extern int menu_level; // 0 main menu, 1 level-set menu
extern int cl_pos;     // main-menu row 0..2
extern int cl2_pos;    // level-set row 0..1
extern int shown_logo; // 1 once the logo-only first second is over

// Timer ids; 0 = none.
extern SDL_TimerID check_start; // the 1000 ms start-menu poll
extern SDL_TimerID proc_game;   // the 75 ms game tick

// Screen timers and game start.
void init_game();
void cleanup_all_timers();
Uint32 check_start_in(Uint32 interval, void *param);
Uint32 intro_wait(Uint32 interval, void *param);
void check_enter_in();
void credits_in();

// Start menu.
void render_start();
void handleInput(SDL_Event *event);
void activate_menu_selection();
void menu_row_up();
void menu_row_down();

// The other screens.
void render_enter_level();
void render_credits();
void render_pause();
