// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The scheduler of timed work on an injected clock: the steady tick's due times, the order of
// timers due together, no catching up after a stall, timers ending or removed inside a pass, a
// hurried timer; and the game clock's suspension.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "support/clock.h"

namespace {

uint32_t fake_now = 0;
uint32_t fake_clock() {
    return fake_now;
}

// What each run saw: which timer, the pass's now and its due time.
struct run_seen {
    std::string name;
    uint32_t now;
    uint32_t due;
};
std::vector<run_seen> runs;

struct timer_spec {
    const char *name;
    uint32_t answer; // the interval it returns (0 ends it)
    int remove = 0;  // a timer it removes when it runs
};

uint32_t note_run(uint32_t, void *param) {
    auto *spec = static_cast<timer_spec *>(param);
    runs.push_back(run_seen{spec->name, fake_now, running_work_due()});
    if (spec->remove != 0) {
        remove_timed_work(spec->remove);
    }
    return spec->answer;
}

std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const run_seen &r : runs) {
        out.push_back(r.name);
    }
    return out;
}

struct ScheduleTest : ::testing::Test {
    void SetUp() override {
        clear_timed_work();
        set_schedule_clock(fake_clock);
        fake_now = 1000;
        runs.clear();
    }
    void TearDown() override {
        clear_timed_work();
        set_schedule_clock(nullptr);
    }
    // The frame loop's pass at now.
    void pass_at(uint32_t now) {
        fake_now = now;
        run_due_work(now);
    }
};

TEST_F(ScheduleTest, SteadyTickKeepsItsDueTimesOverTenThousandTicksOfUnevenFrames) {
    timer_spec tick{"tick", 75};
    add_timed_work(75, note_run, &tick, timer_pace::steady);
    // Frames of 9 to 41 ms, in a fixed uneven pattern: each pass runs at most the one tick due.
    const uint32_t frame_ms[] = {16, 17, 23, 9, 41, 12, 30, 16, 16, 25, 11, 38};
    uint32_t now = 1000;
    size_t i = 0;
    while (runs.size() < 10000) {
        now += frame_ms[i++ % (sizeof(frame_ms) / sizeof(frame_ms[0]))];
        const size_t before = runs.size();
        pass_at(now);
        ASSERT_LE(runs.size(), before + 1) << "one tick a pass at most";
    }
    for (size_t k = 0; k < runs.size(); ++k) {
        const uint32_t due = 1000 + static_cast<uint32_t>((k + 1) * 75);
        ASSERT_EQ(runs[k].due, due) << "tick " << k;
        // Honoured within one frame of its time.
        ASSERT_GE(runs[k].now, due) << "tick " << k;
        ASSERT_LT(runs[k].now - due, 41u) << "tick " << k;
    }
}

TEST_F(ScheduleTest, TimersDueTogetherRunInDueOrderThenInTheOrderTheyWereAdded) {
    timer_spec a{"a", 0};
    timer_spec b{"b", 0};
    timer_spec c{"c", 0};
    timer_spec d{"d", 0};
    add_timed_work(100, note_run, &a);
    add_timed_work(100, note_run, &b);
    add_timed_work(50, note_run, &c); // due first, though added after a and b
    add_timed_work(300, note_run, &d);
    pass_at(1200);
    EXPECT_EQ(names(), (std::vector<std::string>{"c", "a", "b"}));
    uint32_t due = 0;
    ASSERT_TRUE(next_work_due(1200, due));
    EXPECT_EQ(due, 1300u) << "d is not due yet";
    pass_at(1300);
    EXPECT_EQ(names(), (std::vector<std::string>{"c", "a", "b", "d"}));
    EXPECT_FALSE(next_work_due(1300, due)) << "each ended itself";
}

TEST_F(ScheduleTest, LatePollFallsDueOnePeriodAfterItRan) {
    timer_spec poll{"poll", 225};
    add_timed_work(225, note_run, &poll); // due at 1225
    pass_at(1300);                        // 75 late
    pass_at(1449);                        // 1225 + 225 has passed, but not 1300 + 225
    ASSERT_EQ(runs.size(), 1u);
    pass_at(1525);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].due, 1525u);
    pass_at(5000); // long late: still once
    EXPECT_EQ(runs.size(), 3u);
}

