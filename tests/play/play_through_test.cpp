// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// A scripted play-through of a small level through the real tick and play step, with the events
// they report; an exit passed between two frames.
#include "play/play_fixture.h"

using namespace playtest;

namespace {

// The flat floor; a platform two rows high from column 8; two one-cell bumps on it that keep
// the enemy pacing between them; a wall at the far end with the exit before it.
level_rec *play_level() {
    level_rec *r = new_level("Play-through");
    flat_floor(r, 1);
    wall(r, 8, 29, 18, 19, 4);
    wall(r, 13, 13, 17, 17, 6);
    wall(r, 19, 19, 17, 17, 6);
    wall(r, 30, 30, 0, 19, 10);
    r->cells[cell_at(28, 14)].tile = exit_tile;
    r->start_cell = cell_at(2, floor_top);
    r->enemy_cells[0] = cell_at(16, 14);
    r->items[0] = {cell_at(22, 10), 7};
    return r;
}

class play_through : public both_rules_test {
  protected:
    void SetUp() override {
        both_rules_test::SetUp();
        const level_rec *r = play_level();
        path = dir.write("play.zlv", r, sizeof(level_rec));
        free(const_cast<level_rec *>(r));
        custom_level = 1;
        snprintf(custom_lvl, sizeof(custom_lvl), "%s", path.c_str());
        load_next_level(state, 7); // rolls the item's kind
        ASSERT_NE(state.level, nullptr);
    }

    // One tick and the frames before the next one; a reported exit loads the next level, as
    // the program does.
    void play(const play_input &in, int frames = 2) {
        tick(in);
        for (int f = 0; f < frames; ++f) {
            frame();
        }
        now_ms += tick_ms;
    }
    void frame_and_exit() {
        const size_t before = events.size();
        frame();
        for (size_t i = before; i < events.size(); ++i) {
            if (events[i].kind == play_event_kind::level_exit) {
                load_next_level(state, 8);
            }
        }
    }
    int column() const {
        return static_cast<int>(hero_abs_cell(state) / cells_per_column);
    }
    int row() const {
        return static_cast<int>(hero_abs_cell(state) % cells_per_column);
    }

    temp_dir dir;
    std::string path;
};

TEST_P(play_through, walk_jump_shoot_collect_and_leave) {
    const int kind = state.level->items[0].type;
    ASSERT_GE(kind, 1);
    ASSERT_LE(kind, 5);
    frame();

    // Walk right until the platform's edge stops the hero.
    for (int t = 0; t < 10; ++t) {
        play(hold_right);
    }
    ASSERT_EQ(column(), 6);
    ASSERT_EQ(row(), floor_top);

    // Jump while stepping right, let go, and land on the platform.
    play(play_input{false, true, true, false});
    for (int t = 0; t < 3; ++t) {
        play(hold_right);
    }
    for (int t = 0; t < 20 && !(state.jump_ok == 1 && state.jump == 0); ++t) {
        play(hold_none);
    }
    ASSERT_EQ(row(), 14) << "on top of the platform";
    ASSERT_GE(column(), 8);
    play(hold_right);
    play(hold_right);
    play(hold_none);
    ASSERT_EQ(column(), 10);
    ASSERT_EQ(state.hero.facing, 1);
    ASSERT_EQ(state.evil[0].kind, 0);
    ASSERT_GT(state.evil[0].x, 0) << "the enemy is on the frame";
    EXPECT_TRUE(events.empty());

    // Shoot: the shot leaves on the fourth frame and meets the pacing enemy.
    play(hold_shoot);
    play(hold_none, 2);
    ASSERT_EQ(state.emiter[0].flying, 1);
    EXPECT_EQ(count(play_event_kind::shot_fired), 1);
    for (int t = 0; t < 12 && state.evil[0].dying == 0; ++t) {
        play(hold_none);
    }
    ASSERT_EQ(state.evil[0].dying, 1);
    EXPECT_EQ(state.score, 1);
    for (int t = 0; t < 4 && state.evil[0].kind != -1; ++t) {
        play(hold_none);
    }
    ASSERT_EQ(state.evil[0].kind, -1);
    EXPECT_EQ(count(play_event_kind::enemy_killed), 1);
    ASSERT_EQ(state.lives, start_lives);

    // Jump over the bumps, take the item on the way, and walk into the exit.
    tick(play_input{false, true, true, false});
    // Two frames to each tick, until a frame reports the exit (the intro then holds the tick).
    for (int f = 0; f < 80 && count(play_event_kind::level_exit) == 0; ++f) {
        frame_and_exit();
        if (f % 2 == 1 && count(play_event_kind::level_exit) == 0) {
            tick(hold_right);
        }
    }
    EXPECT_EQ(state.score, 1 + 10 * kind);
    ASSERT_EQ(count(play_event_kind::item_collected), 1);
    EXPECT_EQ(count(play_event_kind::level_exit), 1);
    EXPECT_EQ(count(play_event_kind::hero_died), 0);
    EXPECT_EQ(count(play_event_kind::game_over), 0);
    // In the order they happened.
    std::vector<play_event_kind> kinds;
    for (const play_event &e : events) {
        kinds.push_back(e.kind);
    }
    EXPECT_EQ(kinds, (std::vector<play_event_kind>{
                         play_event_kind::shot_fired, play_event_kind::enemy_killed,
                         play_event_kind::item_collected, play_event_kind::level_exit}));
    for (const play_event &e : events) {
        if (e.kind == play_event_kind::item_collected) {
            EXPECT_EQ(e.value, kind);
        }
    }
    EXPECT_EQ(state.lives, start_lives);
    ASSERT_NE(state.level, nullptr);
    EXPECT_STREQ(state.level->title, "Play-through");
    EXPECT_NE(state.level->items[0].type, 0) << "the level is fresh again";
    EXPECT_EQ(state.hero.cell, cell_at(2, floor_top));
    EXPECT_EQ(state.offset, 0);
}

// The exit is checked by the frame, but frames may come slower than ticks (a software GPU on a
// busy machine): an exit the hero walked over between two frames ends the level all the same.
TEST_P(play_through, an_exit_walked_over_between_two_frames_ends_the_level) {
    state.hero.cell = cell_at(29, 14); // on the platform, right of the exit at column 28
    frame();
    tick(hold_left);
    tick(hold_left);
    ASSERT_EQ(column(), 27) << "over the exit and on, with no frame in between";
    ASSERT_TRUE(events.empty());
    frame();
    ASSERT_EQ(events.size(), 1u) << "the next frame ends the level";
    EXPECT_EQ(events[0].kind, play_event_kind::level_exit);
    events.clear();
    frame();
    EXPECT_TRUE(events.empty()) << "and only that frame";

    // The same walk, then the level is started again before any frame: the fresh level does
    // not end at its first frame.
    state.hero.cell = cell_at(29, 14);
    tick(hold_left);
    tick(hold_left);
    load_next_level(state, 9);
    frame();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(state.hero.cell, cell_at(2, floor_top));
}

PLAY_UNDER_BOTH_RULES(play_through);

} // namespace
