// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The 75 ms tick as the frames' passes of the scheduler run it, against the map view, switching
// levels meanwhile: every frame in play comes after a tick, at most seven after one, and the run
// kept of each level holds a tick per entry.
#include "unit/level_fixture_test.h"

using namespace lvtest;

namespace {

uint32_t fake_now = 0;
uint32_t fake_clock() {
    return fake_now;
}

class level_tick_frames : public play_test {
  protected:
    void SetUp() override {
        play_test::SetUp();
        ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0) << SDL_GetError();
        install_pictures();
        // An enemy close by that walks into the hero, items to pick up, an exit to switch to.
        level_rec *r = flat_floor_level(3, "Frames");
        r->enemy_cells[0] = cell_at(7, floor_top);
        r->enemy_cells[1] = cell_at(12, floor_top);
        r->items[0] = {cell_at(3, 17), 1};
        r->items[1] = {cell_at(4, floor_top), 1};
        r->cells[cell_at(30, floor_top)].tile = exit_tile;
        const std::string path = dir.write("frames.zlv", r, sizeof(level_rec));
        free(r);
        ztest::choose_run_file(path.c_str()); // as "zarnok --run frames.zlv" plays it
        ASSERT_EQ(custom_level, 1);
        fake_now = 10000;
        set_schedule_clock(fake_clock);
    }
    void TearDown() override {
        set_schedule_clock(nullptr);
        set_run_finished_hook(nullptr);
        play_test::TearDown();
    }
    temp_dir dir;
};

std::vector<kept_run> finished_runs;
void keep_finished(const kept_run &run) {
    finished_runs.push_back(run);
}

TEST_F(level_tick_frames, frames_follow_ticks_and_each_level_is_kept_as_a_run) {
    finished_runs.clear();
    set_run_finished_hook(keep_finished);
    reload_level();
    ASSERT_NE(player.level, nullptr);
    start_play();
    int ticks = 0;
    int frames_in_play = 0;
    int deaths = 0;
    int last_lives = player.lives;
    uint32_t last_tick_clock = 0;
    // Frames of 9 ms: more than seven would fit in a tick, so the eighth brings the tick on.
    for (int f = 0; f < 2000; ++f) {
        fake_now += 9;
        const tick_pace before = current_tick_pace();
        before_frame();
        const tick_pace &pace = current_tick_pace();
        if (pace.ticked && (!before.ticked || pace.clock != before.clock)) {
            ++ticks;
            if (last_tick_clock != 0 && before.ticked) {
                EXPECT_EQ(pace.clock - last_tick_clock, static_cast<uint32_t>(tick_ms))
                    << "ticks a steady 75 ms apart on the play clock";
            }
            last_tick_clock = pace.clock;
        }
        if (player.lives < last_lives) {
            ++deaths;
        }
        frame_note note{};
        const bool drawn_in_play = cur_scr == scr_game;
        if (drawn_in_play) {
            ASSERT_TRUE(pace.ticked) << "a frame in play after a tick";
            ASSERT_LT(pace.frames, demo_frames_per_tick) << "at most seven frames a tick";
            EXPECT_EQ(play_clock_ms(), pace.clock + static_cast<uint32_t>(pace.frames * tick_ms /
                                                                          demo_frames_per_tick));
            play_map_frame(frame());
            note.in_play = cur_scr == scr_game && player.level;
            if (note.in_play) {
                take_play_snapshot(player, note.state);
            }
            ++frames_in_play;
        }
        // Send the hero to the exit now and then; confirm each intro at once.
        if (f % 300 == 299 && cur_scr == scr_game) {
            ztest::hand_over_scene(
                [&](play_snapshot &s) { s.hero.cell = cell_at(30, floor_top) - s.offset; });
        }
        keep_after_frame(drawn_in_play, note);
        if (cur_scr == scr_intro || cur_scr == scr_menu) {
            start_play();
            last_tick_clock = 0;
        }
        last_lives = player.lives;
    }
    EXPECT_GT(ticks, 200);
    EXPECT_GT(frames_in_play, 1500);
    EXPECT_GT(deaths, 0) << "the tick ran and the enemy reached the hero";
    ASSERT_GE(finished_runs.size(), 3u) << "each level left ended its run";
    for (const kept_run &run : finished_runs) {
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(run.entries.size(), run.result.ticks);
        EXPECT_TRUE(run.result.exit_reached || run.result.game_over);
        for (const demo_entry &e : run.entries) {
            EXPECT_LE(e.frames, demo_frames_per_tick);
        }
    }
}

// A suspended clock (the page's hidden tab) holds play still: the frame loop then draws
// nothing, and however long it stands no tick falls due and the play clock keeps its value;
// resumed, the tick comes again.
TEST_F(level_tick_frames, a_suspended_clock_holds_the_tick_back) {
    set_schedule_clock(nullptr); // the game clock itself
    reload_level();
    ASSERT_NE(player.level, nullptr);
    start_play();
    before_frame();
    ASSERT_TRUE(current_tick_pace().ticked) << "play starts with a tick";
    frame_note note{};
    keep_after_frame(true, note);
    suspend_play_clock();
    before_frame();
    const uint32_t clock = current_tick_pace().clock;
    const uint32_t frozen = play_clock_ms();
    const uint32_t sdl_then = SDL_GetTicks();
    while (SDL_GetTicks() - sdl_then < 6 * tick_ms) {
        before_frame();
        ASSERT_EQ(current_tick_pace().clock, clock);
        ASSERT_EQ(play_clock_ms(), frozen);
        SDL_Delay(1);
    }
    resume_play_clock();
    const uint32_t sdl_resumed = SDL_GetTicks();
    while (current_tick_pace().clock == clock) {
        ASSERT_LT(SDL_GetTicks() - sdl_resumed, 100u * tick_ms) << "the tick comes again";
        before_frame();
        SDL_Delay(1);
    }
    // Counted, the 450 ms suspended would make the tick a whole period late, at now.
    EXPECT_LT(current_tick_pace().clock - clock, 5u * tick_ms)
        << "the suspended time is not counted";
}

} // namespace
