// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The screen flow: every change of cur_scr, each with the timers it starts or stops and the
// effects it empties. The screens, the frame loop and the level code call these; nothing else
// assigns cur_scr or starts a screen timer.
#include "screens/interface.h"

#include <cstdlib>

#include "level/level.h"
#include "render/render.h"
#include "screens/assets.h"
#include "screens/best_runs.h"
#include "screens/ghost.h"
#include "screens/scores.h"
#include "screens/state.h"
#include "support/settings.h"

SDL_TimerID check_start = 0;
SDL_TimerID proc_game = 0;
SDL_TimerID check_in = 0;

static void remove_timer(SDL_TimerID &id) {
    if (id == 0) {
        return;
    }
    // A timer that ended itself by returning 0 is gone already; that is harmless.
    remove_timed_work(id);
    id = 0;
}

void cleanup_all_timers() {
    remove_timer(check_start);
    remove_timer(check_in);
    remove_timer(proc_game);
}

void start_logo_delay() {
    // One-shot: it ends itself, so it keeps no id.
    add_timed_work(logo_delay_ms, intro_wait, nullptr);
}

void start_slow_menu_poll() {
    remove_timer(check_start);
    // Only the menu gets the slow poll: in play it would select rows of the hidden menu each
    // time the jump button is held.
    if (cur_scr == scr_menu) {
        check_start = add_timed_work(menu_poll_slow_ms, check_start_in, nullptr);
    }
}

// The menu's fast poll, which first waits for a held select button to be let go.
static void start_fast_menu_poll() {
    menu_poll_expect_release();
    check_in = add_timed_work(menu_poll_fast_ms, check_start_in, nullptr);
}

void show_new_game_menu() {
    cur_scr = scr_menu;
    start_fast_menu_poll();
}

void show_credits() {
    cur_scr = scr_credits;
}

void show_level_intro() {
    cur_scr = scr_intro;
}

namespace {
timed_work play_tick_work = nullptr;
void *play_tick_param = nullptr;
} // namespace

void set_play_tick(timed_work work, void *param) {
    play_tick_work = work;
    play_tick_param = param;
}

void start_play() {
    cleanup_all_timers();
    cur_scr = scr_game;
    start_run_count();
    start_ghost(custom_level ? "" : loaded_level_path());
    pause_expect_release();
    // The first tick at once, before any frame of play: every frame in play follows a tick, so
    // the frames a run keeps are all after one.
    if (play_tick_work) {
        proc_game =
            add_timed_work_in(0, tick_ms, play_tick_work, play_tick_param, timer_pace::steady);
    }
    enter_play();
}

void pause_play() {
    // The tick stays registered; it changes nothing while the pause screen is shown.
    cur_scr = scr_pause;
}

void resume_play() {
    cur_scr = scr_game;
    // As at the start of play, a tick before the first frame: its schedule starts from now.
    restart_timed_work(proc_game);
    enter_play();
}

void show_options() {
    // The hidden menu's polls would move and select its rows while the options are changed.
    cleanup_all_timers();
    reset_options_screen();
    cur_scr = scr_options;
}

void leave_options() {
    save_settings_file(settings_path(), settings);
    cur_scr = scr_menu;
    start_fast_menu_poll();
}

void leave_credits() {
    reset_collect_shader_effect();
    cur_scr = scr_menu;
}

void reload_level() {
    // A new roll of the item kinds each time, as the clock has moved on; what the screens draw
    // with rand() is seeded from the same clock.
    const uint32_t seed = game_clock_ms();
    load_next_level(player, seed);
    srand(seed);
    show_level_intro();
}

void game_over() {
    init_game();
}

void reach_level_exit() {
    reset_collect_shader_effect();
    note_level_finished(level_run_ticks());
    // Loads the next level and shows its intro.
    reload_level();
}

void back_to_menu(bool restart_menu_poll) {
    reset_collect_shader_effect();
    if (cur_scr == scr_menu) {
        quit_game();
        return;
    }
    if (cur_scr == scr_options) {
        leave_options();
        return;
    }
    // Left from the intro, play or the pause screen: the game's score so far is its final one.
    if (cur_scr != scr_credits) {
        end_game(player.score);
    }
    cleanup_all_timers();
    cur_scr = scr_menu;
    if (restart_menu_poll) {
        start_fast_menu_poll();
    }
}

void quit_game() {
    active = 0;
}
