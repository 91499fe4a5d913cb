// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The per-frame play step: where each sprite stands on the frame (the positions the hit tests
// read), from its cell, the scroll and the picture sizes; the walking animation; a bad frame.
#include "play/play_fixture.h"

using namespace playtest;

namespace {

class play_step : public play_test {
  protected:
    void SetUp() override {
        play_test::SetUp();
        r = new_level();
        use_level(r);
        state.hero.cell = view_cells + 5; // out of the view unless a test places it
        state.jump_ok = 1;                // standing, so logic leaves the hero's frame alone
    }
    level_rec *r = nullptr;
};

TEST_F(play_step, the_hero_is_placed_at_its_view_cell_while_it_has_a_picture) {
    struct row {
        const char *name;
        int cell;
        int frame;
        bool picture;
        int want_x, want_y;
    };
    const row rows[] = {
        {"view cell 100", 100, 0, true, 139, 139},
        {"view cell 0", 0, 4, true, 75, 75},
        {"the last view cell", view_cells - 1, 8, true, 75 + 29 * 16, 75 + 23 * 16},
        {"past the view", view_cells, 0, true, 0, 0},
        {"before the view", -1, 0, true, 0, 0},
        {"no picture for its frame", 100, 9, true, 0, 0},
        {"its picture gone", 100, 0, false, 0, 0},
    };
    for (const row &c : rows) {
        SCOPED_TRACE(c.name);
        sprite_table = test_sprite_sizes();
        if (!c.picture) {
            sprite_table.hero[static_cast<size_t>(c.frame)] = sprite_size{};
        }
        state.hero.x = state.hero.y = 1;
        state.hero.cell = c.cell;
        state.hero.frame = c.frame;
        frame();
        EXPECT_EQ(state.hero.x, c.want_x);
        EXPECT_EQ(state.hero.y, c.want_y);
    }
}

TEST_F(play_step, enemies_and_shots_are_placed_by_their_cell_less_the_scroll) {
    fill_evil(&state.evil[3], cell_at(10, 2), 0);
    fill_evil(&state.evil[4], cell_at(20, 2), 0);
    state.evil[4].dir = 1;
    fill_evil(&state.evil[5], cell_at(12, 2), 0);
    state.evil[5].frame = 8;                      // never drawn
    fill_evil(&state.evil[6], cell_at(14, 2), 1); // a set without pictures
    fill_evil(&state.evil[7], cell_at(16, 2), 0);
    state.evil[7].kind = -1;
    rls_particle(state.emiter, cell_at(5 + 1, 6), 1, 1);
    state.emiter[1] = shot_rec{7, 7, 0, cell_at(8, 6), 1}; // not flying
    state.offset = 24;
    frame();
    EXPECT_EQ(state.evil[3].x, 75 + 16 * 9);
    EXPECT_EQ(state.evil[3].y, 75 + 32);
    EXPECT_EQ(state.evil[4].x, 75 + 16 * 19);
    EXPECT_EQ(state.emiter[0].x, 75 + 80);
    EXPECT_EQ(state.emiter[0].y, 75 + 96);
    for (int slot : {5, 6, 7}) {
        EXPECT_EQ(state.evil[slot].x, 0) << slot;
        EXPECT_EQ(state.evil[slot].y, 0) << slot;
    }
    EXPECT_EQ(state.emiter[1].x, 0);
    EXPECT_EQ(state.emiter[1].y, 0);

    // Out of the view: no position left to be hit at.
    state.offset = 24 * 40;
    frame();
    EXPECT_EQ(state.evil[3].x, 0);
    EXPECT_EQ(state.evil[3].y, 0);
    EXPECT_EQ(state.emiter[0].x, 0);

    // Without a shot picture no shot is placed.
    state.offset = 24;
    sprite_table.shot = sprite_size{};
    frame();
    EXPECT_EQ(state.emiter[0].x, 0);
    EXPECT_EQ(state.evil[3].x, 75 + 16 * 9);
}

TEST_F(play_step, the_walking_animation_steps_once_a_frame_across_frames) {
    state.hero.cell = 100;
    state.hero_ani = 1;
    std::vector<int> seen;
    for (int f = 0; f < 6; ++f) {
        frame();
        seen.push_back(state.hero.frame);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0, 1, 2}));
    // A stop and a new start go on from the step reached.
    state.hero_ani = 0;
    frame();
    EXPECT_EQ(state.hero.frame, 2);
    state.hero_ani = 1;
    frame();
    EXPECT_EQ(state.hero.frame, 3);
}

TEST_F(play_step, a_bad_hero_frame_is_warned_about_and_placed_as_frame_0) {
    state.hero.cell = 100;
    for (int bad : {12, -1}) {
        SCOPED_TRACE(bad);
        state.hero.frame = bad;
        events.clear();
        testing::internal::CaptureStdout();
        frame();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, play_event_kind::hero_frame_reset);
        EXPECT_EQ(events[0].value, bad);
        EXPECT_EQ(state.hero.frame, 0);
        EXPECT_EQ(state.hero.x, 139) << "placed with frame 0";
    }
}

TEST_F(play_step, a_hero_start_far_outside_the_level_harms_nothing) {
    r->items[0] = {5, 2};
    for (int cell : {INT32_MAX, INT32_MIN, 8000, -100000}) {
        SCOPED_TRACE(cell);
        state.hero.cell = cell;
        for (const play_input &in : {hold_right, hold_left, hold_jump, hold_shoot}) {
            tick(in);
            frame();
            frame();
        }
        EXPECT_EQ(state.hero.x, 0);
        EXPECT_EQ(count(play_event_kind::level_exit), 0);
        EXPECT_EQ(count(play_event_kind::game_over), 0);
    }
}

} // namespace
