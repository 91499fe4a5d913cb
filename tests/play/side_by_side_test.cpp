// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Two play states stepped side by side, tick by tick, each tick followed by its frames: neither
// sees anything of the other, so each plays exactly as it plays alone. The item roll of a state
// is the sequence rand() gives for the seed.
#include "play/play_fixture.h"

#include <array>

#include "level/demo_file.h"

using namespace playtest;

namespace {

constexpr int script_ticks = 60;
constexpr int item_cell = cell_at(8, floor_top + 1);

// The flat floor, an item a few steps to the right of the start and an enemy coming from
// beyond the view.
level_rec *meeting_level() {
    level_rec *r = flat_floor_level(2, "Side by side");
    r->items[0] = {item_cell, 9};
    r->enemy_cells[0] = cell_at(40, floor_top);
    return r;
}

// Walks onto the item, then turns to shoot at the enemy as it comes, again and again.
play_input taker(int t) {
    if (t < 6) {
        return hold_right;
    }
    return t % 4 == 0 ? hold_shoot : hold_none;
}

// Backs away to the wall and never shoots.
play_input keeper(int) {
    return hold_left;
}

struct run {
    play_state state{};
    std::vector<uint32_t> sums; // play_state_checksum after each tick and its frames
    std::vector<play_event> events;
};

void start(run &r, const play_rules &rules, uint32_t clock) {
    clear_play_state(r.state);
    r.state.rules = rules;
    r.state.lives = start_lives;
    r.state.last_fire_ticks = clock - 10000;
    use_level(r.state, meeting_level());
    glibc_srand(r.state.item_roll, 5);
    roll_item_kinds(r.state);
}

void keep_events(run &r) {
    const play_events taken = take_play_events(r.state);
    r.events.insert(r.events.end(), taken.at.begin(), taken.at.begin() + taken.count);
}

// One demo entry's worth: the tick, then the frames at their clocks.
void step(run &r, const play_input &in, uint32_t clock) {
    game_tick(r.state, in);
    keep_events(r);
    for (int f = 0; f < demo_frames_per_tick; ++f) {
        play_frame_step(r.state, clock + static_cast<uint32_t>(f * tick_ms / demo_frames_per_tick));
        keep_events(r);
    }
    r.sums.push_back(play_state_checksum(r.state));
}

class side_by_side : public play_test,
                     public ::testing::WithParamInterface<std::array<play_rules, 2>> {};

TEST_P(side_by_side, each_state_plays_as_it_plays_alone) {
    constexpr uint32_t clock0 = 200000;
    auto clock = [](int t) { return clock0 + static_cast<uint32_t>(t) * tick_ms; };
    run a_alone;
    run b_alone;
    start(a_alone, GetParam()[0], clock0);
    start(b_alone, GetParam()[1], clock0);
    for (int t = 0; t < script_ticks; ++t) {
        step(a_alone, taker(t), clock(t));
    }
    for (int t = 0; t < script_ticks; ++t) {
        step(b_alone, keeper(t), clock(t));
    }

    run a;
    run b;
    start(a, GetParam()[0], clock0);
    start(b, GetParam()[1], clock0);
    for (int t = 0; t < script_ticks; ++t) {
        step(a, taker(t), clock(t));
        step(b, keeper(t), clock(t));
    }

    EXPECT_EQ(a.sums, a_alone.sums);
    EXPECT_EQ(b.sums, b_alone.sums);
    // What sets the two apart happened in one state only.
    EXPECT_EQ(count_events(a.events, play_event_kind::item_collected), 1);
    EXPECT_GE(count_events(a.events, play_event_kind::shot_fired), 1);
    EXPECT_EQ(count_events(a.events, play_event_kind::enemy_killed), 1);
    EXPECT_EQ(a.state.level->items[0].type, 0) << "taken";
    EXPECT_EQ(a.state.evil[0].kind, -1) << "killed";
    for (play_event_kind kind : {play_event_kind::item_collected, play_event_kind::shot_fired,
                                 play_event_kind::enemy_killed}) {
        EXPECT_EQ(count_events(b.events, kind), 0) << static_cast<int>(kind);
    }
    EXPECT_NE(b.state.level->items[0].type, 0) << "still there";
    EXPECT_NE(b.state.evil[0].kind, -1) << "still walking";
    EXPECT_EQ(b.state.score, 0);
    EXPECT_GT(a.state.score, 10);
    for (run *r : {&a_alone, &b_alone, &a, &b}) {
        clear_play_state(r->state);
    }
}

INSTANTIATE_TEST_SUITE_P(
    rules, side_by_side,
    ::testing::Values(std::array<play_rules, 2>{standard_play_rules, standard_play_rules},
                      std::array<play_rules, 2>{standard_play_rules, joystick_play_rules},
                      std::array<play_rules, 2>{joystick_play_rules, standard_play_rules}),
    [](const ::testing::TestParamInfo<std::array<play_rules, 2>> &info) {
        return rules_name({info.param[0], info.index}) + "_beside_" +
               rules_name({info.param[1], info.index});
    });

// The roll draws the kinds from the state's own generator as rand() drew them from the same
// seed, and two states with their own seeds roll independently.
TEST_F(play_test, the_item_roll_is_rand_s_sequence_from_the_seed) {
    for (uint32_t seed : {1u, 7u, 123456u, 0u}) {
        SCOPED_TRACE(seed);
        play_state one{};
        play_state other{};
        playtest::use_level(one, flat_floor_level());
        playtest::use_level(other, flat_floor_level());
        for (int i = 0; i < max_items; i += 3) {
            one.level->items[i] = {1000 + i, 9};
            other.level->items[i] = {1000 + i, 9};
        }
        glibc_srand(one.item_roll, seed);
        glibc_srand(other.item_roll, seed + 1);
        roll_item_kinds(other); // between the other's seeding and its roll
        roll_item_kinds(one);
        srand(seed);
        for (int i = 0; i < max_items; i += 3) {
            int kind = 0;
            do {
                kind = rand() % 6;
            } while (kind == 0);
            EXPECT_EQ(one.level->items[i].type, kind) << i;
        }
        clear_play_state(one);
        clear_play_state(other);
    }
}

} // namespace
