// Screen timers and game start: the menu polls, the logo delay, the level-intro and credits tests.
#include "screens/interface.h"

#include "core/game.h"
#include "level/level.h"
#include "render/render.h"

int menu_level = 0;
int cl_pos = 0;
int cl2_pos = 0;
int shown_logo = 0;
SDL_TimerID check_start = 0;
SDL_TimerID proc_game = 0;

static void remove_timer(SDL_TimerID &id) {
    if (id == 0) {
        return;
    }
    // A timer that ended itself by returning 0 is unknown to SDL by now; that is harmless.
    SDL_RemoveTimer(id);
    id = 0;
}

static bool return_held() {
    const Uint8 *keys = SDL_GetKeyboardState(nullptr);
    return keys && keys[SDL_SCANCODE_RETURN];
}

void init_game() {
    score = 0;
    lives = 10;
    cur_level = 0;
    reload_level();
    // The level is loaded, but a new game starts on the menu, not on its intro.
    cur_scr = scr_menu;
    check_in = SDL_AddTimer(menu_poll_fast_ms, check_start_in, nullptr);
}

void cleanup_all_timers() {
    remove_timer(check_start);
    remove_timer(check_in);
    remove_timer(proc_game);
}

static bool intro_start_held() {
    return return_held() || device_intro_start_held();
}

static bool credits_leave_held() {
    return return_held() || device_credits_leave_held();
}

Uint32 menu_poll_step(const menu_poll_input &input, Uint32 interval) {
    if (input.up) {
        menu_row_up();
        return interval;
    }
    if (input.down) {
        menu_row_down();
        return interval;
    }
    if (!input.select) {
        return interval;
    }
    // A level set chosen here runs cleanup_all_timers, which removes this very timer; the 0
    // returned then ends it a second time, which SDL allows.
    const bool choosing_level_set = menu_level == 1;
    activate_menu_selection();
    // The menus are left for good after a level set or Exit (also when Exit is chosen from the
    // credits, where the hidden menu still polls); the level-set menu or the credits keep it.
    // The joystick build keeps polling after every main-menu selection, Exit included.
    const bool exit_chosen = !joystick_build && active == 0;
    return choosing_level_set || exit_chosen ? 0 : interval;
}

Uint32 check_start_in(Uint32 interval, void *) {
    std::lock_guard<std::mutex> hold(game_lock);
    if (game_shutting_down) {
        return 0;
    }
    // Removed by cleanup_all_timers while this call waited for the lock: both ids are gone,
    // and acting now would select on a menu that has been left.
    if (check_in == 0 && check_start == 0) {
        return 0;
    }
    return menu_poll_step(read_menu_poll_input(), interval);
}

Uint32 intro_wait(Uint32, void *) {
    std::lock_guard<std::mutex> hold(game_lock);
    if (game_shutting_down) {
        return 0;
    }
    shown_logo = 1;
    remove_timer(check_start);
    // Only the menu gets the slow poll: in play it would select rows of the hidden menu each
    // time the jump button is held.
    if (cur_scr == scr_menu) {
        check_start = SDL_AddTimer(menu_poll_slow_ms, check_start_in, nullptr);
    }
    return 0;
}

void check_enter_in() {
    if (!intro_start_held()) {
        return;
    }
    cleanup_all_timers();
    cur_scr = scr_game;
    pause_expect_release();
    proc_game = SDL_AddTimer(game_tick_ms, proccess_game, nullptr);
}

void credits_in() {
    if (!credits_leave_held()) {
        return;
    }
    reset_collect_shader_effect();
    cur_scr = scr_menu;
}
