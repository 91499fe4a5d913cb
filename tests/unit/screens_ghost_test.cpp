// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The ghost of the best run: stepped beside the player through the program's own tick and map
// view, it changes nothing of the player's play, walks its run tick for tick, fades at its exit
// and is drawn see-through where its hero stands.
#include "unit/level_fixture_test.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "screens/best_runs.h"
#include "screens/ghost.h"
#include "support/settings.h"
#include "unit/best_run_fixture.h"

using namespace lvtest;

namespace {

constexpr SDL_Color backdrop{40, 40, 40, 255};

// The walk levels in a resource directory of the test's own with level 1's fastest walk kept,
// the test pictures, and the player on level 1, standing at its start.
class ghost_test : public play_test {
  protected:
    void SetUp() override {
        play_test::SetUp();
        ASSERT_NE(getcwd(old_cwd, sizeof(old_cwd)), nullptr);
        runtest::write_walk_levels(dir);
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        setenv("XDG_DATA_HOME", (dir.path() + "/data").c_str(), 1);
        install_pictures();
        bg = own(picture(640, 480, backdrop, backdrop, false));
        load_best_runs();
        best = runtest::record_walk(1, 0);
        ASSERT_EQ(offer_run(best).outcome, keep_outcome::kept);
    }
    void TearDown() override {
        {
            stop_ghost();
            settings.ghost = false;
            best_runs = best_run_table{};
        }
        ASSERT_EQ(chdir(old_cwd), 0);
        unsetenv("XDG_DATA_HOME");
        play_test::TearDown();
    }

    // Level 1 from its start, as the intro's start gives it, with the ghost as the setting
    // says.
    void start_level_one(bool ghost_on) {
        clear_play_state(player);
        reset_game_progress();
        ztest::play_on_to_level(1);
        ASSERT_NE(player.level, nullptr);
        ASSERT_STREQ(loaded_level_path(), set_level_path(0, 1).c_str());
        ztest::hand_over_score_and_lives(0, 10);
        settings.ghost = ghost_on;
        ztest::reach_screen(scr_game); // the ghost starts with play
    }

    // One tick and its seven frames, as play runs them; the player stands still.
    void tick_and_frames() {
        tick(hold_none);
        for (int f = 0; f < 7; ++f) {
            draw();
        }
    }

    ghost_view view() {
        return current_ghost_view();
    }

    demo best;
    playtest::temp_dir dir;
    char old_cwd[4096];
};

// The player's state after every tick and frame is the same with the ghost and without, also
// when the ghost's run reaches the exit (the player's level goes on); the ghost walks its run
// one entry a tick, stands at the exit while it fades for about a second, then is gone.
TEST_F(ghost_test, the_players_play_is_the_same_with_the_ghost_on_and_off) {
    const size_t ticks = best.entries.size() + 20;
    std::vector<uint32_t> sums[2];
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "ghost on" : "ghost off");
        start_level_one(on);
        int64_t last_cell = -1;
        uint8_t last_alpha = 255;
        for (size_t t = 1; t <= ticks; ++t) {
            tick_and_frames();
            sums[on].push_back(play_state_checksum(player));
            EXPECT_EQ(cur_scr, scr_game) << "tick " << t;
            const ghost_view g = view();
            if (!on) {
                EXPECT_FALSE(g.shown);
                continue;
            }
            if (t <= best.entries.size()) {
                ASSERT_TRUE(g.shown) << "tick " << t;
                EXPECT_GT(g.cell, last_cell) << "walking right, tick " << t;
                EXPECT_EQ(g.facing, 1);
                last_cell = g.cell;
                last_alpha = g.alpha;
            } else if (g.shown) {
                EXPECT_EQ(g.cell, last_cell) << "standing at the exit, tick " << t;
                EXPECT_LT(g.alpha, last_alpha) << "fading, tick " << t;
                last_alpha = g.alpha;
            } else {
                EXPECT_GE(t, best.entries.size() + 1000 / tick_ms) << "gone too soon";
            }
        }
        EXPECT_FALSE(view().shown) << "gone after its second at the exit";
        if (on) {
            EXPECT_EQ(last_cell, cell_at(runtest::walk_exit_col, floor_top)) << "at the exit";
        }
    }
    EXPECT_EQ(sums[0], sums[1]);
}

// Only a set level with a kept run, and the setting on, has a ghost.
TEST_F(ghost_test, a_ghost_only_where_a_run_is_kept_and_the_setting_is_on) {
    struct ghost_case {
        const char *what;
        bool setting;
        std::string level_path;
        bool shown;
    };
    const ghost_case cases[] = {
        {"a kept run, the setting on", true, set_level_path(0, 1), true},
        {"the setting off", false, set_level_path(0, 1), false},
        {"a level with no run kept", true, set_level_path(0, 2), false},
        {"a --run level", true, "", false},
        {"a level not of the sets", true, "walk.zlv", false},
    };
    for (const ghost_case &c : cases) {
        SCOPED_TRACE(c.what);
        start_level_one(c.setting);
        { start_ghost(c.level_path); }
        tick_and_frames();
        EXPECT_EQ(view().shown, c.shown);
    }
}

// The ghost's hero is drawn see-through over what lies behind it (here a tile), where its own
// play has it: the frame there is the frame without the ghost blended with the hero's colour.
TEST_F(ghost_test, the_ghost_is_drawn_see_through_where_its_hero_stands) {
    const auto blended = [](Uint8 over, Uint8 under, int alpha) {
        return static_cast<Uint8>((over * alpha + under * (255 - alpha) + 127) / 255);
    };
    SDL_Color seen[2]{};
    int j = -1; // the ghost's view cell
    uint8_t alpha = 0;
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "ghost on" : "ghost off");
        start_level_one(on);
        for (int t = 0; t < 4; ++t) {
            tick_and_frames();
        }
        const ghost_view g = view();
        EXPECT_EQ(g.shown, on);
        if (on) {
            j = static_cast<int>(g.cell - player.offset);
            alpha = g.alpha;
            ASSERT_GE(j / cells_per_column, runtest::walk_start_col + 2) << "clear of the player";
        }
        // Inside the left (red) half of the test hero picture.
        seen[on] = pixel_at(frame(), view_cell_x(j) + 4, view_cell_y(j) + 10);
    }
    const SDL_Color under = seen[0];
    EXPECT_FALSE(same_rgb(under, red));
    const SDL_Color want{blended(red.r, under.r, alpha), blended(red.g, under.g, alpha),
                         blended(red.b, under.b, alpha), 255};
    EXPECT_TRUE(same_rgb(seen[1], want)) << rgb_text(seen[1]) << " wanted " << rgb_text(want);
}

} // namespace
