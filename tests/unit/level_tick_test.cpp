// The tick and the per-frame logic: screens that freeze play, input priorities, the shot's timing.
#include "unit/level_fixture_test.h"

using namespace lvtest;

namespace {

class level_game_tick : public play_test {
  protected:
    void SetUp() override {
        play_test::SetUp();
        r = new_level();
        wall(r, 0, 60, 20, 23);
        r->start_cell = cell_at(5, 16);
        r->enemy_cells[0] = cell_at(20, 16);
        use_level(r);
        jump_ok = 1;
    }
    level_rec *r = nullptr;
};

TEST_F(level_game_tick, every_other_screen_freezes_the_level) {
    rls_particle(emiter, cell_at(8, 17), 1, 1);
    for (int screen : {scr_intro, scr_menu, scr_credits, scr_pause, 0, 5}) {
        SCOPED_TRACE(screen);
        cur_scr = screen;
        for (const play_input &in : {hold_right, hold_left, hold_jump, hold_shoot}) {
            tick(in);
        }
        EXPECT_EQ(hero.cell, cell_at(5, 16));
        EXPECT_EQ(jump, 0);
        EXPECT_EQ(shoot_ani, 0);
        EXPECT_EQ(evil[0].cell, cell_at(20, 16));
        EXPECT_EQ(evil[0].frame, 0);
        EXPECT_EQ(emiter[0].cell, cell_at(8, 17));
    }
    cur_scr = scr_game;
    tick(hold_right);
    EXPECT_EQ(hero.cell, cell_at(6, 16));
    EXPECT_EQ(evil[0].cell, cell_at(19, 16));
    EXPECT_EQ(emiter[0].cell, cell_at(10, 17));
}

TEST_F(level_game_tick, left_beats_right_and_no_direction_stops_the_walk) {
    tick(play_input{true, true, false, false});
    EXPECT_EQ(hero.cell, cell_at(4, 16));
    EXPECT_EQ(hero.facing, 0);
    EXPECT_EQ(hero_ani, 1);
    hero.frame = 3;
    tick();
    EXPECT_EQ(hero_ani, 0);
    EXPECT_EQ(hero.frame, 0);
}

TEST_F(level_game_tick, the_stick_counts_only_beyond_8000) {
    struct row {
        int x;
        bool left;
        bool right;
    };
    for (const row c : {row{-32768, true, false}, row{-8001, true, false}, row{-8000, false, false},
                        row{0, false, false}, row{8000, false, false}, row{8001, false, true},
                        row{32767, false, true}}) {
        play_devices d{};
        d.stick_x = c.x;
        const play_input in = decide_play_input(d);
        EXPECT_EQ(in.left, c.left) << c.x;
        EXPECT_EQ(in.right, c.right) << c.x;
        EXPECT_FALSE(in.jump || in.shoot);
    }
    // Keys and pad buttons each give their action on their own.
    play_devices keys{};
    keys.key_left = keys.key_jump = true;
    play_devices pad{};
    pad.pad_right = pad.pad_shoot = true;
    const play_input a = decide_play_input(keys);
    const play_input b = decide_play_input(pad);
    EXPECT_TRUE(a.left && a.jump && !a.right && !a.shoot);
    EXPECT_TRUE(b.right && b.shoot && !b.left && !b.jump);
}

TEST_F(level_game_tick, jump_beats_shoot_and_cancels_a_running_shot) {
    tick(play_input{false, false, true, true});
    EXPECT_EQ(jump, 2);
    EXPECT_EQ(shoot_ani, 0);

    // Back on the ground: start a shot, then jump before it leaves.
    for (int t = 0; t < 20; ++t) {
        tick();
    }
    ASSERT_EQ(jump_ok, 1);
    tick(hold_shoot);
    EXPECT_EQ(shoot_ani, 1);
    EXPECT_EQ(hero.frame, 5);
    logic();
    tick(hold_jump);
    EXPECT_EQ(shoot_ani, 0);
    for (int f = 0; f < 8; ++f) {
        logic();
    }
    EXPECT_EQ(get_off_particle(emiter), 0) << "the cancelled shot never leaves";
}

TEST_F(level_game_tick, shooting_in_the_air_does_nothing) {
    jump_ok = 0;
    tick(hold_shoot);
    EXPECT_EQ(shoot_ani, 0);
    jump_ok = 1;
    jump = 3;
    tick(hold_shoot);
    EXPECT_EQ(shoot_ani, 0);
}

TEST_F(level_game_tick, the_shot_leaves_on_the_fourth_frame) {
    tick(hold_shoot);
    ASSERT_EQ(hero.frame, 5);
    for (int f = 1; f <= 3; ++f) {
        logic();
        EXPECT_EQ(hero.frame, 5 + f);
        EXPECT_EQ(emiter[0].flying, 0) << "frame " << f;
    }
    logic();
    EXPECT_EQ(emiter[0].flying, 1);
    EXPECT_EQ(emiter[0].cell, cell_at(5, 16) + 49);
    EXPECT_EQ(emiter[0].dir, 1);
    EXPECT_EQ(hero.frame, 0);
    EXPECT_EQ(shoot_ani, 0);
}

TEST_F(level_game_tick, shots_are_spaced_250_ms_apart) {
    hero.facing = 0;
    rls_bullet();
    rls_bullet();
    EXPECT_EQ(get_off_particle(emiter), 1) << "the second shot within 250 ms is refused";
    EXPECT_EQ(emiter[0].cell, cell_at(5, 16) - 23);
    EXPECT_EQ(emiter[0].dir, 0);
    // A refused shot still ends the animation.
    shoot_ani = 1;
    hero.frame = 8;
    logic();
    EXPECT_EQ(shoot_ani, 0);
    EXPECT_EQ(get_off_particle(emiter), 1);
    last_fire_ticks = SDL_GetTicks() - shot_spacing_ms;
    rls_bullet();
    EXPECT_EQ(get_off_particle(emiter), 2);
}

TEST_F(level_game_tick, firing_outside_the_level_or_into_a_full_table_releases_nothing) {
    offset = 0;
    hero.cell = 10; // column 0: the cell left of the body lies before cell 0
    hero.facing = 0;
    rls_bullet();
    EXPECT_EQ(get_off_particle(emiter), 0);

    hero.cell = cell_at(5, 16);
    hero.facing = 1;
    for (shot_rec &s : emiter) {
        s.flying = 1;
        s.cell = 7000;
    }
    last_fire_ticks = SDL_GetTicks() - 1000;
    rls_bullet();
    for (const shot_rec &s : emiter) {
        EXPECT_EQ(s.cell, 7000);
    }
}

TEST_F(level_game_tick, logic_picks_the_air_frame_and_stops_walking_in_the_air) {
    jump_ok = 0;
    jump = 0;
    hero.frame = 2;
    logic();
    EXPECT_EQ(hero.frame, 4);
    hero_ani = 1;
    logic();
    EXPECT_EQ(hero_ani, 0);
}

} // namespace
