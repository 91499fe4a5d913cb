// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The game's one clock and the one scheduler of timed work. Everything that waits for a time (the
// 75 ms game tick, the start-menu polls, the logo's one-second wait) is a timer here, run on the
// main thread by run_due_work at the start of a frame, before drawing; nothing of the game runs
// on another thread.
//
// Two clocks, one time base:
// - the game clock: SDL's milliseconds less the time the clock stood suspended. The scheduler
//   reads it (unless told another, see set_schedule_clock), so a suspended clock also holds every
//   timer back;
// - the play clock: what play reads (the shot spacing, the item effects' lifetimes). In play it
//   is set for each tick and frame (the tick at its due time c, frame f after it at c + f x
//   tick_ms / 7; in play-back the recording's clocks); off play it follows the game clock.
#pragma once

#include <cstdint>

// ---- The clock ----

uint32_t game_clock_ms();
// Suspending freezes the game clock, and with it the play clock and every timer, and the frame
// loop (game_frame) draws nothing meanwhile but still handles events; resuming goes on from where
// it stood, as if no time had passed. Both are harmless when repeated. For the page's hidden tab;
// the desktop's pause screen does not suspend: the clock runs on there.
void suspend_play_clock();
void resume_play_clock();
bool play_clock_suspended();

uint32_t play_clock_ms();
void set_play_clock(uint32_t ms);
// The play clock follows the game clock again (off play).
void follow_game_clock();

// Where live play stands between two ticks: the play clock of the last tick and the frames in
// play drawn after it. Frame f after a tick at clock c reads c + f x tick_ms / 7; at the 8th
// frame the next tick runs at once.
struct tick_pace {
    bool ticked; // a tick ran since play was entered (its start, or a resume)
    uint32_t clock;
    int frames;
};
const tick_pace &current_tick_pace();
// Play was entered (its start, a resume): the next frame in play comes after a tick.
void enter_play();
// A tick of live play ran at clock / a frame in play was drawn after it.
void note_play_tick(uint32_t clock);
void note_play_frame();

// ---- The scheduler ----

// A timer's work: given its interval, returns the next one; 0 ends the timer. (The shape of an
// SDL timer callback, which these once were.)
using timed_work = uint32_t (*)(uint32_t interval, void *param);

// How a timer falls due again after it ran. Nothing ever catches up: a timer runs at most once a
// pass, however late.
enum class timer_pace : uint8_t {
    // One interval after the pass it ran in (the menu polls, the logo wait).
    from_run,
    // One interval after its due time, so that it keeps its rate on average; run a whole interval
    // late, it starts the schedule again from the pass it ran in (the game tick: a stall of
    // seconds is one tick, not a burst).
    steady,
};

// Adds a timer first due first_ms from now (the scheduler's clock); returns its id, never 0.
int add_timed_work(uint32_t interval, timed_work work, void *param,
                   timer_pace pace = timer_pace::from_run);
int add_timed_work_in(uint32_t first_ms, uint32_t interval, timed_work work, void *param,
                      timer_pace pace);
// Removes a timer; false when no such timer waits (one that ended itself, 0, or removed before).
// A timer may remove itself or any other from inside its work: a removed timer does not run
// again, not even in the pass under way.
bool remove_timed_work(int id);
// The timer's schedule starts again from now: due at the next pass.
void restart_timed_work(int id);
// The timer runs at the next pass even when its time has not come, at its own due time: its
// schedule goes on from there.
void hurry_timed_work(int id);
// Runs once each timer whose time has come by now, earliest due first; timers due together run
// in the order they were added. A timer added by work in this pass waits for a later one.
void run_due_work(uint32_t now);
// Inside a timer's work: the time it runs at, its due time (now, for a steady timer run a whole
// interval late, which starts its schedule again from now). The game tick's play clock.
uint32_t running_work_due();
// The earliest due time of the waiting timers (a hurried one counts as due at once); false when
// none waits.
bool next_work_due(uint32_t now, uint32_t &due);
// Every timer removed (shut-down, tests).
void clear_timed_work();

// The clock the scheduler reads for now (when adding a timer, restarting one, and the frame's
// pass): the game clock, or an injected one (tests; the timed play-back, which never waits).
// Null gives the game clock back.
void set_schedule_clock(uint32_t (*now)());
uint32_t schedule_clock_ms();
