// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The program's side of the play core's events: the sound, the item effect and the screen each
// event asks for, and the exit and the game over as a frame of the map view brings them.
#include "unit/level_fixture_test.h"

#include "screens/interface.h"
#include "screens/sounds.h"

#include <unistd.h>

using namespace lvtest;

namespace {

// The flat floor and, in the working directory, levels 1 and 3 of the game's own set.
class play_events_acted : public play_test {
  protected:
    // Levels 1 and 3 go to files because the exit tests start from levels 2 and 8 and expect these
    // two next. Each file's title, start cell and one item let a test recognise the level that was
    // loaded.
    void SetUp() override {
        play_test::SetUp();
        ASSERT_NE(getcwd(old_cwd, sizeof(old_cwd)), nullptr);
        for (int n : {1, 3}) {
            level_rec *f = new_level(("level " + std::to_string(n)).c_str());
            f->start_cell = cell_at(2, floor_top);
            f->items[0] = {500, 1};
            dir.write("level/level" + std::to_string(n) + ".zlv", f, sizeof(level_rec));
            free(f);
        }
        // The level files are written under the temporary directory as level/levelN.zlv, so the
        // working directory has to move there before a relative level path can find them. The old
        // directory is saved first so that TearDown can go back.
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        r = flat_floor_level(3);
        use_level(r);
    }
    void TearDown() override {
        ASSERT_EQ(chdir(old_cwd), 0);
        play_test::TearDown();
    }
    level_rec *r = nullptr;
    temp_dir dir;
    char old_cwd[4096];
};

// Each row reports one event by hand, lets act_on_play_events() handle it, then checks effects,
// screen, level, score, lives and both text lines. No play rule runs in between, so whatever
// changes comes from acting on the event.
TEST_F(play_events_acted, each_event_changes_the_effects_and_the_screen_as_it_asks) {
    struct row {
        const char *name;
        play_event_kind kind;
        int32_t value;
        int want_effects; // with one effect running before
        int want_screen;
        const char *want_title; // the level after
        int want_score;
        int want_lives;
        const char *want_menu_line; // the menu's game-over line
    };
    const row rows[] = {
        {"a shot", play_event_kind::shot_fired, 0, 1, scr_game, "Test level", 33, 2, ""},
        {"an item", play_event_kind::item_collected, 2, 2, scr_game, "Test level", 33, 2, ""},
        {"a kill", play_event_kind::enemy_killed, 0, 1, scr_game, "Test level", 33, 2, ""},
        {"a death", play_event_kind::hero_died, 0, 0, scr_game, "Test level", 33, 2, ""},
        {"the exit", play_event_kind::level_exit, 0, 0, scr_intro, "level 3", 33, 2, ""},
        {"the game over", play_event_kind::game_over, 0, 1, scr_menu, nullptr, 0, start_lives,
         "Game over - score 33"},
    };
    for (const row &c : rows) {
        SCOPED_TRACE(c.name);
        clear_state();
        // Level 2 of the set under way (its file is not there: the test's level stands in).
        ztest::play_on_to_level(2);
        // This level's title differs from those in the files, so the title afterwards tells
        // whether the next level was loaded: "Test level" means play stayed here, "level 3" means
        // the exit moved on from level 2.
        use_level(new_level());
        ztest::hand_over_score_and_lives(33, 2);
        show_game_over_line(-1);
        // One effect already running separates three outcomes: a count of 2 means one was added, 1
        // that the effects were left alone, 0 that they were cleared.
        activate_collect_shader_effect(1);
        ASSERT_EQ(collect_fx_count, 1);
        report_play_event(player, c.kind, c.value);
        act_on_play_events();
        EXPECT_EQ(collect_fx_count, c.want_effects);
        // Index 0 holds the effect started above, so the item's own effect is the one at index 1.
        if (c.kind == play_event_kind::item_collected) {
            EXPECT_EQ(collect_fx_stack[1].type, collect_fx_type_for_item(c.value));
        }
        EXPECT_EQ(cur_scr, c.want_screen);
        if (c.want_title) {
            ASSERT_NE(player.level, nullptr);
            EXPECT_STREQ(player.level->title, c.want_title);
        }
        EXPECT_EQ(player.score, c.want_score);
        EXPECT_EQ(player.lives, c.want_lives);
        EXPECT_EQ(game_over_line(), c.want_menu_line);
        // The death is only reported, without hero_die(), so the lives stay at the 2 handed over
        // and the line names 2.
        EXPECT_EQ(death_line(play_clock_ms()),
                  c.kind == play_event_kind::hero_died ? "Ouch! 2 lives left" : "");
        // A negative number of lives leaves no death line, so the line cannot carry over into the
        // next row.
        show_death_line(-1, 0);
        // Acting on the events must also empty the queue, or the same event would be acted on
        // again later.
        EXPECT_EQ(take_play_events(player).count, 0) << "taken";
    }
}

// The lines the program prints for the player's events: the core prints nothing itself.
TEST_F(play_events_acted, the_player_s_items_and_warnings_are_logged) {
    struct row {
        play_event_kind kind;
        int32_t value;
        std::string line;
    };
    const row rows[] = {
        {play_event_kind::item_collected, 4, "Collected item: 4\n"},
        {play_event_kind::warning, static_cast<int32_t>(play_warning::shot_outside_level),
         "Warning: Attempted to fire particle outside level bounds\n"},
        {play_event_kind::warning, static_cast<int32_t>(play_warning::move_right_without_level),
         "Warning: Null level or tiles in move_right\n"},
        {play_event_kind::hero_frame_reset, 12, "Warning: Invalid hero animation index: 12\n"},
        {play_event_kind::shot_fired, 0, ""},
        {play_event_kind::enemy_killed, 0, ""},
    };
    for (const row &c : rows) {
        SCOPED_TRACE(c.line);
        clear_state();
        use_level(new_level());
        report_play_event(player, c.kind, c.value);
        // Capture starts after the state is set up and the event reported, so the text compared is
        // only what acting on the event prints.
        testing::internal::CaptureStdout();
        act_on_play_events();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
        EXPECT_EQ(cur_scr, scr_game);
    }
}

// Each event that is heard plays its own sound; without the file it is silent and play goes on
// the same.
TEST_F(play_events_acted, each_heard_event_plays_its_own_sound_when_there_is_one) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 1024), 0) << Mix_GetError();
    // One second of 16-bit stereo silence: 44100 frames of 4 bytes. That is long enough for the
    // channel to be still busy when Mix_Playing() is asked. Mix_QuickLoad_RAW() keeps a pointer to
    // this buffer instead of copying it, so the buffer must outlive the chunk.
    static Uint8 samples[44100 * 4] = {};
    Mix_Chunk *chunk = Mix_QuickLoad_RAW(samples, sizeof samples);
    ASSERT_NE(chunk, nullptr);
    struct row {
        const char *name;
        play_event_kind kind;
        Mix_Chunk **sound;
    };
    const row rows[] = {
        {"a shot", play_event_kind::shot_fired, &fire_snd},
        {"an item", play_event_kind::item_collected, &collect_snd},
        {"a kill", play_event_kind::enemy_killed, &kill_snd},
        {"a death", play_event_kind::hero_died, &death_snd},
    };
    Mix_Chunk **sounds[] = {&fire_snd, &collect_snd, &kill_snd, &death_snd};
    // Three passes per event: no sound loaded, every sound but its own, then only its own. The
    // second pass would catch an event that plays another event's sound, the third one that plays
    // nothing.
    for (const row &c : rows) {
        SCOPED_TRACE(c.name);
        for (Mix_Chunk **s : sounds) {
            *s = nullptr;
        }
        report_play_event(player, c.kind, 1);
        act_on_play_events();
        EXPECT_EQ(Mix_Playing(-1), 0) << "no file: silent";
        for (Mix_Chunk **s : sounds) {
            *s = s == c.sound ? nullptr : chunk;
        }
        report_play_event(player, c.kind, 1);
        act_on_play_events();
        EXPECT_EQ(Mix_Playing(-1), 0) << "only the other sounds are loaded";
        *c.sound = chunk;
        for (Mix_Chunk **s : sounds) {
            if (s != c.sound) {
                *s = nullptr;
            }
        }
        report_play_event(player, c.kind, 1);
        act_on_play_events();
        EXPECT_EQ(Mix_Playing(-1), 1);
        // Stops the channel so that the next row's silent passes count from zero.
        Mix_HaltChannel(-1);
    }
    // The sound pointers are shared with the program, so they are cleared before the chunk they
    // point to is freed.
    for (Mix_Chunk **s : sounds) {
        *s = nullptr;
    }
    Mix_FreeChunk(chunk);
    Mix_CloseAudio();
}

