// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Items, score, lives and death: the pick-up area, the rewards, the death, the exit, game over.
#include "unit/level_fixture_test.h"

#include <unistd.h>

using namespace lvtest;

namespace {

class level_items : public play_test {
  protected:
    void SetUp() override {
        play_test::SetUp();
        r = new_level();
        wall(r, 0, 100, 20, 23);
        r->start_cell = cell_at(3, 16);
        use_level(r);
        hero.cell = cell_at(10, 10);
        jump_ok = 1;
    }
    level_rec *r = nullptr;
};

TEST_F(level_items, the_pick_up_area) {
    const int a = cell_at(10, 10);
    struct row {
        int d;
        bool taken;
    };
    const row rows[] = {
        {-27, true}, {-24, true},  {-3, true},  {0, true},    {3, true},
        {24, true},  {27, true},   {4, false},  {-21, false}, {28, false},
        {48, false}, {-28, false}, {-4, false}, {23, false},  {-48, false},
    };
    for (const row c : rows) {
        SCOPED_TRACE(c.d);
        score = 0;
        r->items[7] = {a + c.d, 2};
        proc_collect();
        EXPECT_EQ(score, c.taken ? 20 : 0);
        EXPECT_EQ(r->items[7].type, c.taken ? 0 : 2);
        EXPECT_EQ(r->items[7].cell, c.taken ? 0 : a + c.d);
    }
}

TEST_F(level_items, one_item_per_tick_lowest_slot_first) {
    const int a = cell_at(10, 10);
    r->items[9] = {a + 1, 3};
    r->items[4] = {a + 25, 1};
    proc_collect();
    EXPECT_EQ(score, 10);
    EXPECT_EQ(r->items[9].type, 3);
    proc_collect();
    EXPECT_EQ(score, 40);
    proc_collect();
    EXPECT_EQ(score, 40);
}

TEST_F(level_items, each_kind_scores_ten_per_kind_and_pushes_its_effect) {
    for (int kind = 1; kind <= 5; ++kind) {
        SCOPED_TRACE(kind);
        score = 0;
        reset_collect_shader_effect();
        hero.cell = cell_at(10, 10);
        r->items[0] = {cell_at(10, 10), kind};
        tick();
        EXPECT_EQ(score, 10 * kind);
        EXPECT_EQ(collect_fx_count, 1);
    }
}

TEST_F(level_items, a_death_brings_enemies_back_but_not_items) {
    r->enemy_cells[2] = cell_at(50, 16);
    use_level(r);
    hero.cell = cell_at(10, 10);
    r->items[0] = {cell_at(10, 10), 4};
    proc_collect();
    evil[2].kind = -1; // shot before
    score = 7;
    lives = 4;
    jump = 3;
    jump_ok = 0;
    shoot_ani = 1;
    hero_ani = 1;
    hero.frame = 6;
    hero.facing = 0;
    offset = 72;
    activate_collect_shader_effect(2);
    hero_die();
    act_on_play_events();
    EXPECT_EQ(lives, 3);
    EXPECT_EQ(score, 7);
    EXPECT_EQ(evil[2].kind, 0);
    EXPECT_EQ(evil[2].cell, cell_at(50, 16));
    EXPECT_EQ(r->items[0].type, 0);
    EXPECT_EQ(hero.cell, r->start_cell);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(collect_fx_count, 0);
    EXPECT_EQ(jump, 0);
    EXPECT_EQ(jump_ok, 1);
    EXPECT_EQ(shoot_ani, 0);
    EXPECT_EQ(hero_ani, 0);
    EXPECT_EQ(hero.frame, 6) << "frame and facing are kept";
    EXPECT_EQ(hero.facing, 0);
}

// A death is heard: the death sound plays on a channel of its own; without the file it is
// silent and the death goes on the same.
TEST_F(level_items, a_death_plays_the_death_sound_when_there_is_one) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 1024), 0) << Mix_GetError();
    static Uint8 samples[44100 * 4] = {};
    Mix_Chunk *chunk = Mix_QuickLoad_RAW(samples, sizeof samples);
    ASSERT_NE(chunk, nullptr);
    lives = 5;
    death_snd = nullptr;
    hero_die();
    act_on_play_events();
    EXPECT_EQ(Mix_Playing(-1), 0) << "no file: silent";
    EXPECT_EQ(lives, 4);
    death_snd = chunk;
    hero_die();
    act_on_play_events();
    EXPECT_EQ(Mix_Playing(-1), 1);
    collect_item(1);
    act_on_play_events();
    EXPECT_EQ(Mix_Playing(-1), 1) << "no other sound is loaded";
    Mix_HaltChannel(-1);
    death_snd = nullptr;
    Mix_FreeChunk(chunk);
    Mix_CloseAudio();
}

