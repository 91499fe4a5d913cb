// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The program's side of the play core: the tick as the timer runs it, what the core's events
// ask for, and the sizes of the pictures it reads.
#include "core/game.h"
#include "screens/sounds.h"

#include <cstdio>

#include "core/run.h"
#include "level/level.h"
#include "render/render.h"
#include "screens/best_runs.h"
#include "screens/ghost.h"
#include "screens/interface.h"
#include "screens/trace.h"

void run_game_tick(const play_input &input) {
    trace_tick(input);
    if (cur_scr != scr_game) {
        return;
    }
    game_tick(player, input);
    if (player.level) {
        count_run_tick();
        step_ghost(); // the best run at the same tick, on a state of its own
    }
    act_on_play_events();
}

void use_live_play_tick() {
    set_play_tick(proccess_game, nullptr);
}

Uint32 proccess_game(Uint32 interval, void *) {
    // Off play the timer runs on and changes nothing (the pause screen, the next level's intro).
    if (cur_scr != scr_game || !player.level) {
        return interval;
    }
    keep_tick(read_play_input(), running_work_due());
    return interval;
}
