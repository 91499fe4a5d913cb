// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The page's screen timers, run by the frame instead of a timer thread, keep SDL_AddTimer's
// contract: due an interval after they were added, the callback's result the next interval
// (0 ends the timer), removal from inside a callback, and no catching up after a held-back
// page.
#include <gtest/gtest.h>

#include <vector>

#include "core/web.h"
#include "screens/interface.h"

namespace {

struct calls {
    std::vector<Uint32> intervals;
    Uint32 answer;
};

Uint32 record_call(Uint32 interval, void *param) {
    auto *c = static_cast<calls *>(param);
    c->intervals.push_back(interval);
    return c->answer;
}

// A timer added between before and after (SDL's clock) is due between before + interval and
// after + interval.
struct added {
    SDL_TimerID id;
    Uint32 before;
    Uint32 after;
};

added add(Uint32 interval, SDL_TimerCallback callback, void *param) {
    const Uint32 before = SDL_GetTicks();
    const SDL_TimerID id = add_screen_timer(interval, callback, param);
    return added{id, before, SDL_GetTicks()};
}

class ScreenTimersWeb : public ::testing::Test {
  protected:
    void TearDown() override {
        for (SDL_TimerID id : ids) {
            remove_screen_timer(id);
        }
        EXPECT_EQ(screen_timers_waiting(), 0);
    }
    std::vector<SDL_TimerID> ids;
};

TEST_F(ScreenTimersWeb, RunsWhenDueAgainAnIntervalLaterAndEndsOnZero) {
    calls c{{}, 225};
    const added t = add(225, record_call, &c);
    ids.push_back(t.id);
    ASSERT_NE(t.id, 0);
    run_due_screen_timers(t.before + 224);
    EXPECT_TRUE(c.intervals.empty());
    run_due_screen_timers(t.after + 225);
    EXPECT_EQ(c.intervals, std::vector<Uint32>{225});
    run_due_screen_timers(t.before + 449);
    EXPECT_EQ(c.intervals.size(), 1u);
    c.answer = 0;
    run_due_screen_timers(t.after + 450);
    EXPECT_EQ(c.intervals.size(), 2u);
    EXPECT_EQ(screen_timers_waiting(), 0);
    run_due_screen_timers(t.after + 5000);
    EXPECT_EQ(c.intervals.size(), 2u);
}

TEST_F(ScreenTimersWeb, ANewIntervalFromTheCallbackIsKept) {
    calls c{{}, 1000};
    const added t = add(225, record_call, &c);
    ids.push_back(t.id);
    run_due_screen_timers(t.after + 225);
    run_due_screen_timers(t.before + 1224);
    EXPECT_EQ(c.intervals.size(), 1u);
    run_due_screen_timers(t.after + 1225);
    EXPECT_EQ(c.intervals, (std::vector<Uint32>{225, 1000}));
}

// As a menu selection does: the callback removes every timer, its own too, and starts another.
SDL_TimerID replacement = 0;
calls replacement_calls{{}, 0};
Uint32 replace_all(Uint32, void *param) {
    remove_screen_timer(*static_cast<SDL_TimerID *>(param));
    replacement = add_screen_timer(225, record_call, &replacement_calls);
    return 225; // what a poll returns after removing itself; SDL ignores it
}

TEST_F(ScreenTimersWeb, ACallbackRemovesItselfAndStartsAnother) {
    SDL_TimerID self = 0;
    const added t = add(100, replace_all, &self);
    self = t.id;
    run_due_screen_timers(t.after + 100);
    ids.push_back(replacement);
    EXPECT_NE(replacement, 0);
    EXPECT_NE(replacement, self);
    EXPECT_EQ(screen_timers_waiting(), 1) << "the removed timer came back";
    EXPECT_TRUE(replacement_calls.intervals.empty()) << "the new timer ran before it was due";
    run_due_screen_timers(t.after + 100 + 5000);
    EXPECT_EQ(replacement_calls.intervals, std::vector<Uint32>{225});
}

TEST_F(ScreenTimersWeb, AHeldBackPageRunsATimerOnceAndCountsOnFromThen) {
    calls c{{}, 225};
    const added t = add(225, record_call, &c);
    ids.push_back(t.id);
    const Uint32 late = t.after + 10000;
    run_due_screen_timers(late);
    EXPECT_EQ(c.intervals.size(), 1u);
    run_due_screen_timers(late + 224);
    EXPECT_EQ(c.intervals.size(), 1u);
    run_due_screen_timers(late + 225);
    EXPECT_EQ(c.intervals.size(), 2u);
}

TEST_F(ScreenTimersWeb, RemovingAnEndedOrUnknownTimerIsHarmless) {
    calls c{{}, 0};
    const added t = add(10, record_call, &c);
    run_due_screen_timers(t.after + 10);
    remove_screen_timer(t.id);
    remove_screen_timer(0);
    EXPECT_EQ(screen_timers_waiting(), 0);
}

} // namespace
