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

// Each frame drawn in play, with the play clock its drawing read.
struct frame_seen {
    uint32_t play_clock;
};

TEST_F(level_tick_frames, frames_follow_ticks_and_each_level_is_kept_as_a_run) {
    finished_runs.clear();
    set_run_finished_hook(keep_finished);
    reload_level();
    ASSERT_NE(player.level, nullptr);
    start_play();
    std::vector<frame_seen> frames_in_play;
    int deaths = 0;
    int last_lives = player.lives;
    // Frames of 9 ms: more than seven would fit in a tick, so the eighth brings the tick on.
    for (int f = 0; f < 2000; ++f) {
        fake_now += 9;
        before_frame();
        if (player.lives < last_lives) {
            ++deaths;
        }
        frame_note note{};
        const bool drawn_in_play = cur_scr == scr_game;
        if (drawn_in_play) {
            frames_in_play.push_back(frame_seen{play_clock_ms()});
            play_map_frame(frame());
            note.in_play = cur_scr == scr_game && player.level;
            if (note.in_play) {
                take_play_snapshot(player, note.state);
            }
        }
        // Send the hero to the exit now and then; confirm each intro at once.
        if (f % 300 == 299 && cur_scr == scr_game) {
            ztest::hand_over_scene(
                [&](play_snapshot &s) { s.hero.cell = cell_at(30, floor_top) - s.offset; });
        }
        keep_after_frame(drawn_in_play, note);
        if (cur_scr == scr_intro || cur_scr == scr_menu) {
            start_play();
        }
        last_lives = player.lives;
    }
    EXPECT_GT(frames_in_play.size(), 1500u);
    EXPECT_GT(deaths, 0) << "the tick ran and the enemy reached the hero";
    ASSERT_GE(finished_runs.size(), 3u) << "each level left ended its run";
    size_t ticks = 0;
    for (const kept_run &run : finished_runs) {
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(run.entries.size(), run.result.ticks);
        EXPECT_TRUE(run.result.exit_reached || run.result.game_over);
        ticks += run.entries.size();
    }
    EXPECT_GT(ticks, 200u);
    // The frames in play, in order, are the entries' frames, in order: every frame comes after a
    // tick, at most seven after one, and frame k after a tick at clock c reads c + k x tick_ms /
    // 7. The ticks of a run are a steady 75 ms apart on the play clock.
    std::vector<demo_entry> entries;
    for (const kept_run &run : finished_runs) {
        for (size_t i = 0; i < run.entries.size(); ++i) {
            if (i > 0) {
                EXPECT_EQ(run.entries[i].clock - run.entries[i - 1].clock,
                          static_cast<uint32_t>(tick_ms))
                    << "tick " << i << " of \"" << run.result.title << "\"";
            }
            entries.push_back(run.entries[i]);
        }
    }
    size_t frame = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const demo_entry &e = entries[i];
        ASSERT_LE(e.frames, demo_frames_per_tick) << "entry " << i;
        for (uint32_t k = 0; k < e.frames; ++k, ++frame) {
            ASSERT_LT(frame, frames_in_play.size()) << "entry " << i << " holds more frames";
            ASSERT_EQ(frames_in_play[frame].play_clock,
                      e.clock + static_cast<uint32_t>(k * tick_ms / demo_frames_per_tick))
                << "frame " << k << " of entry " << i;
        }
    }
    // The frames after the last run ended: those of the level still played.
    const kept_run &open = current_run();
    uint32_t open_frames = 0;
    for (const demo_entry &e : open.finished ? std::vector<demo_entry>{} : open.entries) {
        open_frames += e.frames;
    }
    EXPECT_LE(frame + open_frames, frames_in_play.size());
    EXPECT_GE(frame + open_frames + demo_frames_per_tick, frames_in_play.size())
        << "every frame in play is one of a tick's";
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
    ASSERT_TRUE(current_run().begun && !current_run().finished) << "play starts with a tick";
    // Right after its tick a frame reads the tick's own clock.
    const uint32_t clock = play_clock_ms();
    const size_t closed = current_run().entries.size();
    frame_note note{};
    keep_after_frame(true, note);
    suspend_play_clock();
    before_frame();
    const uint32_t frozen = play_clock_ms();
    const uint32_t sdl_then = SDL_GetTicks();
    while (SDL_GetTicks() - sdl_then < 6 * tick_ms) {
        before_frame();
        ASSERT_EQ(current_run().entries.size(), closed) << "no tick closed the one before";
        ASSERT_EQ(play_clock_ms(), frozen);
        SDL_Delay(1);
    }
    resume_play_clock();
    const uint32_t sdl_resumed = SDL_GetTicks();
    while (current_run().entries.size() == closed) {
        ASSERT_LT(SDL_GetTicks() - sdl_resumed, 100u * tick_ms) << "the tick comes again";
        before_frame();
        SDL_Delay(1);
    }
    ASSERT_EQ(current_run().entries.back().clock, clock);
    // Counted, the 450 ms suspended would make the tick a whole period late, at now.
    EXPECT_LT(play_clock_ms() - clock, 5u * tick_ms) << "the suspended time is not counted";
}

} // namespace
