// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Best runs: the fastest finish of each set level, kept as a demo that proves itself, in
// $XDG_DATA_HOME/zarnok/runs/ (one file per program, set and level), the best time of each set
// played through in $XDG_DATA_HOME/zarnok/totals, and the times the level intro shows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "level/demo_file.h"
#include "level/level.h"

// This program, as a demo header names it.
demo_program this_demo_program();

struct best_run {
    uint32_t ticks; // 0: none kept
};

// The best total of each set by program: ticks of levels 1 to 8 in one game, 0 for none.
constexpr int demo_program_count = 2;
using totals_table = std::array<std::array<uint32_t, level_set_count>, demo_program_count>;

struct best_run_table {
    std::array<std::array<best_run, levels_per_set>, level_set_count> level; // this program's
    totals_table totals;                                                     // both programs'
};

extern best_run_table best_runs;

// $XDG_DATA_HOME/zarnok/runs (~/.local/share/... when unset); "" without either.
std::string runs_directory();
// The kept run of level number (1 to 8) of a set: "zarnok.brannock.level3.zdm".
std::string run_file_name(demo_program program, int set, int number);
// $XDG_DATA_HOME/zarnok/totals, beside the best scores.
std::string totals_path();
// The set and level number of a set level's path ("Brannock/level/level3.zlv": 1 and 3).
bool set_level_of_path(const std::string &path, int &set, int &number);

// The best totals file: one "PROGRAM.SET = TICKS" line each ("zarnok-js.brannock = 2280");
// each line it cannot use adds one warning ("FILE:LINE: reason") and counts as none.
totals_table parse_totals(const std::string &text, const std::string &file,
                          std::vector<std::string> &warnings);
std::string format_totals(const totals_table &t);

// Reads the kept runs of this program and the best totals. A kept file that is damaged, of
// another program or level, or recorded on another version of its level is named in one
// warning and renamed to NAME.bad.
void load_best_runs();

enum class keep_outcome : uint8_t { kept, not_faster, refused };

struct keep_report {
    keep_outcome outcome;
    std::string title;   // the level's
    uint32_t ticks;      // the run's
    uint32_t kept_ticks; // the best before it (0: none)
    std::string why;     // refused: what is wrong with the run, for the player
};

// A finished run offered as its level's best: checked by playing it again (by the rules of the
// program that recorded it, on the play state, which it leaves empty), then kept when it is of
// this program, a set level of this game and faster than the kept best (a tie keeps the older).
keep_report offer_run(const demo &d);

// The sizes the hit tests read into sprite_table, from the pictures start-up loads, without a
// window (a picture loads without SDL's video); false, each missing one reported, when one fails.
bool read_sprite_sizes();

// The run of level number just finished was kept as its best: the next intro says so.
void note_finish_kept(int number);
// "412 ticks (30.9 s)", as the kept runs' lines give a time.
std::string kept_ticks_text(uint32_t ticks);

// The command-line modes, before any window: --keep-run FILE and --runs. Each prints its lines
// and returns the exit status.
int keep_run_command(const char *file);
int list_runs_command();

// What the level intro shows: the level's kept best, the time just taken against the best, and
// at the end of a set its total against the best total. Empty strings when there is none.
struct intro_times {
    std::string best;     // "Best: 20.1 s"
    std::string last;     // "20.9 s, best 20.1 s, +0.8"
    std::string set_done; // "Set done in 171.0 s, best 165.2 s, +5.8"
};
intro_times current_intro_times();

// A game of the sets begins (level 1 comes next) or ends: the set's total counts from here.
void begin_set_total();
// The level being played was finished in ticks (its run): noted for the next intro and the
// set's total, the best total kept when the set is done in a better time.
void note_level_finished(uint32_t ticks);
// The ticks of the level being played so far: the game screen's only.
uint32_t level_run_ticks();
// A tick of play ran / a level's play begins from its start.
void count_run_tick();
void start_run_count();
