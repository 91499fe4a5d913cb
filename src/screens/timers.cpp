// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Screen timers and game start: the menu polls, the logo delay, the level-intro and credits tests.
#include "screens/interface.h"

#include "level/level.h"
#include "screens/assets.h"
#include "screens/scores.h"
#include "screens/state.h"
#include "screens/trace.h"
#include "support/build.h"

int menu_level = 0;
int cl_pos = 0;
int cl2_pos = 0;
int shown_logo = 0;

static bool return_held() {
    const Uint8 *keys = SDL_GetKeyboardState(nullptr);
    return keys && keys[SDL_SCANCODE_RETURN];
}

void init_game() {
    // A game over, or a paused game abandoned; at start-up no game is on.
    end_game(player.score);
    player.score = 0;
    player.lives = start_lives;
    cur_level = 0;
    reload_level();
    // The level is loaded, but a new game starts on the menu, not on its intro.
    show_new_game_menu();
}

static bool intro_start_held() {
    return return_held() || device_intro_start_held();
}

static bool credits_leave_held() {
    return return_held() || device_credits_leave_held();
}

// A select held into the next poll would select a second time: after a selection the poll
// waits until it has seen the select buttons released.
static bool select_armed = false;

void menu_poll_expect_release() {
    select_armed = false;
}

Uint32 menu_poll_step(const menu_poll_input &input, Uint32 interval) {
    trace_menu_poll(input);
    if (!input.select) {
        select_armed = true;
    }
    if (input.up) {
        menu_row_up();
        return interval;
    }
    if (input.down) {
        menu_row_down();
        return interval;
    }
    if (!input.select || !select_armed) {
        return interval;
    }
    select_armed = false;
    // A level set chosen here runs cleanup_all_timers, which removes this very timer; the 0
    // returned then ends it a second time, which is harmless.
    const bool choosing_level_set = menu_level == 1;
    activate_menu_selection();
    // The menus are left for good after a level set or Exit (also when Exit is chosen from the
    // credits, where the hidden menu still polls); the level-set menu or the credits keep it.
    // The joystick build keeps polling after every main-menu selection, Exit included.
    const bool exit_chosen = !joystick_build && active == 0;
    return choosing_level_set || exit_chosen ? 0 : interval;
}

Uint32 check_start_in(Uint32 interval, void *) {
    return menu_poll_step(read_menu_poll_input(), interval);
}

Uint32 intro_wait(Uint32, void *) {
    trace_logo_done();
    shown_logo = 1;
    start_slow_menu_poll();
    return 0;
}

void check_enter_in() {
    if (!intro_start_held()) {
        return;
    }
    start_play();
    // The joystick build's start button is also Shoot: still held on the first tick of play it
    // would fire. Play reads it only after it has been released, as after the pause screen.
    if constexpr (joystick_build) {
        player.pad_wait.shoot = true;
    }
}

void credits_in() {
    if (!credits_leave_held()) {
        return;
    }
    leave_credits();
}
