// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The kept run: every level played live is kept in memory as it is played, as the entries a
// demo holds (the same ones --record writes; --record writes what is kept). A run begins at the
// first tick of a level's play and ends when play leaves the level for anything but the pause
// screen (the exit, a game over, the menu, the end of the program).
//
// One tick at a time, in the frame loop (core/events.cpp, game_frame): the tick's timed work
// calls keep_tick, which begins a run when none is open, closes the entry of the tick before and
// runs the tick; each frame drawn in play adds itself to the tick's entry (keep_frame, with the
// state its drawing left); after the frame, keep_after_frame closes the entry when the frame left
// play and ends the run when play left the level.
//
// For the program: current_run() is the run of the level being played (or the last one, ended);
// the hook set by set_run_finished_hook is called once for every run that ends, with the run
// whole (its start state, every entry, its ending), before the next level's run begins.
#pragma once

#include <cstdint>
#include <vector>

#include "core/demo.h"
#include "core/game.h"
#include "level/demo_file.h"
#include "level/level.h"

struct kept_run {
    // The level, its checksum, rand()'s seed and the play state before the first tick.
    demo_header header;
    // One entry per tick, in order; the entry of the tick in progress is not in it yet.
    std::vector<demo_entry> entries;
    // Title, ticks, score and lives after the last tick, and the ending.
    playback_result result;
    bool begun;    // a level's play began
    bool finished; // play left the level
    // The level's file could not be read again for its checksum: the run plays on but cannot be
    // replayed (and --record refuses it).
    bool unreadable;
};

const kept_run &current_run();
using run_finished_hook = void (*)(const kept_run &run);
// Null: no hook.
void set_run_finished_hook(run_finished_hook hook);

// The pace of ticks and frames it keeps to: support/clock.h (current_tick_pace).

// The live tick's timed work (the game tick timer while playing and recording).
void keep_tick(const play_input &input, uint32_t clock);
// Before a frame: the tick hurried when its frames are up, the due work run, the frame's play
// clock set.
void before_frame();
// After a frame: what it drew in play kept (drawn_in_play: the screen was play when its drawing
// began), the tick's entry closed when the frame left play, the run ended when play left the
// level.
void keep_after_frame(bool drawn_in_play, const frame_note &note);
// The program ends: a run still open ends with it.
void end_kept_run();

// From now on every run of live play that finishes a set level is offered as its best
// (offer_run, screens/best_runs.h), with a line when it is kept.
void keep_finished_runs();

// --record FILE: the first run is written as it is kept (header at its first tick, each entry as
// it closes, the end when it ends); false when the target was refused.
void record_first_run();
