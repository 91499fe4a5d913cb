// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Enemies and shots: the shots' flight, walking under each build's rules, turning and charging,
// hits, contact, the early end of a tick and the events they report.
#include "play/play_fixture.h"

using namespace playtest;

namespace {

// The flat floor, the hero standing at column 2.
class enemies : public play_test {
  protected:
    // The base set-up runs first, then the level is put in use. Tests still change walls through r
    // afterwards, and the next tick sees them.
    void SetUp() override {
        play_test::SetUp();
        r = flat_floor_level(2);
        use_level(r);
        state.jump_ok = 1;
    }
    // Direction 0 walks left and 1 walks right; it is set after fill_evil so that the caller's
    // value stands. The returned reference is the slot itself, so it shows what proc_particles()
    // does to it. The slot's lost_focus entry is not touched.
    enemy_rec &put_enemy(int slot, int cell, int dir = 0) {
        fill_evil(&state.evil[slot], cell, 0);
        state.evil[slot].dir = dir;
        return state.evil[slot];
    }
    level_rec *r = nullptr;
};

// Runs its tests under both builds' rules. The hero starts at column 10, far enough from an enemy
// at column 30 that no charge mixes into the walking test.
class enemies_under_rules : public both_rules_test {
  protected:
    void SetUp() override {
        both_rules_test::SetUp();
        r = flat_floor_level(10);
        use_level(r);
    }
    level_rec *r = nullptr;
};

TEST_P(enemies_under_rules, a_left_step_also_needs_the_top_cell_two_columns_left_by_the_rules) {
    struct row {
        const char *name;
        int wall_col, wall_row;
        bool refused_by_far_top; // under the joystick build's rules
    };
    // The enemy stands at column 30 with its top in row 16 and its foot in row 19, so one step
    // left leads into column 29. Column 28 lies beyond that step, and there only row 16 matters,
    // under the joystick rules.
    const row rows[] = {
        {"free", -1, 0, false},
        {"the top cell two columns left", 28, 16, true},
        {"the second row two columns left is not tested", 28, 17, false},
        {"the column stepped into", 29, 19, false},
    };
    for (const row &c : rows) {
        SCOPED_TRACE(c.name);
        // Walls stay in the level's cells, so each case wipes them and lays the floor again.
        memset(r->cells, 0, sizeof(r->cells));
        flat_floor(r);
        if (c.wall_col >= 0) {
            wall(r, c.wall_col, c.wall_col, c.wall_row, c.wall_row);
        }
        fill_evil(&state.evil[0], cell_at(30, floor_top), 0);
        // Focus is kept beside the enemy records, not in them, and a refused step sets it to 1, so
        // it is cleared by hand for the next case.
        state.lost_focus[0] = 0;
        proc_particles(state);
        // Wall at column 28, row 16: under the joystick rules the enemy stays at column 30, turns
        // to direction 1 and loses focus; under the other rules it walks to 29 and keeps both.
        const bool walks = c.wall_col != 29 && !(c.refused_by_far_top && joystick_rules());
        EXPECT_EQ(state.evil[0].cell, walks ? cell_at(29, floor_top) : cell_at(30, floor_top));
        EXPECT_EQ(state.evil[0].dir, walks ? 0 : 1) << "a refused step turns it";
        EXPECT_EQ(state.lost_focus[0], walks ? 0 : 1);
    }
}

TEST_P(enemies_under_rules, a_charge_never_ends_inside_a_one_column_wall) {
    // The hero beside the enemy, which walks away from it towards a wall one column past its
    // body: a two-column step would end inside that wall. The enemy stands in rows 16-19.
    struct row {
        const char *name;
        int enemy_col, dir, wall_col, wall_bottom, hero_col;
    };
    // The body covers two columns, here 20 and 21. A charge left would cover 18 and 19, one to the
    // right 22 and 23, each with the wall in it. In the last case only row 19 is open, and rows 16
    // to 18 still block the body.
    const row rows[] = {
        {"walking left", 20, 0, 19, 19, 21},
        {"walking right", 20, 1, 22, 19, 19},
        {"walking right, the wall's foot clear", 20, 1, 22, 18, 19},
    };
    for (const row &c : rows) {
        SCOPED_TRACE(c.name);
        memset(r->cells, 0, sizeof(r->cells));
        flat_floor(r);
        wall(r, c.wall_col, c.wall_col, 0, c.wall_bottom);
        fill_evil(&state.evil[0], cell_at(c.enemy_col, floor_top), 0);
        enemy_rec &e = state.evil[0];
        e.dir = c.dir;
        // A charge needs focus, so a value left by the case before would make this one pass
        // without trying the charge.
        state.lost_focus[0] = 0;
        state.hero.cell = cell_at(c.hero_col, floor_top);
        proc_particles(state);
        const int col = e.cell / cells_per_column;
        // Checks both columns of the body, since e.cell gives only the left one.
        EXPECT_TRUE(col != c.wall_col && col + 1 != c.wall_col) << "ended in column " << col;
        EXPECT_EQ(e.cell, cell_at(c.enemy_col, floor_top)) << "refused, not walked";
        EXPECT_EQ(e.dir, 1 - c.dir) << "turned at the wall";
    }
}

// A TEST_P body runs only for a suite that is instantiated with parameter values, which is done
// here for the fixture above.
PLAY_UNDER_BOTH_RULES(enemies_under_rules);

TEST_F(enemies, shots_fly_two_columns_and_end_at_level_ends_and_walls) {
    struct row {
        const char *name;
        int cell;
        int dir;
        std::vector<int> walls; // columns made solid
        int after_one;          // -1: freed
        int after_two;
    };
    // A column is 24 cells, so a shot moves 48 per tick: 7940 goes to 7988 and would then pass the
    // end at 8000, and 53 goes to 5 and then below 0. Only the landing cell is tested for walls,
    // so column 11 is jumped over, while a shot landing in column 12 stays one tick and is freed
    // on the next. Cell 24 is freed even though its step would stay inside the level.
    const std::vector<row> rows = {
        {"right near the end", 7940, 1, {}, 7988, -1},
        {"right without room for a full step", 7960, 1, {}, -1, -1},
        {"left near the start", 30, 0, {}, -1, -1},
        {"left from column 2", 48 + 5, 0, {}, 5, -1},
        {"through a one-column wall", cell_at(10, 5), 1, {11}, cell_at(12, 5), cell_at(14, 5)},
        {"into a wall two columns on", cell_at(10, 5), 1, {12}, cell_at(12, 5), -1},
        {"below the first cells", 24, 1, {}, -1, -1},
    };
    for (const row &c : rows) {
        SCOPED_TRACE(c.name);
        memset(r->cells, 0, sizeof(r->cells));
        for (int col : c.walls) {
            wall(r, col, col, 0, 23);
        }
        // Empties the slots, so the new shot lands in slot 0, the one read below.
        init_particles(state.emiter);
        rls_particle(state.emiter, c.cell, 1, c.dir);
        ASSERT_EQ(state.emiter[0].flying, 1);
        proc_particles(state);
        // A freed shot compares as -1 whatever cell its record still holds.
        EXPECT_EQ(state.emiter[0].flying != 0 ? state.emiter[0].cell : -1, c.after_one);
        proc_particles(state);
        EXPECT_EQ(state.emiter[0].flying != 0 ? state.emiter[0].cell : -1, c.after_two);
    }
}

TEST_F(enemies, rls_particle_refuses_cells_outside_and_takes_the_first_free_slot) {
    state.emiter[0].flying = 1;
    // Stands for the position left by an earlier shot in this slot; an accepted shot must clear
    // it, or it could hit something where the old one was.
    state.emiter[1].x = 33;
    // Valid cells are 0 to 7999, so -1 and 8000 lie just outside. The third call has a valid cell
    // but 0 as its third argument, and none of them may use up slot 1.
    rls_particle(state.emiter, -1, 1, 1);
    rls_particle(state.emiter, 8000, 1, 1);
    rls_particle(state.emiter, 100, 0, 1);
    EXPECT_EQ(get_off_particle(state.emiter), 1);
    rls_particle(state.emiter, 100, 1, 0);
    EXPECT_EQ(state.emiter[1].cell, 100);
    EXPECT_EQ(state.emiter[1].x, 0) << "a new shot has no position until a frame places it";
}

TEST_F(enemies, what_left_the_view_has_no_position_to_hit_with) {
    // A shot placed in the view's last column flies on out of the view; an enemy then comes
    // into view where the shot was last placed.
    state.emiter[0] = shot_rec{0, 0, 1, cell_at(29, 17), 1};
    frame();
    // Without a first position there would be nothing stale to test, so the test stops here if the
    // frame did not place the shot.
    ASSERT_GT(state.emiter[0].x, 0);
    state.emiter[0].cell = cell_at(41, 17);
    put_enemy(0, cell_at(29, floor_top), 0);
    // This frame has to do two things: place the enemy and take back the position of the shot now
    // at column 41. A shot that kept its old place would hit on the next tick.
    frame();
    ASSERT_GT(state.evil[0].x, 0);
    proc_particles(state);
    EXPECT_EQ(state.score, 0);
    EXPECT_EQ(state.evil[0].dying, 0);
    EXPECT_EQ(state.emiter[0].flying, 1);

    // An enemy placed beside the hero that is then far out of the view.
    put_enemy(1, cell_at(4, floor_top), 1);
    frame();
    ASSERT_GT(state.evil[1].x, 0);
    // Moved by hand, so the position from the frame before is stale until the next frame() clears
    // it.
    state.evil[1].cell = cell_at(60, floor_top);
    frame();
    state.lives = 3;
    proc_particles(state);
    take_events();
    EXPECT_EQ(state.lives, 3);
    EXPECT_EQ(count(play_event_kind::hero_died), 0);
}

TEST_F(enemies, an_enemy_turns_at_walls_and_charges_only_with_focus) {
    // A box from column 10 to column 17 (walls), the floor at row 20.
    wall(r, 9, 9, 16, 19);
    wall(r, 18, 18, 16, 19);
    enemy_rec &e = put_enemy(0, cell_at(11, floor_top));
    state.hero.cell = cell_at(2, floor_top);
    // The first step leads from column 11 to 10. The next would enter the wall at column 9, so the
    // enemy stays, turns right and loses its focus.
    proc_particles(state);
    EXPECT_EQ(e.cell, cell_at(10, floor_top));
    proc_particles(state);
    EXPECT_EQ(e.cell, cell_at(10, floor_top)) << "the wall stops it";
    EXPECT_EQ(e.dir, 1);
    EXPECT_EQ(state.lost_focus[0], 1);

    // The hero right beside it: no charge while the focus is lost.
    state.hero.cell = cell_at(12, floor_top);
    // With focus the hero's nearness would give a step of two columns; without it the enemy walks
    // one, from 10 to 11.
    proc_particles(state);
    EXPECT_EQ(e.cell, cell_at(11, floor_top));
    state.hero.cell = cell_at(2, floor_top);
    // Five steps lead from column 11 to 16, where the body covers 16 and 17 and touches the wall
    // at 18. The turn there gives the focus back.
    for (int t = 0; t < 5; ++t) {
        proc_particles(state);
    }
    EXPECT_EQ(e.cell, cell_at(16, floor_top));
    proc_particles(state);
    EXPECT_EQ(e.dir, 0) << "turned at the right wall";
    EXPECT_EQ(state.lost_focus[0], 0);

    // With its focus back it charges two columns at a hero within two columns.
    state.hero.cell = cell_at(13, floor_top);
    // From column 16 the hero at 13 is three columns away, so the enemy walks to 15. Now the
    // distance is two, and the next tick charges to 13.
    proc_particles(state);
    EXPECT_EQ(e.cell, cell_at(15, floor_top)) << "three columns away it walks";
    proc_particles(state);
    EXPECT_EQ(e.cell, cell_at(13, floor_top));
}

TEST_F(enemies, enemies_fall_one_row_per_tick_and_cycle_their_walk_frames) {
    enemy_rec &e = put_enemy(0, cell_at(30, 10));
    // Six ticks take the enemy from row 10 to row 16, where it stands on the floor. The walk frame
    // goes 1, 2, 3, 4, 0, 1 in the same ticks.
    for (int t = 1; t <= 6; ++t) {
        proc_particles(state);
    }
    EXPECT_EQ(e.cell % cells_per_column, floor_top);
    EXPECT_EQ(e.frame, 1) << "frames 0..4, then 0 again";
}

// Positions as a frame would have placed them.
TEST_F(enemies, two_shots_on_one_enemy_score_two) {
    enemy_rec &e = put_enemy(0, cell_at(20, floor_top));
    e.x = 300;
    e.y = 200;
    for (int i = 0; i < 2; ++i) {
        // The shots' cells lie far from the enemy's, while their x and y lie on it: hits go by the
        // placed positions, not by cells.
        state.emiter[i] = shot_rec{305 + 10 * i, 220, 1, cell_at(25, 5), 1};
    }
    state.emiter[2] = shot_rec{200, 220, 1, cell_at(25, 5), 1}; // far left of the enemy
    proc_particles(state);
    take_events();
    // Both shots count in the same tick, although the first already set the enemy dying. Each shot
    // that hits is used up, and the enemy still dies once.
    EXPECT_EQ(state.score, 2);
    EXPECT_EQ(e.dying, 1);
    EXPECT_EQ(e.frame, 5);
    EXPECT_EQ(state.emiter[0].flying, 0);
    EXPECT_EQ(state.emiter[1].flying, 0);
    EXPECT_EQ(state.emiter[2].flying, 1);
    EXPECT_TRUE(events.empty()) << "the kill is reported when the death animation ends";
}

TEST_F(enemies, a_shot_enemy_dies_after_exactly_its_animations_ticks) {
    // The hit shows the first dying frame; the two after it are each shown for a tick, in which
    // the enemy still kills, and the kill comes at the third tick.
    enemy_rec &e = put_enemy(0, cell_at(20, floor_top));
    e.x = 300;
    e.y = 200;
    state.emiter[0] = shot_rec{305, 220, 1, cell_at(25, 5), 1};
    proc_particles(state);
    take_events();
    ASSERT_EQ(e.dying, 1);
    ASSERT_EQ(e.frame, 5);
    int ticks = 0;
    // The frames run 5, 6, 7 and the third tick frees the slot. The limit of 10 ends the loop if
    // the kill is not reported.
    while (count(play_event_kind::enemy_killed) == 0 && ticks < 10) {
        EXPECT_NE(e.kind, -1) << "still there before tick " << ticks + 1;
        proc_particles(state);
        take_events();
        ++ticks;
    }
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(e.kind, -1);
}

TEST_F(enemies, a_hit_needs_the_shot_and_the_enemy_pictures) {
    struct row {
        const char *name;
        bool shot_picture;
        bool enemy_picture;
        int want_score;
    };
    for (const row c : {row{"both", true, true, 1}, row{"no shot picture", false, true, 0},
                        row{"no enemy picture", true, false, 0}}) {
        SCOPED_TRACE(c.name);
        // The sprite table outlives a case, so the sizes removed for one row are restored before
        // the next.
        sprite_table = test_sprite_sizes();
        if (!c.shot_picture) {
            sprite_table.shot = sprite_size{};
        }
        if (!c.enemy_picture) {
            sprite_table.enemy[0] = {};
        }
        state.score = 0;
        init_particles(state.emiter);
        state.evil[0] = enemy_rec{};
        enemy_rec &e = put_enemy(0, cell_at(20, floor_top));
        // Row 17 lies within the enemy's rows 16 to 19, so the two overlap as soon as the frame
        // has placed both.
        rls_particle(state.emiter, cell_at(20, 17), 1, 1);
        frame(); // places them, or not
        proc_particles(state);
        EXPECT_EQ(state.score, c.want_score);
        EXPECT_EQ(e.dying, c.want_score);
    }
}

TEST_F(enemies, a_dying_enemy_still_kills_and_death_restores_the_level_start) {
    // Death refills the enemies from the level's own table. Slot 3 is entered there and slot 0 is
    // not, so afterwards the first is back and the second is empty.
    r->enemy_cells[3] = cell_at(40, floor_top);
    enemy_rec &e = put_enemy(0, cell_at(20, floor_top));
    e.dying = 1;
    e.frame = 5;
    e.x = 300;
    e.y = 200;
    state.hero.x = 310;
    state.hero.y = 210;
    state.hero.cell = cell_at(20, floor_top);
    // The scroll offset and the flying shot are there to be undone: a restart has to reset them
    // along with the hero's cell.
    state.offset = 24;
    state.emiter[4].flying = 1;
    state.lives = 3;
    proc_particles(state);
    take_events();
    EXPECT_EQ(state.lives, 2);
    EXPECT_EQ(state.offset, 0);
    EXPECT_EQ(state.hero.cell, r->start_cell);
    EXPECT_EQ(state.emiter[4].flying, 0);
    EXPECT_EQ(state.evil[0].kind, -1) << "slot 0 has no enemy in the level";
    EXPECT_EQ(state.evil[3].cell, cell_at(40, floor_top));
    // Exactly one event: the dying enemy vanishes with the restart and is not reported as killed
    // as well.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, play_event_kind::hero_died);
}

TEST_F(enemies, no_contact_without_both_positions_or_rows_apart) {
    struct row {
        int hx, hy, ex, ey;
        bool dies;
    };
    // With the enemy at y 200, a hero at 231 is 31 pixels lower and dies, one at 232 is 32 lower
    // and lives. The last row is level with it but 60 pixels to the side. A position of 0, 0 means
    // not placed.
    for (const row c : {row{310, 210, 300, 200, true}, row{0, 0, 300, 200, false},
                        row{310, 210, 0, 0, false}, row{300, 232, 300, 200, false},
                        row{300, 231, 300, 200, true}, row{360, 200, 300, 200, false}}) {
        SCOPED_TRACE(std::to_string(c.hx) + "," + std::to_string(c.hy));
        state.lives = 5;
        events.clear();
        // Placed anew for each row, because a death reloads the level and empties this slot.
        enemy_rec &e = put_enemy(0, cell_at(20, floor_top));
        e.x = c.ex;
        e.y = c.ey;
        state.hero.x = c.hx;
        state.hero.y = c.hy;
        state.hero.cell = cell_at(5, floor_top);
        proc_particles(state);
        take_events();
        EXPECT_EQ(state.lives, c.dies ? 4 : 5);
        EXPECT_EQ(count(play_event_kind::hero_died), c.dies ? 1 : 0);
    }
}

TEST_F(enemies, the_end_of_a_death_animation_ends_the_tick) {
    enemy_rec &dead = put_enemy(0, cell_at(20, floor_top));
    dead.dying = 1;
    // Frame 7 is the last dying frame, so this tick frees the slot and returns before it reaches
    // slot 1.
    dead.frame = 7;
    state.lost_focus[0] = 1;
    enemy_rec &next = put_enemy(1, cell_at(30, floor_top));
    proc_particles(state);
    take_events();
    EXPECT_EQ(dead.kind, -1);
    // Cleared with the slot, so that the next enemy put there does not begin without focus.
    EXPECT_EQ(state.lost_focus[0], 0);
    EXPECT_EQ(next.cell, cell_at(30, floor_top)) << "slot 1 waits for the next tick";
    EXPECT_EQ(next.frame, 0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, play_event_kind::enemy_killed);
    // With slot 0 empty, the tick now gets to slot 1, which takes its first step left, from column
    // 30 to 29.
    proc_particles(state);
    EXPECT_EQ(next.cell, cell_at(29, floor_top));
}

TEST_F(enemies, enemy_cells_far_outside_the_level_stay_harmless) {
    // The values lie at both ends of int and just outside the level's 0 to 7999. Near INT32_MAX
    // even one column of 24 more would overflow, so the range has to be tested before a step is
    // added. Both directions are tried, one in each slot.
    for (int c : {INT32_MIN, -5, 8000, INT32_MAX - 2}) {
        put_enemy(0, c);
        put_enemy(1, c, 1);
        state.hero.cell = INT32_MAX - 10;
        // Tick, collecting and drawing each work from the cells, so all three run on the same
        // values, and several times, as a first pass may change them.
        for (int t = 0; t < 3; ++t) {
            proc_particles(state);
            proc_collect(state);
            frame();
        }
        // Never inside the view, so never placed and never touching anything.
        EXPECT_EQ(state.evil[0].x, 0);
        EXPECT_EQ(state.evil[1].x, 0);
        EXPECT_EQ(state.hero.x, 0);
    }
}

} // namespace
