// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The level checker's search with the enemies and shots in play: the game's own tick and play
// step run in the order demo play-back repeats them, and the route found is written as a demo.
#pragma once

#include <string>

#include "level/level.h"

struct play_search_result {
    bool finished; // the exit was reached without losing a life
    int ticks;     // of the route found
    int score;     // after its last tick, as play-back reports it
    int lives;
    int furthest_column; // when not finished: the furthest column any searched state reached
};

// Searches a route through the level at level_file (a path the checker can open) by one build's
// rules row, on this thread's play state (sightcheck.h), and writes it as a demo to demo_file
// (when not null), naming the level by its path inside the resource directory resources. The
// hit tests read the sizes of that directory's pictures, noted before (note_picture_sizes). False
// with a message on the job's standard error when the level cannot be read or the demo cannot be
// written; a level the search cannot finish is not an error here but a result. Searches on
// other threads may run at the same time.
bool search_play_route(const char *level_file, const char *resources, const play_rules &rules,
                       const char *demo_file, play_search_result &result);

// The report of one level's searches, r by the standard build's rules (its route written as the
// demo, whose ticks, score and lives go into DEMO.txt too for the tests that play it) and js by
// the joystick build's: each route, or that the level cannot be finished without losing a life.
// True only when both finish and DEMO.txt was written.
bool report_level_demo(const char *level_file, const char *resources, const char *demo_file,
                       const play_search_result &r, const play_search_result &js);
