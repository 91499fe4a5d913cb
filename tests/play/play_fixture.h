// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The play core's test fixture, without SDL: in-memory levels (the flat floor most tests stand
// on), picture sizes as plain numbers, a clean play state under a chosen rules row, a play clock
// of the test's own and the events the core reported.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "level/level.h"
#include "temp_dir.h"

namespace playtest {

constexpr int cell_at(int col, int row) {
    return col * cells_per_column + row;
}

constexpr int level_columns = level_cells / cells_per_column; // 333
// The top row of a body standing on the flat floor (rows 16-19, the floor from row 20).
constexpr int floor_top = 16;

inline level_rec *new_level(const char *title = "Test level") {
    auto *r = static_cast<level_rec *>(calloc(1, sizeof(level_rec)));
    snprintf(r->title, sizeof(r->title), "%s", title);
    return r;
}

// Solid block of columns col0..col1 and rows row0..row1, drawn with tile.
inline void wall(level_rec *r, int col0, int col1, int row0, int row1, int tile = 4) {
    for (int c = col0; c <= col1; ++c) {
        for (int row = row0; row <= row1; ++row) {
            r->cells[cell_at(c, row)].solid = 1;
            r->cells[cell_at(c, row)].tile = tile;
        }
    }
}

// The floor: rows 20-23 solid across the whole level, nothing else.
inline void flat_floor(level_rec *r, int tile = 4) {
    wall(r, 0, level_columns - 1, 20, 23, tile);
}

// A level of only the flat floor, its start standing on it at start_col.
inline level_rec *flat_floor_level(int start_col = 2, const char *title = "Flat floor") {
    level_rec *r = new_level(title);
    flat_floor(r);
    r->start_cell = cell_at(start_col, floor_top);
    return r;
}

// Makes r the level of s exactly as loading it would (hero at the start, enemies filled).
inline void use_level(play_state &s, level_rec *r) {
    if (s.level && s.level != r) {
        release_level(s.level);
    }
    s.level = r;
    s.hero.cell = r->start_cell;
    s.hero.frame = 0;
    s.hero.facing = 1;
    fill_enemy_table(s, r);
}

using ztest::temp_dir;

// The sizes of the game's pictures as the hit tests read them: nine 32x64 hero pictures (slots
// 9-11 have none), ten 32x64 frames of enemy set 0 (the other sets have none), a 4x5 shot.
inline sprite_sizes test_sprite_sizes() {
    sprite_sizes s{};
    for (size_t i = 0; i < 9; ++i) {
        s.hero[i] = sprite_size{32, 64};
    }
    for (sprite_size &f : s.enemy[0]) {
        f = sprite_size{32, 64};
    }
    s.shot = sprite_size{4, 5};
    return s;
}

inline int count_events(const std::vector<play_event> &events, play_event_kind kind) {
    int n = 0;
    for (const play_event &e : events) {
        n += e.kind == kind;
    }
    return n;
}

// Every test starts from an empty play state, ten lives, the standard rules and the test
// picture sizes; state is the one the fixture's steps play.
class play_test : public ::testing::Test {
  protected:
    void SetUp() override {
        clear_state();
    }
    void TearDown() override {
        clear_state();
        sprite_table = sprite_sizes{};
    }

    void clear_state() {
        clear_play_state(state);
        state.rules = standard_play_rules;
        state.score = 0;
        state.lives = start_lives;
        cur_level = 0;
        cur_levels = 0;
        custom_level = 0;
        memset(custom_lvl, 0, sizeof(custom_lvl));
        sprite_table = test_sprite_sizes();
        events.clear();
        // Far enough back that the first shot of a test is never refused by the spacing.
        state.last_fire_ticks = now_ms - 10000;
    }

    void use_level(level_rec *r) {
        playtest::use_level(state, r);
    }
    // One tick as the program runs it on the play screen; its events are kept in events.
    void tick(const play_input &in = {}) {
        game_tick(state, in);
        take_events();
    }
    // What a frame of play does besides drawing, at the test's play clock.
    void frame() {
        play_frame_step(state, now_ms);
        take_events();
    }
    void take_events() {
        const play_events taken = take_play_events(state);
        for (int i = 0; i < taken.count; ++i) {
            events.push_back(taken.at[static_cast<size_t>(i)]);
        }
    }
    int count(play_event_kind kind) const {
        return count_events(events, kind);
    }

    play_state state{};
    // The play clock; a test moves it on itself.
    uint32_t now_ms = 100000;
    std::vector<play_event> events;
};

// A test run once under each build's rules row.
class both_rules_test : public play_test, public ::testing::WithParamInterface<play_rules> {
  protected:
    void SetUp() override {
        play_test::SetUp();
        state.rules = GetParam();
    }
    static bool joystick_rules() {
        return GetParam().left_step_needs_far_top;
    }
};

inline std::string rules_name(const ::testing::TestParamInfo<play_rules> &info) {
    return info.param.left_step_needs_far_top ? "joystick" : "standard";
}

#define PLAY_UNDER_BOTH_RULES(suite)                                                               \
    INSTANTIATE_TEST_SUITE_P(rules, suite,                                                         \
                             ::testing::Values(standard_play_rules, joystick_play_rules),          \
                             ::playtest::rules_name)

constexpr play_input hold_left{true, false, false, false};
constexpr play_input hold_right{false, true, false, false};
constexpr play_input hold_jump{false, false, true, false};
constexpr play_input hold_shoot{false, false, false, true};
constexpr play_input hold_none{false, false, false, false};

} // namespace playtest

// Printed by gtest for a failed parametrised test.
inline void PrintTo(const play_rules &r, std::ostream *os) {
    *os << (r.left_step_needs_far_top ? "joystick rules" : "standard rules");
}
