// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The screen timers in the page: no timer thread, so the frame loop runs each timer when its
// time has come, with SDL_AddTimer's contract (the callback's result is the next interval, 0
// ends the timer; removing an id that has ended is harmless).
#include "core/web.h"

#include "screens/interface.h"

namespace {

struct screen_timer {
    SDL_TimerID id; // 0: a free slot
    Uint32 due;
    Uint32 interval;
    SDL_TimerCallback callback;
    void *param;
};

// The game holds at most three at once: the two menu polls and the logo delay.
constexpr int timer_slots = 8;
screen_timer timers[timer_slots];
SDL_TimerID last_id = 0;

} // namespace

SDL_TimerID add_screen_timer(Uint32 interval, SDL_TimerCallback callback, void *param) {
    for (screen_timer &t : timers) {
        if (t.id == 0) {
            last_id = last_id == INT32_MAX ? 1 : last_id + 1;
            t = screen_timer{last_id, SDL_GetTicks() + interval, interval, callback, param};
            return t.id;
        }
    }
    SDL_SetError("no free screen timer");
    return 0;
}

void remove_screen_timer(SDL_TimerID id) {
    for (screen_timer &t : timers) {
        if (id != 0 && t.id == id) {
            t.id = 0;
        }
    }
}

int screen_timers_waiting() {
    int n = 0;
    for (const screen_timer &t : timers) {
        n += t.id != 0;
    }
    return n;
}

void run_due_screen_timers(Uint32 now) {
    for (screen_timer &t : timers) {
        if (t.id == 0 || static_cast<Sint32>(now - t.due) < 0) {
            continue;
        }
        // The callback may remove this timer or add others; its slot is looked at again after.
        const SDL_TimerID id = t.id;
        const Uint32 next = t.callback(t.interval, t.param);
        if (t.id != id) {
            continue;
        }
        if (next == 0) {
            t.id = 0;
            continue;
        }
        t.interval = next;
        // Each run falls due an interval after the last fell due, so a poll keeps its rate at
        // the frame's granularity; a page held back (a hidden tab) does not run a timer several
        // times to catch up.
        t.due = static_cast<Sint32>(now - (t.due + next)) >= 0 ? now + next : t.due + next;
    }
}
