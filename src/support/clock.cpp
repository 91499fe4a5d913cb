// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The game clock, the play clock and the scheduler of timed work (support/clock.h).
#include "support/clock.h"

#include <SDL.h>

#include <algorithm>
#include <array>

namespace {

// Milliseconds the clock stood suspended, taken off SDL's; while suspended, SDL's time then.
uint32_t suspended_total = 0;
bool suspended = false;
uint32_t suspended_at = 0;

uint32_t play_clock = 0;
bool play_clock_set = false; // false: the play clock follows the game clock
tick_pace pace{};

struct timer_slot {
    int id; // 0: a free slot
    uint32_t due;
    uint32_t interval;
    timed_work work;
    void *param;
    timer_pace pace;
    bool hurried;
    uint64_t order; // when it was added
};

// The game holds at most four at once: the tick, the two menu polls and the logo wait.
constexpr size_t timer_slots = 16;
std::array<timer_slot, timer_slots> timers{};
int last_id = 0;
uint64_t added = 0;
uint32_t running_due = 0;
uint32_t (*schedule_clock)() = nullptr;

bool before(uint32_t a, uint32_t b) {
    return static_cast<int32_t>(a - b) < 0;
}

timer_slot *find(int id) {
    if (id == 0) {
        return nullptr;
    }
    for (timer_slot &t : timers) {
        if (t.id == id) {
            return &t;
        }
    }
    return nullptr;
}

bool is_due(const timer_slot &t, uint32_t now) {
    return t.id != 0 && (t.hurried || !before(now, t.due));
}

} // namespace

uint32_t game_clock_ms() {
    return (suspended ? suspended_at : SDL_GetTicks()) - suspended_total;
}

void suspend_play_clock() {
    if (suspended) {
        return;
    }
    suspended_at = SDL_GetTicks();
    suspended = true;
}

void resume_play_clock() {
    if (!suspended) {
        return;
    }
    suspended_total += SDL_GetTicks() - suspended_at;
    suspended = false;
}

bool play_clock_suspended() {
    return suspended;
}

uint32_t play_clock_ms() {
    return play_clock_set ? play_clock : game_clock_ms();
}

void set_play_clock(uint32_t ms) {
    play_clock = ms;
    play_clock_set = true;
}

void follow_game_clock() {
    play_clock_set = false;
}

const tick_pace &current_tick_pace() {
    return pace;
}

void enter_play() {
    pace = tick_pace{};
}

void note_play_tick(uint32_t clock) {
    pace = tick_pace{true, clock, 0};
}

void note_play_frame() {
    ++pace.frames;
}

void set_schedule_clock(uint32_t (*now)()) {
    schedule_clock = now;
}

uint32_t schedule_clock_ms() {
    return schedule_clock ? schedule_clock() : game_clock_ms();
}

int add_timed_work_in(uint32_t first_ms, uint32_t interval, timed_work work, void *param,
                      timer_pace pace) {
    for (timer_slot &t : timers) {
        if (t.id != 0) {
            continue;
        }
        last_id = last_id == INT32_MAX ? 1 : last_id + 1;
        while (find(last_id)) {
            last_id = last_id == INT32_MAX ? 1 : last_id + 1;
        }
        t = timer_slot{last_id, schedule_clock_ms() + first_ms, interval, work, param, pace, false,
                       added++};
        return t.id;
    }
    // More timers than the game ever holds: a fault of the caller, not of the player.
    SDL_Log("Warning: no free timer slot");
    return 0;
}

int add_timed_work(uint32_t interval, timed_work work, void *param, timer_pace pace) {
    return add_timed_work_in(interval, interval, work, param, pace);
}

bool remove_timed_work(int id) {
    timer_slot *t = find(id);
    if (!t) {
        return false;
    }
    t->id = 0;
    return true;
}

void restart_timed_work(int id) {
    if (timer_slot *t = find(id)) {
        t->due = schedule_clock_ms();
        t->hurried = false;
    }
}

void hurry_timed_work(int id) {
    if (timer_slot *t = find(id)) {
        t->hurried = true;
    }
}

void run_due_work(uint32_t now) {
    // The due timers of this pass, in their order, taken before any runs: what their work adds
    // waits for a later pass, and what it removes is skipped.
    std::array<int, timer_slots> ids{};
    size_t count = 0;
    for (const timer_slot &t : timers) {
        if (is_due(t, now)) {
            ids[count++] = t.id;
        }
    }
    std::sort(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(count), [](int a, int b) {
        const timer_slot &x = *find(a);
        const timer_slot &y = *find(b);
        if (x.due != y.due) {
            return before(x.due, y.due);
        }
        return x.order < y.order;
    });
    for (size_t i = 0; i < count; ++i) {
        timer_slot *t = find(ids[i]);
        if (!t) {
            continue; // removed by the work of one that ran before it
        }
        const int id = t->id;
        const bool whole_interval_late =
            !t->hurried && t->interval > 0 &&
            static_cast<int32_t>(now - t->due) >= static_cast<int32_t>(t->interval);
        const uint32_t due = t->pace == timer_pace::steady && whole_interval_late ? now : t->due;
        t->hurried = false;
        running_due = due;
        const uint32_t next = t->work(t->interval, t->param);
        // The work may have removed this timer, or removed it and added another in its slot.
        t = find(id);
        if (!t) {
            continue;
        }
        if (next == 0) {
            t->id = 0;
            continue;
        }
        t->interval = next;
        t->due = (t->pace == timer_pace::steady ? due : now) + next;
    }
}

uint32_t running_work_due() {
    return running_due;
}

bool next_work_due(uint32_t now, uint32_t &due) {
    bool any = false;
    for (const timer_slot &t : timers) {
        if (t.id == 0) {
            continue;
        }
        const uint32_t at = t.hurried ? now : t.due;
        if (!any || before(at, due)) {
            due = at;
            any = true;
        }
    }
    return any;
}

void clear_timed_work() {
    for (timer_slot &t : timers) {
        t.id = 0;
    }
}