TEST_F(ScheduleTest, StallOfTenSecondsIsOneTickThenTheScheduleFromNow) {
    timer_spec tick{"tick", 75};
    add_timed_work(75, note_run, &tick, timer_pace::steady);
    pass_at(1075);
    pass_at(1150);
    ASSERT_EQ(runs.size(), 2u);
    pass_at(11160); // a window drag, a stopped process
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[2].due, 11160u) << "the tick's clock is now, not the missed due time";
    pass_at(11234);
    EXPECT_EQ(runs.size(), 3u) << "no burst of missed ticks";
    pass_at(11235);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[3].due, 11235u);
    // Less than a whole interval late keeps the rate: the next due is from the due time.
    pass_at(11340);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[4].due, 11310u);
    pass_at(11385);
    EXPECT_EQ(runs.size(), 6u);
}

TEST_F(ScheduleTest, TimerEndingItselfOrRemovedByAnotherDoesNotRunAgain) {
    timer_spec once{"once", 0};
    const int once_id = add_timed_work(10, note_run, &once);
    pass_at(1010);
    pass_at(1100);
    EXPECT_EQ(names(), (std::vector<std::string>{"once"}));
    EXPECT_FALSE(remove_timed_work(once_id)) << "it ended; removing it is harmless";

    // a and b fall due in one pass; a runs first and removes b, which then must not run.
    runs.clear();
    timer_spec b{"b", 50};
    timer_spec a{"a", 50};
    const int a_id = add_timed_work(50, note_run, &a);
    const int b_id = add_timed_work(50, note_run, &b);
    a.remove = b_id;
    pass_at(1200);
    EXPECT_EQ(names(), (std::vector<std::string>{"a"}));
    // A timer removing itself stays removed, whatever its work returns.
    a.remove = a_id;
    pass_at(1300);
    pass_at(1400);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "a"}));
    uint32_t due = 0;
    EXPECT_FALSE(next_work_due(1400, due)) << "neither waits";
    EXPECT_FALSE(remove_timed_work(b_id));
    EXPECT_FALSE(remove_timed_work(a_id));
}

uint32_t add_another(uint32_t, void *param) {
    static timer_spec added{"added", 0};
    runs.push_back(run_seen{"adder", fake_now, running_work_due()});
    *static_cast<int *>(param) = add_timed_work(0, note_run, &added);
    return 0;
}

TEST_F(ScheduleTest, TimerAddedByWorkWaitsForTheNextPass) {
    int added_id = 0;
    add_timed_work(10, add_another, &added_id);
    pass_at(1010);
    EXPECT_EQ(names(), (std::vector<std::string>{"adder"}));
    ASSERT_NE(added_id, 0);
    uint32_t due = 0;
    ASSERT_TRUE(next_work_due(1010, due));
    EXPECT_EQ(due, 1010u) << "the added timer waits, due now";
    pass_at(1010);
    EXPECT_EQ(names(), (std::vector<std::string>{"adder", "added"}));
}

TEST_F(ScheduleTest, HurriedTimerRunsAtOnceAtItsDueTimeAndKeepsItsSchedule) {
    timer_spec tick{"tick", 75};
    const int id = add_timed_work(75, note_run, &tick, timer_pace::steady);
    pass_at(1075);
    hurry_timed_work(id);
    uint32_t due = 0;
    ASSERT_TRUE(next_work_due(1100, due));
    EXPECT_EQ(due, 1100u) << "a hurried timer is due at once";
    pass_at(1100);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].due, 1150u) << "run early, at the time it was due";
    pass_at(1200);
    EXPECT_EQ(runs.size(), 2u);
    pass_at(1225);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[2].due, 1225u);
    // Restarted: due at once, its schedule from then.
    fake_now = 1230;
    restart_timed_work(id);
    pass_at(1230);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[3].due, 1230u);
    ASSERT_TRUE(next_work_due(1230, due));
    EXPECT_EQ(due, 1305u);
}

// The game clock stands still while suspended and goes on from there.
TEST(GameClock, SuspendedClockStandsStillAndResumesWhereItStood) {
    ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0) << SDL_GetError();
    follow_game_clock();
    suspend_play_clock();
    suspend_play_clock();
    const uint32_t frozen = game_clock_ms();
    EXPECT_EQ(play_clock_ms(), frozen);
    const uint32_t sdl_then = SDL_GetTicks();
    while (SDL_GetTicks() - sdl_then < 20) {
        SDL_Delay(1);
    }
    EXPECT_EQ(game_clock_ms(), frozen);
    EXPECT_TRUE(play_clock_suspended());
    const uint32_t sdl_resumed = SDL_GetTicks();
    resume_play_clock();
    resume_play_clock();
    EXPECT_FALSE(play_clock_suspended());
    EXPECT_LE(game_clock_ms() - frozen, SDL_GetTicks() - sdl_resumed)
        << "the suspended time is not counted";
    set_play_clock(42);
    EXPECT_EQ(play_clock_ms(), 42u);
    follow_game_clock();
    SDL_Quit();
}

} // namespace
