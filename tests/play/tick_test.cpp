// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The tick and the per-frame logic: input priorities, the shot's timing and its event, and the
// play state's snapshot.
#include "play/play_fixture.h"

using namespace playtest;

namespace {

// The flat floor, the hero standing at column 5, an enemy at column 20.
class game_ticks : public play_test {
  protected:
    void SetUp() override {
        play_test::SetUp();
        r = flat_floor_level(5);
        r->enemy_cells[0] = cell_at(20, floor_top);
        use_level(r);
        // Standing: without this a tick refuses to shoot and logic puts the hero into the air
        // frame 4.
        state.jump_ok = 1;
    }
    level_rec *r = nullptr;
};

TEST_F(game_ticks, one_tick_moves_the_hero_the_enemies_and_the_shots) {
    // The shot starts at column 8 and is found at column 10 after the tick: shots cover two
    // columns where the hero and the enemy cover one.
    rls_particle(state.emiter, cell_at(8, 17), 1, 1);
    tick(hold_right);
    EXPECT_EQ(state.hero.cell, cell_at(6, floor_top));
    EXPECT_EQ(state.evil[0].cell, cell_at(19, floor_top));
    EXPECT_EQ(state.evil[0].frame, 1);
    EXPECT_EQ(state.emiter[0].cell, cell_at(10, 17));
}

TEST_F(game_ticks, left_beats_right_and_no_direction_stops_the_walk) {
    // The flags are left, right, jump and shoot, in that order.
    tick(play_input{true, true, false, false});
    EXPECT_EQ(state.hero.cell, cell_at(4, floor_top));
    EXPECT_EQ(state.hero.facing, 0);
    EXPECT_EQ(state.hero_ani, 1);
    // A frame other than 0, so that the return to the standing frame shows.
    state.hero.frame = 3;
    tick();
    EXPECT_EQ(state.hero_ani, 0);
    EXPECT_EQ(state.hero.frame, 0);
}

TEST_F(game_ticks, jump_beats_shoot_and_cancels_a_running_shot) {
    tick(play_input{false, false, true, true});
    EXPECT_EQ(state.jump, 2);
    EXPECT_EQ(state.shoot_ani, 0);

    // Back on the ground: start a shot, then jump before it leaves.
    for (int t = 0; t < 20; ++t) {
        // Time to land; the check of jump_ok below makes sure that the shot starts from the
        // ground.
        tick();
    }
    ASSERT_EQ(state.jump_ok, 1);
    tick(hold_shoot);
    EXPECT_EQ(state.shoot_ani, 1);
    EXPECT_EQ(state.hero.frame, 5);
    // One step of the shooting animation, so the jump comes while the shot is under way but before
    // its fourth frame.
    logic(state, now_ms);
    tick(hold_jump);
    EXPECT_EQ(state.shoot_ani, 0);
    // Twice the four frames a shot needs, so one that was only delayed would show up too.
    for (int f = 0; f < 8; ++f) {
        logic(state, now_ms);
    }
    // logic was called directly here, so its events have to be fetched from the state before count
    // can see them.
    take_events();
    EXPECT_EQ(get_off_particle(state.emiter), 0) << "the cancelled shot never leaves";
    EXPECT_EQ(count(play_event_kind::shot_fired), 0);
}

TEST_F(game_ticks, shooting_in_the_air_does_nothing) {
    state.jump_ok = 0;
    tick(hold_shoot);
    EXPECT_EQ(state.shoot_ani, 0);
    // The other way to be in the air: a jump still under way refuses the shot even while jump_ok
    // is 1.
    state.jump_ok = 1;
    state.jump = 3;
    tick(hold_shoot);
    EXPECT_EQ(state.shoot_ani, 0);
}

TEST_F(game_ticks, the_shot_leaves_on_the_fourth_frame) {
    tick(hold_shoot);
    ASSERT_EQ(state.hero.frame, 5);
    // Frames 6, 7 and 8 follow the starting frame 5; the shot leaves on the step after 8.
    for (int f = 1; f <= 3; ++f) {
        frame();
        EXPECT_EQ(state.hero.frame, 5 + f);
        EXPECT_EQ(state.emiter[0].flying, 0) << "frame " << f;
        EXPECT_TRUE(events.empty()) << "frame " << f;
    }
    frame();
    EXPECT_EQ(state.emiter[0].flying, 1);
    // A column is 24 cells, so 49 is two columns to the right and one row down: from column 5 to
    // column 7.
    EXPECT_EQ(state.emiter[0].cell, cell_at(5, floor_top) + 49);
    EXPECT_EQ(state.emiter[0].dir, 1);
    EXPECT_EQ(state.emiter[0].x, view_cell_x(cell_at(7, 17))) << "placed by the frame it leaves in";
    EXPECT_EQ(state.hero.frame, 0);
    EXPECT_EQ(state.shoot_ani, 0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, play_event_kind::shot_fired);
    EXPECT_EQ(state.last_fire_ticks, now_ms);
}

TEST_F(game_ticks, shots_are_spaced_250_ms_apart) {
    state.hero.facing = 0;
    rls_bullet(state, now_ms);
    rls_bullet(state, now_ms + shot_spacing_ms - 1);
    take_events();
    EXPECT_EQ(get_off_particle(state.emiter), 1) << "the second shot within 250 ms is refused";
    // One column to the left and one row down: -24 + 1.
    EXPECT_EQ(state.emiter[0].cell, cell_at(5, floor_top) - 23);
    EXPECT_EQ(state.emiter[0].dir, 0);
    EXPECT_EQ(count(play_event_kind::shot_fired), 1);
    // A refused shot still ends the animation.
    state.shoot_ani = 1;
    // The last shooting frame, so this one logic call tries to fire, only 1 ms after the first
    // shot.
    state.hero.frame = 8;
    logic(state, now_ms + 1);
    EXPECT_EQ(state.shoot_ani, 0);
    EXPECT_EQ(get_off_particle(state.emiter), 1);
    // Measured from the first shot: the refused tries at 249 ms and 1 ms must not have moved
    // last_fire_ticks, or this one would be refused as well.
    rls_bullet(state, now_ms + shot_spacing_ms);
    take_events();
    EXPECT_EQ(get_off_particle(state.emiter), 2);
    EXPECT_EQ(count(play_event_kind::shot_fired), 2);
    // The clock wraps round: the spacing is taken across it.
    state.last_fire_ticks = UINT32_MAX - 100;
    // In unsigned arithmetic 100 - (UINT32_MAX - 100) is 201 ms, which is too soon; at 150 it is
    // 251 ms, which is enough.
    rls_bullet(state, 100);
    EXPECT_EQ(get_off_particle(state.emiter), 2);
    rls_bullet(state, 150);
    EXPECT_EQ(get_off_particle(state.emiter), 3);
}

TEST_F(game_ticks, firing_outside_the_level_or_into_a_full_table_releases_nothing) {
    state.offset = 0;
    state.hero.cell = 10; // column 0: the cell left of the body lies before cell 0
    state.hero.facing = 0;
    testing::internal::CaptureStdout();
    // The shot would start at cell 10 - 23 = -13, before the level's first cell.
    rls_bullet(state, now_ms);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    take_events();
    EXPECT_EQ(get_off_particle(state.emiter), 0);
    ASSERT_EQ(events.size(), 1u) << "no shot heard, only the warning";
    EXPECT_EQ(events[0].kind, play_event_kind::warning);
    EXPECT_STREQ(play_warning_text(events[0].value),
                 "Warning: Attempted to fire particle outside level bounds");
    events.clear();

    state.hero.cell = cell_at(5, floor_top);
    state.hero.facing = 1;
    for (shot_rec &s : state.emiter) {
        s.flying = 1;
        // A marker far from where this shot would start, so a slot that was overwritten would
        // show.
        s.cell = 7000;
    }
    // A full second later, so the spacing rule cannot be what keeps the table unchanged.
    rls_bullet(state, now_ms + 1000);
    for (const shot_rec &s : state.emiter) {
        EXPECT_EQ(s.cell, 7000);
    }
    take_events();
    EXPECT_EQ(count(play_event_kind::shot_fired), 1) << "heard even with the table full";
}

TEST_F(game_ticks, logic_picks_the_air_frame_and_stops_walking_in_the_air) {
    state.jump_ok = 0;
    state.jump = 0;
    state.hero.frame = 2;
    logic(state, now_ms);
    EXPECT_EQ(state.hero.frame, 4);
    state.hero_ani = 1;
    logic(state, now_ms);
    EXPECT_EQ(state.hero_ani, 0);
}

// A snapshot put back replays the same play; clearing leaves nothing of it.
TEST_F(game_ticks, a_restored_snapshot_plays_the_same_ticks_again) {
    r->items[0] = {cell_at(12, floor_top), 3};
    tick(hold_right);
    play_snapshot start{};
    take_play_snapshot(state, start);
    // The shot gets its four frames during the hold_shoot tick and the idle tick after it, so it
    // is out before hold_jump could cancel it.
    const play_input script[] = {hold_right, hold_shoot, hold_none, hold_none, hold_jump,
                                 hold_right, hold_right, hold_left, hold_none, hold_right};
    auto play = [&]() {
        restore_play_snapshot(state, start);
        for (const play_input &in : script) {
            tick(in);
            for (int f = 0; f < 2; ++f) {
                frame();
                now_ms += 30;
            }
        }
        play_snapshot s{};
        take_play_snapshot(state, s);
        return s;
    };
    const uint32_t first_clock = now_ms;
    const play_snapshot once = play();
    // The clock belongs to the fixture and not to the snapshot, so it is rewound by hand;
    // otherwise the second run would time its shots on a later clock.
    now_ms = first_clock;
    const play_snapshot again = play();
    EXPECT_EQ(play_snapshot_checksum(once), play_snapshot_checksum(again));
    // Guards the comparison above, which would also hold if the script changed nothing.
    EXPECT_NE(play_snapshot_checksum(once), play_snapshot_checksum(start)) << "play moved on";
    EXPECT_EQ(once.hero.cell, again.hero.cell);
    EXPECT_EQ(once.score, again.score);
    EXPECT_EQ(once.items[0].type, again.items[0].type);

    clear_play_state(state);
    play_snapshot cleared{};
    take_play_snapshot(state, cleared);
    EXPECT_EQ(state.level, nullptr);
    EXPECT_EQ(cleared.hero.cell, 0);
    EXPECT_EQ(cleared.score, 0);
    // An enemy slot at rest holds -1, not 0, since 0 is the kind of a live enemy.
    EXPECT_EQ(cleared.evil[0].kind, -1);
    EXPECT_EQ(take_play_events(state).count, 0);
}

} // namespace
