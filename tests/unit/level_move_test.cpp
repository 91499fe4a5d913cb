// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Hero movement: steps, scrolling from view column 15, the jump, the fall and standing.
#include "unit/level_fixture_test.h"

using namespace lvtest;

namespace {

// The hero's place is split in two: offset is the scrolled distance in cells and hero.cell the
// place in the view, and their sum is the absolute cell. A step of one column changes one of them
// by 24. The body covers two columns and four rows, so its cells are +0 to +3 and +24 to +27.
class level_hero_move : public play_test {
  protected:
    void SetUp() override {
        play_test::SetUp();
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
};

TEST_F(level_hero_move, steps_and_scrolling) {
    // For the hero at cell 100 the column to the left is 76 to 79 and the one to the right of the
    // body 148 to 151, so 78 and 151 each block a step. View column 15 starts at cell 360; from
    // there a step right raises offset and leaves hero.cell. A blocked step still turns the hero
    // and starts the walk, while a step refused at the level's ends only turns it.
    const std::vector<step_case> cases = {
        {"left from column 0 does nothing", 0, 23, {}, false, 0, 23, 0},
        {"left on screen", 0, 100, {}, false, 0, 76, 1},
        {"left blocked by the column beside", 0, 100, {78}, false, 0, 100, 1},
        {"left scrolls back while scrolled", 48, 100, {}, false, 24, 100, 1},
        {"left scroll blocked", 48, 100, {148 - 24 + 3}, false, 48, 100, 1},
        {"left from view cell 0 while scrolled", 24, 0, {}, false, 0, 0, 1},
        {"right on screen", 0, 100, {}, true, 0, 124, 1},
        {"right blocked by the column beside", 0, 100, {151}, true, 0, 100, 1},
        {"right blocked by its own bottom-right cell", 0, 100, {127}, true, 0, 100, 1},
        {"right from view column 15 scrolls", 0, 360, {}, true, 24, 360, 1},
        {"scroll blocked", 0, 360, {410}, true, 0, 360, 1},
        {"right at the level's end only turns", 7608, 370, {}, true, 7608, 370, 0},
    };
    for (const step_case &c : cases) {
        SCOPED_TRACE(c.name);
        memset(r->cells, 0, sizeof(r->cells));
        for (int s : c.solid) {
            r->cells[s].solid = 1;
        }
        offset = c.offset;
        hero.cell = c.cell;
        // The hero starts facing the other way, so the check below proves that it turned.
        hero.facing = c.right ? 0 : 1;
        hero_ani = 0;
        if (c.right) {
            move_right();
        } else {
            move_left();
        }
        EXPECT_EQ(offset, c.want_offset);
        EXPECT_EQ(hero.cell, c.want_cell);
        EXPECT_EQ(hero_ani, c.want_ani);
        EXPECT_EQ(hero.facing, c.right ? 1 : 0);
    }
}

// From column 8 the hero takes 7 steps to view column 15, then scrolls 316 times to offset 7584;
// 7584 + 368 = 7952. There the column beside the body would start at 7952 + 48 = 8000, outside the
// level. 400 tries are more than the 323 steps needed.
TEST_F(level_hero_move, the_hero_never_passes_cell_7972_walking_right) {
    hero.cell = 200;
    for (int i = 0; i < 400; ++i) {
        move_right();
    }
    // The column right of the body must lie inside the level.
    EXPECT_EQ(hero_abs_cell(), cell_at(331, 8));
    EXPECT_EQ(hero.cell, 368);
}

TEST_F(level_hero_move, cells_outside_the_level_are_solid) {
    struct row {
        int cell;
        bool solid;
    };
    r->cells[5].solid = 1;
    // Valid cells are 0 to 7999. Counting the rest as solid stops the hero at the level's edges
    // without reading outside the array.
    for (const row c : {row{-1, true}, row{0, false}, row{5, true}, row{7999, false},
                        row{8000, true}, row{INT32_MIN, true}, row{INT32_MAX, true}}) {
        EXPECT_EQ(tile_solid_safe(c.cell), c.solid) << c.cell;
    }
}

// Standing hero on a floor: rows 20..23 solid, hero at column 5 row 16.
class level_hero_jump : public level_hero_move {
  protected:
    void SetUp() override {
        level_hero_move::SetUp();
        wall(r, 0, 40, 20, 23);
        hero.cell = cell_at(5, 16);
        jump_ok = 1;
    }
};

// The rise takes eight ticks at a row each, from row 16 to 8, and the fall eight more. Landing
// does not yet allow a jump: one tick spent standing sets jump_ok, and the tick after that can
// take off again.
TEST_F(level_hero_jump, a_jump_rises_eight_rows_then_falls_back_and_stands) {
    tick(hold_jump);
    EXPECT_EQ(hero.cell, cell_at(5, 15));
    EXPECT_EQ(hero.frame, 4);
    for (int t = 0; t < 7; ++t) {
        tick(hold_jump); // held through the jump: no new jump
    }
    EXPECT_EQ(hero.cell, cell_at(5, 8));
    EXPECT_EQ(jump, 0);
    EXPECT_EQ(jump_ok, 0);
    for (int t = 0; t < 8; ++t) {
        tick(hold_jump);
        EXPECT_EQ(jump, 0) << "a jump is only taken after standing";
    }
    EXPECT_EQ(hero.cell, cell_at(5, 16));
    tick(hold_jump); // stands: jump_ok comes back at the end of this tick
    EXPECT_EQ(jump_ok, 1);
    EXPECT_EQ(hero.frame, 0);
    tick(hold_jump);
    EXPECT_EQ(hero.cell, cell_at(5, 15));
}

TEST_F(level_hero_jump, a_ceiling_over_either_column_stops_the_rise_but_not_the_jump) {
    // The body stands in columns 5 and 6; a ceiling over the right one alone is a wall the
    // hero walked up against, which it must not rise into.
    for (int column : {5, 6}) {
        SCOPED_TRACE(column);
        // This clears the ceiling of the round before and the floor with it, so the floor is laid
        // again.
        memset(r->cells, 0, sizeof(r->cells));
        wall(r, 0, 332, 20, 23);
        // The ceiling's lowest row, 15, is right above the hero's head at row 16.
        wall(r, column, column, 10, 15);
        hero.cell = cell_at(5, 16);
        jump = 0;
        jump_ok = 1;
        // The eight ticks of the jump are used up under the ceiling without a row gained; the tick
        // after them finds the hero standing.
        for (int t = 0; t < 8; ++t) {
            tick(hold_jump);
            EXPECT_EQ(hero.cell, cell_at(5, 16));
            EXPECT_EQ(hero.frame, 4);
        }
        EXPECT_EQ(jump_ok, 0);
        tick();
        EXPECT_EQ(jump_ok, 1);
        EXPECT_EQ(hero.frame, 0);
    }
}

TEST_F(level_hero_jump, the_hero_stands_on_either_column_and_falls_through_a_gap) {
    struct row {
        const char *name;
        bool left_floor;
        bool right_floor;
        bool falls;
    };
    for (const row c : {row{"both", true, true, false}, row{"only right", false, true, false},
                        row{"only left", true, false, false}, row{"none", false, false, true}}) {
        SCOPED_TRACE(c.name);
        hero.cell = cell_at(5, 16);
        jump = 0;
        // The body covers rows 16 to 19, so only the two cells in row 20 decide whether it stands.
        r->cells[cell_at(5, 20)].solid = c.left_floor;
        r->cells[cell_at(6, 20)].solid = c.right_floor;
        hero_rise_or_fall();
        EXPECT_EQ(hero.cell, c.falls ? cell_at(5, 17) : cell_at(5, 16));
        EXPECT_EQ(hero.frame, c.falls ? 4 : 0);
    }
}

TEST_F(level_hero_jump, sideways_steps_are_taken_in_the_air) {
    wall(r, 8, 40, 18, 19); // a step two rows high
    for (int t = 0; t < 4; ++t) {
        tick(hold_right);
    }
    EXPECT_EQ(hero.cell, cell_at(6, 16)) << "blocked by the step";
    // Right and jump together. The step's top is row 18, so the body must be up at row 14 before
    // it can move over it.
    tick(play_input{false, true, true, false});
    for (int t = 0; t < 20; ++t) {
        tick(hold_right);
    }
    // Scrolling goes by whole columns, so hero.cell alone gives the row; 14 + 4 = 18 puts the feet
    // on the step.
    EXPECT_EQ(hero.cell % cells_per_column, 14) << "stands on top of the step";
}

} // namespace
