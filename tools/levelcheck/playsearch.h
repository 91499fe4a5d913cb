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
// rules row, with the sizes of the pictures of the resource directory resources, which the hit
// tests read, and writes it as a demo to demo_file (when not null), naming the level by its path
// inside resources. False with a message on standard error when the level or the pictures
// cannot be read or the demo cannot be written; a level the search cannot finish is not an
// error here but a result.
bool search_play_route(const char *level_file, const char *resources, const play_rules &rules,
                       const char *demo_file, play_search_result &result);

// The search for one level by each build's rules, with its report on standard output: the
// standard build's route written as the demo, with its ticks, score and lives also written into
// DEMO.txt for the tests that play it, and the joystick build's route, or that the level cannot
// be finished without losing a life. True only when both finish and the demo was written.
bool write_level_demo(const char *level_file, const char *resources, const char *demo_file);
