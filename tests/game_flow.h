// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// How the program's tests set up the scene they check, the way the game gets there: screens are
// reached through the screen flow (with the timers and resets each change brings), and a play
// state with given values is handed to the player's state through the game's own copy, as
// play-back starts from a recorded state. A test that assigned the globals instead could pass
// on a state the game never reaches.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/game.h"
#include "level/level.h"
#include "screens/best_runs.h"
#include "screens/interface.h"
#include "screens/sounds.h"
#include "support/releases.h"

namespace ztest {

// Goes to screen as the player would from where the game stands: the intro as a loaded level
// shows it, play as the intro starts it, the pause screen as Start opens it in play, the menu as
// Escape leaves for it (the credits and the options are opened from the menu).
inline void reach_screen(int screen) {
    switch (screen) {
    case scr_intro:
        show_level_intro();
        break;
    case scr_game:
        if (cur_scr == scr_pause) {
            resume_play();
        } else {
            show_level_intro();
            use_live_play_tick(); // the tick start-up gives play
            start_play();
        }
        break;
    case scr_pause:
        if (cur_scr != scr_game) {
            reach_screen(scr_game);
        }
        pause_play();
        break;
    case scr_menu:
        if (cur_scr != scr_menu) {
            back_to_menu(false); // from the options this saves the settings, as leaving does
        }
        break;
    case scr_credits:
        reach_screen(scr_menu);
        show_credits();
        break;
    case scr_options:
        reach_screen(scr_menu);
        show_options();
        break;
    default:
        ADD_FAILURE() << "no way to screen " << screen;
        break;
    }
}

// The screen a program starts on, with no timer running: where a test leaves the screens.
inline void leave_screens() {
    cleanup_all_timers();
    show_level_intro();
}

// The menu as the program starts with it: the main menu on its first rows, the logo's second
// not yet over.
inline void reset_menu_state() {
    menu_level = 0;
    cl_pos = 0;
    cl2_pos = 0;
    shown_logo = 0;
}

// The game's picture, font and sound slots emptied without freeing what they point to (a test
// owns the pictures and fonts it hands the game), and what each module made from them released
// as shut-down releases it.
inline void forget_assets() {
    memset(gfx, 0, sizeof(gfx));
    memset(hgfx, 0, sizeof(hgfx));
    memset(collect, 0, sizeof(collect));
    memset(particles, 0, sizeof(particles));
    bg = nullptr;
    memset(set_bg, 0, sizeof(set_bg));
    logo = nullptr;
    vlm = nullptr;
    font = nullptr;
    cfont = nullptr;
    intro_snd = nullptr;
    collect_snd = nullptr;
    fire_snd = nullptr;
    kill_snd = nullptr;
    death_snd = nullptr;
    game_track = nullptr;
    release_kept_assets();
    note_sprite_sizes();
}

// Hands the player's state a scene: change edits a copy of what decides play (a play_snapshot
// taken from the player's state, its level's items included), which the game's restore then
// puts back, as play-back restores a recorded start.
template <typename Change> void hand_over_scene(Change change) {
    play_snapshot scene{};
    take_play_snapshot(player, scene);
    change(scene);
    restore_play_snapshot(player, scene);
}

// The score and lives of a game under way.
inline void hand_over_score_and_lives(int score, int lives) {
    hand_over_scene([&](play_snapshot &s) {
        s.score = score;
        s.lives = lives;
    });
}

// The progress of a game the way the game moves it on.
// A level set chosen on the menu as the player chooses it (Single Player, then the set's row):
// the game begun, the set's first level loaded (where its file is found) and its intro shown.
inline void choose_level_set(int set) {
    reset_menu_state();
    reach_screen(scr_menu);
    activate_menu_selection(); // Single Player
    for (int i = 0; i < set; ++i) {
        menu_row_down();
    }
    activate_menu_selection();
}

// Start-up's choice of the levels for a command line "zarnok --run path" (the --run level when
// path is a regular file, else the level sets).
inline void choose_run_file(const char *path) {
    char program[] = "zarnok";
    char run[] = "--run";
    std::string file = path;
    char *argv[] = {program, run, &file[0], nullptr};
    choose_run_level(parse_command_line(3, argv, front_w, front_h));
}

// The progress moved on to level number (1 to levels_per_set) of the chosen set, as the exits
// of the levels before it move it: each next level loaded (where its file is found).
inline void play_on_to_level(int number) {
    for (int loads = 0; cur_level != number; ++loads) {
        if (custom_level || loads > levels_per_set) {
            ADD_FAILURE() << "the sets' progress never reaches level " << number;
            return;
        }
        load_next_level(player, 1);
    }
}

// The levels from the one being played to last (a number of the set) finished in ticks(number)
// ticks each, every exit followed by the next level loaded, as play goes on through a set
// (after its last level comes its first).
template <typename Ticks> void finish_levels_up_to(int last, Ticks ticks) {
    for (int loads = 0; loads <= levels_per_set; ++loads) {
        const int number = cur_level;
        note_level_finished(ticks(number));
        load_next_level(player, 1);
        if (number == last) {
            return;
        }
    }
    ADD_FAILURE() << "the sets' progress never reaches level " << last;
}

} // namespace ztest