TEST_F(level_items, lives_below_zero_end_the_game_at_the_next_frame) {
    // The last life is 0: the game goes on with it.
    lives = 0;
    score = 120;
    cur_level = 5;
    draw();
    EXPECT_EQ(cur_scr, scr_game);
    EXPECT_EQ(score, 120);
    lives = -1;
    draw();
    EXPECT_EQ(cur_scr, scr_menu);
    EXPECT_EQ(lives, 10);
    EXPECT_EQ(score, 0);
}

// The exit leads to the next level's intro; score and lives carry over.
class level_exits : public level_items {
  protected:
    void SetUp() override {
        level_items::SetUp();
        ASSERT_NE(getcwd(old_cwd, sizeof(old_cwd)), nullptr);
        for (int n : {1, 3}) {
            level_rec *f = new_level(("level " + std::to_string(n)).c_str());
            f->start_cell = cell_at(2, 16);
            f->items[0] = {500, 1};
            dir.write("level/level" + std::to_string(n) + ".zlv", f, sizeof(level_rec));
            free(f);
        }
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
    }
    void TearDown() override {
        ASSERT_EQ(chdir(old_cwd), 0);
        level_items::TearDown();
    }
    temp_dir dir;
    char old_cwd[4096];
};

TEST_F(level_exits, the_exit_tile_leads_to_the_next_level_with_score_and_lives_kept) {
    struct row {
        int before;
        const char *title;
    };
    for (const row c : {row{2, "level 3"}, row{8, "level 1"}}) {
        SCOPED_TRACE(c.title);
        level_rec *cur = new_level("current");
        cur->cells[cell_at(20, 10)].tile = exit_tile;
        use_level(cur);
        cur_scr = scr_game;
        cur_level = c.before;
        offset = 48;
        hero.cell = cell_at(18, 10); // absolute column 20
        score = 33;
        lives = 2;
        activate_collect_shader_effect(1);
        draw();
        EXPECT_EQ(cur_scr, scr_intro);
        ASSERT_NE(level, nullptr);
        EXPECT_STREQ(level->title, c.title);
        EXPECT_EQ(score, 33);
        EXPECT_EQ(lives, 2);
        EXPECT_EQ(collect_fx_count, 0);
        EXPECT_EQ(offset, 0);
        EXPECT_EQ(hero.cell, cell_at(2, 16));
        EXPECT_NE(level->items[0].type, 0);
    }
}

TEST_F(level_exits, only_the_top_left_cell_counts_and_the_tick_waits_for_the_intro) {
    level_rec *cur = new_level("current");
    cur->cells[cell_at(20, 11)].tile = exit_tile;
    use_level(cur);
    hero.cell = cell_at(20, 10);
    draw();
    EXPECT_EQ(cur_scr, scr_game);
    EXPECT_EQ(level, cur);
    hero.cell = cell_at(20, 11);
    draw();
    ASSERT_EQ(cur_scr, scr_intro);
    const int start = hero.cell;
    tick(hold_right);
    EXPECT_EQ(hero.cell, start);
}

} // namespace
