// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Items, score, lives and death: the pick-up area, the rewards, the death, and the exit and the
// game over a frame reports.
#include "play/play_fixture.h"

using namespace playtest;

namespace {

// The flat floor, its start at column 3; the hero in the air at column 10.
class items : public play_test {
  protected:
    // use_level puts the hero on the level's start, so its place in the air has to be set
    // afterwards. Start and place differ, which lets the death test see the hero being sent back.
    void SetUp() override {
        play_test::SetUp();
        r = flat_floor_level(3);
        use_level(r);
        state.hero.cell = cell_at(10, 10);
        state.jump_ok = 1;
    }
    // The same record as state.level, so a test that changes it changes the level being played.
    level_rec *r = nullptr;
};

TEST_F(items, the_pick_up_area) {
    const int a = cell_at(10, 10);
    struct row {
        int d;
        bool taken;
    };
    // A step of 24 is one column and a step of 1 is one row. The taken rows all have a distance of
    // 0 to 3 or 24 to 27, in either direction. The area is therefore no rectangle: -27 (column 9,
    // row 7) is taken, but -21 (column 9, row 13) is not.
    const row rows[] = {
        {-27, true}, {-24, true},  {-3, true},  {0, true},    {3, true},
        {24, true},  {27, true},   {4, false},  {-21, false}, {28, false},
        {48, false}, {-28, false}, {-4, false}, {23, false},  {-48, false},
    };
    for (const row c : rows) {
        SCOPED_TRACE(c.d);
        state.score = 0;
        events.clear();
        r->items[7] = {a + c.d, 2};
        // Called without a tick, so the hero does not fall and the distance stays the one in the
        // row.
        proc_collect(state);
        take_events();
        EXPECT_EQ(state.score, c.taken ? 20 : 0);
        EXPECT_EQ(r->items[7].type, c.taken ? 0 : 2);
        EXPECT_EQ(r->items[7].cell, c.taken ? 0 : a + c.d);
        EXPECT_EQ(count(play_event_kind::item_collected), c.taken ? 1 : 0);
    }
}

TEST_F(items, one_item_per_tick_lowest_slot_first) {
    const int a = cell_at(10, 10);
    // Both items are within reach, and the higher slot is filled first to show that slot order
    // decides. The score goes 10, then 10 + 30 = 40, and the third call finds nothing left.
    r->items[9] = {a + 1, 3};
    r->items[4] = {a + 25, 1};
    proc_collect(state);
    EXPECT_EQ(state.score, 10);
    EXPECT_EQ(r->items[9].type, 3);
    proc_collect(state);
    EXPECT_EQ(state.score, 40);
    proc_collect(state);
    EXPECT_EQ(state.score, 40);
    take_events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].value, 1);
    EXPECT_EQ(events[1].value, 3);
}

TEST_F(items, each_kind_scores_ten_per_kind_and_reports_its_kind) {
    for (int kind = 1; kind <= 5; ++kind) {
        SCOPED_TRACE(kind);
        state.score = 0;
        events.clear();
        // The tick lets the hero fall, as it stands on nothing here, so it is put back for every
        // kind. One row of fall still leaves the item within reach.
        state.hero.cell = cell_at(10, 10);
        r->items[0] = {cell_at(10, 10), kind};
        testing::internal::CaptureStdout();
        tick();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "")
            << "the program logs the item for the player's state only";
        EXPECT_EQ(state.score, 10 * kind);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, play_event_kind::item_collected);
        EXPECT_EQ(events[0].value, kind);
    }
}

