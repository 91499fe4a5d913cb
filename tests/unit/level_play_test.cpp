// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// A scripted play-through of a small level through the real tick and map view.
#include "unit/level_fixture_test.h"

using namespace lvtest;

namespace {

// Floor under everything; a platform two rows high from column 8; two one-cell bumps on it
// that keep the enemy pacing between them; a wall at the far end with the exit before it.
level_rec *play_level() {
    level_rec *r = new_level("Play-through");
    wall(r, 0, 40, 20, 23, 1);
    wall(r, 8, 29, 18, 19, 4);
    wall(r, 13, 13, 17, 17, 6);
    wall(r, 19, 19, 17, 17, 6);
    wall(r, 30, 30, 0, 19, 10);
    r->cells[cell_at(28, 14)].tile = exit_tile;
    r->start_cell = cell_at(2, 16);
    r->enemy_cells[0] = cell_at(16, 14);
    r->items[0] = {cell_at(22, 10), 7};
    return r;
}

class level_play_through : public play_test {
  protected:
    void SetUp() override {
        play_test::SetUp();
        install_pictures();
        const level_rec *r = play_level();
        path = dir.write("play.zlv", r, sizeof(level_rec));
        free(const_cast<level_rec *>(r));
        custom_level = 1;
        snprintf(custom_lvl, sizeof(custom_lvl), "%s", path.c_str());
        reload_level(); // rolls the item's kind and shows the intro
        ASSERT_NE(level, nullptr);
        cur_scr = scr_game; // the intro was confirmed
    }

    // One tick and the frames the map view draws before the next one.
    void play(const play_input &in, int frames = 2) {
        tick(in);
        for (int f = 0; f < frames; ++f) {
            draw();
        }
    }
    int column() const {
        return static_cast<int>(hero_abs_cell() / cells_per_column);
    }
    int row() const {
        return static_cast<int>(hero_abs_cell() % cells_per_column);
    }

    temp_dir dir;
    std::string path;
};

TEST_F(level_play_through, walk_jump_shoot_collect_and_leave) {
    const int kind = level->items[0].type;
    ASSERT_GE(kind, 1);
    ASSERT_LE(kind, 5);
    draw();

    // Walk right until the platform's edge stops the hero.
    for (int t = 0; t < 10; ++t) {
        play(hold_right);
    }
    ASSERT_EQ(column(), 6);
    ASSERT_EQ(row(), 16);

    // Jump while stepping right, let go, and land on the platform.
    play(play_input{false, true, true, false});
    for (int t = 0; t < 3; ++t) {
        play(hold_right);
    }
    for (int t = 0; t < 20 && !(jump_ok == 1 && jump == 0); ++t) {
        play(hold_none);
    }
    ASSERT_EQ(row(), 14) << "on top of the platform";
    ASSERT_GE(column(), 8);
    play(hold_right);
    play(hold_right);
    play(hold_none);
    ASSERT_EQ(column(), 10);
    ASSERT_EQ(hero.facing, 1);
    ASSERT_EQ(evil[0].kind, 0);
    ASSERT_GT(evil[0].x, 0) << "the enemy is on screen";

    // Shoot: the shot leaves on the fourth frame and meets the pacing enemy.
    play(hold_shoot);
    play(hold_none, 2);
    ASSERT_EQ(emiter[0].flying, 1);
    for (int t = 0; t < 12 && evil[0].dying == 0; ++t) {
        play(hold_none);
    }
    ASSERT_EQ(evil[0].dying, 1);
    EXPECT_EQ(score, 1);
    for (int t = 0; t < 4 && evil[0].kind != -1; ++t) {
        play(hold_none);
    }
    ASSERT_EQ(evil[0].kind, -1);
    ASSERT_EQ(lives, 10);

    // Jump over the bumps, take the item on the way, and walk into the exit.
    bool effect_pushed = false;
    tick(play_input{false, true, true, false});
    for (int t = 0; t < 40 && cur_scr == scr_game; ++t) {
        effect_pushed = effect_pushed || collect_fx_count > 0;
        draw();
        draw();
        tick(hold_right);
    }
    EXPECT_EQ(score, 1 + 10 * kind);
    EXPECT_TRUE(effect_pushed);
    EXPECT_EQ(collect_fx_count, 0) << "the exit ends the effects";
    ASSERT_EQ(cur_scr, scr_intro);
    EXPECT_EQ(lives, 10);
    ASSERT_NE(level, nullptr);
    EXPECT_STREQ(level->title, "Play-through");
    EXPECT_NE(level->items[0].type, 0) << "the level is fresh again";
    EXPECT_EQ(hero.cell, cell_at(2, 16));
    EXPECT_EQ(offset, 0);
}

// The exit is checked by the frame, but frames may come slower than ticks (a software GPU on a
// busy machine): an exit the hero walked over between two frames ends the level all the same.
TEST_F(level_play_through, an_exit_walked_over_between_two_frames_ends_the_level) {
    hero.cell = cell_at(29, 14); // on the platform, right of the exit at column 28
    draw();
    tick(hold_left);
    tick(hold_left);
    ASSERT_EQ(column(), 27) << "over the exit and on, with no frame in between";
    ASSERT_EQ(cur_scr, scr_game);
    draw();
    EXPECT_EQ(cur_scr, scr_intro) << "the next frame ends the level";
    EXPECT_EQ(hero.cell, cell_at(2, 16));

    // The same walk, then the level is started again before any frame: the fresh level does
    // not end at its first frame.
    cur_scr = scr_game;
    hero.cell = cell_at(29, 14);
    tick(hold_left);
    tick(hold_left);
    reload_level();
    cur_scr = scr_game;
    draw();
    EXPECT_EQ(cur_scr, scr_game);
    EXPECT_EQ(hero.cell, cell_at(2, 16));
}

TEST_F(level_play_through, the_item_pushes_its_effect_when_taken) {
    level->items[0] = {cell_at(3, 16), 2};
    play(hold_none);
    EXPECT_EQ(score, 20);
    ASSERT_EQ(collect_fx_count, 1);
    EXPECT_EQ(collect_fx_stack[0].type, collect_fx_type_for_item(2));
}

} // namespace
