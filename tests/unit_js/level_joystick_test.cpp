// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The joystick build's play rules: the extra left-step cell for hero and enemies, check_input.
#include "unit/level_fixture_test.h"

using namespace lvtest;

namespace {

// Tests the left step of the hero and of enemies, then how check_input and decide_play_input turn
// held keys and the stick into movement. Each test starts on a new level with a solid floor in
// rows 20 to 23 and the hero's start cell at column 10, row 16. The rules act on shared globals
// such as hero, offset, jump and evil, so the tests set those and read them back.
class level_joystick : public play_test {
  protected:
    void SetUp() override {
        play_test::SetUp();
        r = new_level();
        wall(r, 0, 60, 20, 23);
        r->start_cell = cell_at(10, 16);
        use_level(r);
        jump_ok = 1;
    }
    level_rec *r = nullptr;
};

TEST_F(level_joystick, a_left_step_also_needs_the_top_cell_two_columns_left) {
    struct row {
        const char *name;
        int offset;
        int cell;
        int blocked; // absolute cell made solid, -1 none
        int want_offset;
        int want_cell;
    };
    const row rows[] = {
        {"free", 0, cell_at(10, 16), -1, 0, cell_at(9, 16)},
        {"top cell two columns left", 0, cell_at(10, 16), cell_at(8, 16), 0, cell_at(10, 16)},
        {"second row two columns left is not tested", 0, cell_at(10, 16), cell_at(8, 17), 0,
         cell_at(9, 16)},
        {"scrolled view", 48, cell_at(10, 16), cell_at(10, 16), 48, cell_at(10, 16)},
        {"column 1: the cell two left lies before the level", 0, cell_at(1, 5), -1, 0,
         cell_at(1, 5)},
    };
    for (const row &c : rows) {
        SCOPED_TRACE(c.name);
        // Clears the floor and the previous row's obstacle, so the only solid cell is the one this
        // row names.
        memset(r->cells, 0, sizeof(r->cells));
        if (c.blocked >= 0) {
            r->cells[c.blocked].solid = 1;
        }
        offset = c.offset;
        // hero.cell is relative to the view while the blocked cell is absolute. That is why the
        // scrolled row can block column 10 with the hero's own cell also given as column 10.
        hero.cell = c.cell;
        move_left();
        EXPECT_EQ(offset, c.want_offset);
        EXPECT_EQ(hero.cell, c.want_cell);
    }
}

TEST_F(level_joystick, an_enemy_walking_left_also_needs_that_cell) {
    fill_evil(&evil[0], cell_at(30, 16), 0);
    // Only column 28 is solid and column 29 stays open, so a test of the adjacent column alone
    // would let the enemy step. Being blocked also leaves it with dir 1.
    wall(r, 28, 28, 16, 16);
    proc_particles(emiter);
    EXPECT_EQ(evil[0].cell, cell_at(30, 16));
    EXPECT_EQ(evil[0].dir, 1);
}

TEST_F(level_joystick, check_input_steps_and_reports_no_direction) {
    // The result is 1 when neither left nor right is held, even if jump or shoot is, and 0 when a
    // direction is.
    EXPECT_EQ(check_input(hold_none), 1);
    EXPECT_EQ(check_input(hold_jump), 1);
    EXPECT_EQ(jump, 1);
    // Jump is cleared by hand so that the steps below start without one. They build on each other:
    // left takes the hero from column 10 to 9, and right brings him back.
    jump = 0;
    EXPECT_EQ(check_input(play_input{true, true, false, false}), 0);
    EXPECT_EQ(hero.cell, cell_at(9, 16)) << "left wins";
    EXPECT_EQ(check_input(hold_right), 0);
    EXPECT_EQ(hero.cell, cell_at(10, 16));
    EXPECT_EQ(check_input(hold_shoot), 1);
    EXPECT_EQ(shoot_ani, 1);
    EXPECT_EQ(hero.frame, 5);
    // Through the tick: no direction ends the walking animation.
    hero_ani = 1;
    game_tick(hold_none);
    EXPECT_EQ(hero_ani, 0);
}

TEST_F(level_joystick, axis_zero_counts_only_beyond_8000) {
    // The limits themselves are still neutral: -8000 and 8000 give no direction, -8001 and 8001
    // do.
    for (const int x : {-8000, 8000, 0}) {
        play_devices d{};
        d.stick_x = x;
        const play_input in = decide_play_input(d);
        EXPECT_FALSE(in.left || in.right) << x;
    }
    play_devices d{};
    d.stick_x = -8001;
    EXPECT_TRUE(decide_play_input(d).left);
    d.stick_x = 8001;
    EXPECT_TRUE(decide_play_input(d).right);
}

} // namespace