// Lives of 0 and -1 are the two sides of the limit: a frame drawn at 0 keeps the game and its
// score of 120, while the frame after hero_die() brings the menu, with lives and score back at
// their starting values.
TEST_F(play_events_acted, lives_below_zero_end_the_game_at_the_next_frame) {
    // The last life is 0: the game goes on with it.
    ztest::play_on_to_level(5);
    use_level(flat_floor_level(3));
    ztest::hand_over_score_and_lives(120, 0);
    draw();
    EXPECT_EQ(cur_scr, scr_game);
    EXPECT_EQ(player.score, 120);
    hero_die(player);
    ASSERT_EQ(player.lives, -1);
    draw();
    EXPECT_EQ(cur_scr, scr_menu);
    EXPECT_EQ(player.lives, start_lives);
    EXPECT_EQ(player.score, 0);
}

// The exit leads to the next level's intro; score and lives carry over.
TEST_F(play_events_acted, the_exit_tile_leads_to_the_next_level_with_score_and_lives_kept) {
    struct row {
        int before;
        const char *title;
    };
    // Level 2 leads to 3, and level 8 wraps round to level 1.
    for (const row c : {row{2, "level 3"}, row{8, "level 1"}}) {
        SCOPED_TRACE(c.title);
        ztest::play_on_to_level(c.before);
        level_rec *cur = new_level("current");
        cur->cells[cell_at(20, 10)].tile = exit_tile;
        use_level(cur);
        ztest::reach_screen(scr_game);
        // The hero's cell counts from the view's left edge. A column is 24 cells, so offset 48 is
        // 2 columns, and view column 18 is level column 20, where the exit tile lies.
        ztest::hand_over_scene([](play_snapshot &s) {
            s.offset = 48;
            s.hero.cell = cell_at(18, 10); // absolute column 20
            s.score = 33;
            s.lives = 2;
        });
        activate_collect_shader_effect(1);
        draw();
        EXPECT_EQ(cur_scr, scr_intro);
        ASSERT_NE(player.level, nullptr);
        EXPECT_STREQ(player.level->title, c.title);
        EXPECT_EQ(player.score, 33);
        EXPECT_EQ(player.lives, 2);
        EXPECT_EQ(collect_fx_count, 0);
        // The view and the hero must come from the new level: the old offset of 48 is gone, and
        // the hero stands at the start cell written to the file in SetUp.
        EXPECT_EQ(player.offset, 0);
        EXPECT_EQ(player.hero.cell, cell_at(2, floor_top));
        // SetUp gave the file's first item type 1, so a nonzero type shows that the items arrived
        // with the level.
        EXPECT_NE(player.level->items[0].type, 0);
    }
}

// The hero starts on the exit tile, so the first frame already leads to the intro. The start
// position is read after that, so it belongs to the level now loaded, and a tick with right held
// must not move the hero while the intro is shown.
TEST_F(play_events_acted, the_tick_waits_for_the_intro_after_the_exit) {
    level_rec *cur = new_level("current");
    cur->cells[cell_at(20, 11)].tile = exit_tile;
    cur->start_cell = cell_at(20, 11);
    use_level(cur);
    draw();
    ASSERT_EQ(cur_scr, scr_intro);
    const int start = player.hero.cell;
    tick(hold_right);
    EXPECT_EQ(player.hero.cell, start);
}

} // namespace