TEST_F(items, a_death_brings_enemies_back_but_not_items) {
    r->enemy_cells[2] = cell_at(50, floor_top);
    // The enemy table is filled from the record only when the level is put in use, so the new
    // enemy needs a second call. That call also moves the hero to the start, hence the next line.
    use_level(r);
    state.hero.cell = cell_at(10, 10);
    r->items[0] = {cell_at(10, 10), 4};
    // Collecting empties the slot in the level record itself, while a shot enemy is only marked in
    // state.evil and keeps its cell in the record. That is why a death can bring back the enemy
    // but not the item.
    proc_collect(state);
    state.evil[2].kind = -1; // shot before
    state.score = 7;
    state.lives = 4;
    state.jump = 3;
    state.jump_ok = 0;
    state.shoot_ani = 1;
    state.hero_ani = 1;
    state.hero.frame = 6;
    state.hero.facing = 0;
    state.offset = 72;
    state.emiter[3].flying = 1;
    // Takes the pick-up's event out of the core and drops it, so that only the death's own event
    // is counted below.
    take_events();
    events.clear();
    hero_die(state);
    take_events();
    EXPECT_EQ(state.lives, 3);
    EXPECT_EQ(state.score, 7);
    EXPECT_EQ(state.evil[2].kind, 0);
    EXPECT_EQ(state.evil[2].cell, cell_at(50, floor_top));
    EXPECT_EQ(r->items[0].type, 0);
    EXPECT_EQ(state.hero.cell, r->start_cell);
    EXPECT_EQ(state.offset, 0);
    EXPECT_EQ(state.emiter[3].flying, 0);
    EXPECT_EQ(state.jump, 0);
    EXPECT_EQ(state.jump_ok, 1);
    EXPECT_EQ(state.shoot_ani, 0);
    EXPECT_EQ(state.hero_ani, 0);
    EXPECT_EQ(state.hero.frame, 6) << "frame and facing are kept";
    EXPECT_EQ(state.hero.facing, 0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, play_event_kind::hero_died);
}

TEST_F(items, lives_below_zero_end_the_game_at_the_next_frame) {
    // The last life is 0: the game goes on with it.
    state.lives = 0;
    frame();
    EXPECT_TRUE(events.empty());
    // The death that takes it is reported by the tick; the game over by the frame after it.
    hero_die(state);
    take_events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, play_event_kind::hero_died);
    EXPECT_EQ(state.lives, -1);
    frame();
    // The events are not cleared in between, so the death is still entry 0 and the game over must
    // be the only one added.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].kind, play_event_kind::game_over);
}

// The exit: only the hero's top-left body cell counts.
TEST_F(items, only_the_top_left_cell_on_the_exit_tile_reports_the_exit) {
    struct row {
        const char *name;
        int offset;
        int hero_cell;
        bool exits;
    };
    // The second case scrolls by 48 cells, two columns, so the hero's cell in view column 18 is
    // the level's column 20: 48 + 443 = 491 = 20 * 24 + 11.
    r->cells[cell_at(20, 11)].tile = exit_tile;
    for (const row c :
         {row{"on it", 0, cell_at(20, 11), true}, row{"on it, scrolled", 48, cell_at(18, 11), true},
          row{"in the body's second row", 0, cell_at(20, 10), false},
          row{"in the body's right column", 0, cell_at(19, 11), false},
          row{"just above the body", 0, cell_at(20, 12), false}}) {
        SCOPED_TRACE(c.name);
        events.clear();
        state.offset = c.offset;
        state.hero.cell = c.hero_cell;
        // A frame alone does not move the hero, so it is tested exactly where it was put, even in
        // the air.
        frame();
        EXPECT_EQ(count(play_event_kind::level_exit), c.exits ? 1 : 0);
        EXPECT_EQ(events.size(), c.exits ? 1u : 0u);
    }
}

TEST_F(items, no_level_no_exit_and_no_game_over) {
    // Takes away the level that SetUp put in use. The lives are then set below zero, which would
    // end the game if there were a level.
    clear_play_state(state);
    state.lives = -1;
    frame();
    EXPECT_TRUE(events.empty());
    // The frame's logic still runs without a level: a running shot's animation goes on.
    state.shoot_ani = 1;
    state.hero.frame = 5;
    frame();
    EXPECT_EQ(state.hero.frame, 6);
}

} // namespace
