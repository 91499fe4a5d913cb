// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Hero movement: steps under each build's rules, scrolling from view column 15, the jump, the
// fall and standing, and the input of a tick.
#include "play/play_fixture.h"

using namespace playtest;

namespace {

class hero_steps : public both_rules_test {
  protected:
    void SetUp() override {
        both_rules_test::SetUp();
        r = new_level();
        use_level(r);
    }
    level_rec *r = nullptr;
};

struct step_case {
    const char *name;
    int offset;
    int cell;
    std::vector<int> solid; // absolute cells
    bool right;
    int want_offset;
    int want_cell;
    int want_ani;
    // Under the joystick build's rules the step is refused: offset and cell stay.
    bool refused_by_far_top;
};

TEST_P(hero_steps, steps_and_scrolling) {
    // The hero's top-left cell in column 10, and the top and the second cell of column 8: the
    // "far top" is the cell the joystick rules also need free for a step left.
    constexpr int at10 = cell_at(10, 16);
    constexpr int far_top = cell_at(8, 16);
    constexpr int far_second = cell_at(8, 17);
    const std::vector<step_case> cases = {
        {"left from column 0 does nothing", 0, 23, {}, false, 0, 23, 0, false},
        {"left on screen", 0, 100, {}, false, 0, 76, 1, false},
        {"left blocked by the column beside", 0, 100, {78}, false, 0, 100, 1, false},
        {"left scrolls back while scrolled", 48, 100, {}, false, 24, 100, 1, false},
        {"left scroll blocked", 48, 100, {148 - 24 + 3}, false, 48, 100, 1, false},
        {"left scroll from view cell 0, far top before the level", 24, 0, {}, false, 0, 0, 1, true},
        {"left, far top solid", 0, at10, {far_top}, false, 0, at10 - 24, 1, true},
        {"left, far second row solid", 0, at10, {far_second}, false, 0, at10 - 24, 1, false},
        {"left scroll, far top solid", 48, at10, {at10}, false, 24, at10, 1, true},
        {"left from column 1, far top outside", 0, 29, {}, false, 0, 5, 1, true},
        {"right on screen", 0, 100, {}, true, 0, 124, 1, false},
        {"right blocked by the column beside", 0, 100, {151}, true, 0, 100, 1, false},
        {"right blocked by its own bottom-right cell", 0, 100, {127}, true, 0, 100, 1, false},
        {"right, a solid far top does not matter", 0, 100, {52}, true, 0, 124, 1, false},
        {"right from view column 15 scrolls", 0, 360, {}, true, 24, 360, 1, false},
        {"scroll blocked", 0, 360, {410}, true, 0, 360, 1, false},
        {"right at the level's end only turns", 7608, 370, {}, true, 7608, 370, 0, false},
    };
    for (const step_case &c : cases) {
        SCOPED_TRACE(c.name);
        memset(r->cells, 0, sizeof(r->cells));
        for (int s : c.solid) {
            r->cells[s].solid = 1;
        }
        state.offset = c.offset;
        state.hero.cell = c.cell;
        state.hero.facing = c.right ? 0 : 1;
        state.hero_ani = 0;
        if (c.right) {
            move_right(state);
        } else {
            move_left(state);
        }
        const bool refused = c.refused_by_far_top && joystick_rules();
        EXPECT_EQ(state.offset, refused ? c.offset : c.want_offset);
        EXPECT_EQ(state.hero.cell, refused ? c.cell : c.want_cell);
        EXPECT_EQ(state.hero_ani, c.want_ani);
        EXPECT_EQ(state.hero.facing, c.right ? 1 : 0);
    }
}

TEST_P(hero_steps, check_input_starts_jumps_and_shots_and_steps_left_first) {
    flat_floor(r);
    state.hero.cell = cell_at(10, floor_top);
    state.jump_ok = 1;
    EXPECT_EQ(check_input(state, hold_none), 1);
    EXPECT_EQ(check_input(state, hold_jump), 1);
    EXPECT_EQ(state.jump, 1);
    state.jump = 0;
    EXPECT_EQ(check_input(state, play_input{true, true, false, false}), 0);
    EXPECT_EQ(state.hero.cell, cell_at(9, floor_top)) << "left wins";
    EXPECT_EQ(check_input(state, hold_right), 0);
    EXPECT_EQ(state.hero.cell, cell_at(10, floor_top));
    EXPECT_EQ(check_input(state, hold_shoot), 1);
    EXPECT_EQ(state.shoot_ani, 1);
    EXPECT_EQ(state.hero.frame, 5);
    // Through the tick: no direction ends the walking animation.
    state.hero_ani = 1;
    tick(hold_none);
    EXPECT_EQ(state.hero_ani, 0);
}

PLAY_UNDER_BOTH_RULES(hero_steps);

class hero_move : public play_test {
  protected:
    void SetUp() override {
        play_test::SetUp();
        r = new_level();
        use_level(r);
    }
    level_rec *r = nullptr;
};

TEST_F(hero_move, the_hero_never_passes_cell_7972_walking_right) {
    state.hero.cell = 200;
    for (int i = 0; i < 400; ++i) {
        move_right(state);
    }
    // The column right of the body must lie inside the level.
    EXPECT_EQ(hero_abs_cell(state), cell_at(331, 8));
    EXPECT_EQ(state.hero.cell, 368);
}

TEST_F(hero_move, cells_outside_the_level_are_solid) {
    struct row {
        int64_t cell;
        bool solid;
    };
    r->cells[5].solid = 1;
    for (const row c :
         {row{-1, true}, row{0, false}, row{5, true}, row{7999, false}, row{8000, true},
          row{INT32_MIN, true}, row{INT32_MAX, true}, row{int64_t{INT32_MAX} + 5, true}}) {
        EXPECT_EQ(tile_solid_safe(state, c.cell), c.solid) << c.cell;
    }
}

TEST_F(hero_move, at_the_second_last_column_the_hero_falls_to_where_the_last_column_ends) {
    // The last column holds rows 0-7 only (8000 cells of 24 rows). A level may start the hero
    // at column 332, where walking never takes it: it falls while both columns have a free
    // cell below, to row 4, whose right column has no cell below inside the level.
    state.hero.cell = cell_at(332, 3);
    for (int t = 0; t < 3; ++t) {
        hero_rise_or_fall(state);
    }
    EXPECT_EQ(state.hero.cell, cell_at(332, 4));
    EXPECT_EQ(state.hero.frame, 0) << "standing";
}

TEST_F(hero_move, without_a_level_steps_warn_and_nothing_moves) {
    clear_play_state(state);
    state.hero.cell = 100;
    testing::internal::CaptureStdout();
    move_left(state);
    move_right(state);
    tick(hold_right);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "the program logs what it reports";
    take_events();
    ASSERT_EQ(events.size(), 2u) << "the tick itself does nothing without a level";
    EXPECT_EQ(events[0].kind, play_event_kind::warning);
    EXPECT_STREQ(play_warning_text(events[0].value), "Warning: Null level or tiles in move_left");
    EXPECT_EQ(events[1].kind, play_event_kind::warning);
    EXPECT_STREQ(play_warning_text(events[1].value), "Warning: Null level or tiles in move_right");
    EXPECT_EQ(state.hero.cell, 100);
    EXPECT_TRUE(tile_solid_safe(state, 100));
    EXPECT_EQ(tile_block_safe(state, 100), -1);
}

// Standing hero on the flat floor at column 5.
class hero_jump : public hero_move {
  protected:
    void SetUp() override {
        hero_move::SetUp();
        flat_floor(r);
        state.hero.cell = cell_at(5, floor_top);
        state.jump_ok = 1;
    }
};

TEST_F(hero_jump, a_jump_rises_eight_rows_then_falls_back_and_stands) {
    tick(hold_jump);
    EXPECT_EQ(state.hero.cell, cell_at(5, 15));
    EXPECT_EQ(state.hero.frame, 4);
    for (int t = 0; t < 7; ++t) {
        tick(hold_jump); // held through the jump: no new jump
    }
    EXPECT_EQ(state.hero.cell, cell_at(5, 8));
    EXPECT_EQ(state.jump, 0);
    EXPECT_EQ(state.jump_ok, 0);
    for (int t = 0; t < 8; ++t) {
        tick(hold_jump);
        EXPECT_EQ(state.jump, 0) << "a jump is only taken after standing";
    }
    EXPECT_EQ(state.hero.cell, cell_at(5, floor_top));
    tick(hold_jump); // stands: jump_ok comes back at the end of this tick
    EXPECT_EQ(state.jump_ok, 1);
    EXPECT_EQ(state.hero.frame, 0);
    tick(hold_jump);
    EXPECT_EQ(state.hero.cell, cell_at(5, 15));
}

TEST_F(hero_jump, a_ceiling_over_either_column_stops_the_rise_but_not_the_jump) {
    // The body stands in columns 5 and 6; a ceiling over the right one alone is a wall the
    // hero walked up against, which it must not rise into.
    for (int column : {5, 6}) {
        SCOPED_TRACE(column);
        memset(r->cells, 0, sizeof(r->cells));
        flat_floor(r);
        wall(r, column, column, 10, 15);
        state.hero.cell = cell_at(5, floor_top);
        state.jump = 0;
        state.jump_ok = 1;
        for (int t = 0; t < 8; ++t) {
            tick(hold_jump);
            EXPECT_EQ(state.hero.cell, cell_at(5, floor_top));
            EXPECT_EQ(state.hero.frame, 4);
        }
        EXPECT_EQ(state.jump_ok, 0);
        tick();
        EXPECT_EQ(state.jump_ok, 1);
        EXPECT_EQ(state.hero.frame, 0);
    }
}

TEST_F(hero_jump, the_hero_stands_on_either_column_and_falls_through_a_gap) {
    struct row {
        const char *name;
        bool left_floor;
        bool right_floor;
        bool falls;
    };
    for (const row c : {row{"both", true, true, false}, row{"only right", false, true, false},
                        row{"only left", true, false, false}, row{"none", false, false, true}}) {
        SCOPED_TRACE(c.name);
        state.hero.cell = cell_at(5, floor_top);
        state.jump = 0;
        r->cells[cell_at(5, 20)].solid = c.left_floor;
        r->cells[cell_at(6, 20)].solid = c.right_floor;
        hero_rise_or_fall(state);
        EXPECT_EQ(state.hero.cell, c.falls ? cell_at(5, 17) : cell_at(5, floor_top));
        EXPECT_EQ(state.hero.frame, c.falls ? 4 : 0);
    }
}

TEST_F(hero_jump, sideways_steps_are_taken_in_the_air) {
    wall(r, 8, 40, 18, 19); // a step two rows high
    for (int t = 0; t < 4; ++t) {
        tick(hold_right);
    }
    EXPECT_EQ(state.hero.cell, cell_at(6, floor_top)) << "blocked by the step";
    tick(play_input{false, true, true, false});
    for (int t = 0; t < 20; ++t) {
        tick(hold_right);
    }
    EXPECT_EQ(state.hero.cell % cells_per_column, 14) << "stands on top of the step";
}

} // namespace
