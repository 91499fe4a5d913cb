// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Scores kept: the last game's final score, shown on the start menu until the next game starts,
// and the best score of each level set, kept in $XDG_DATA_HOME/zarnok/scores.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "level/level.h"

struct score_table {
    std::array<int, level_set_count> best; // 0 until a game of that set has ended
};

// The last game's final score, -1 before the first game of this run ends or while a game is on.
extern int last_game_score;
extern score_table best_scores;

// The file's text as a table; each line it cannot use adds one warning ("FILE:LINE: reason").
score_table parse_scores(const std::string &text, const std::string &file,
                         std::vector<std::string> &warnings);
std::string format_scores(const score_table &t);
// What a save writes: the better of each set's best in mine and in a score file's text as it
// is now (another game may have saved since this one read it). Any text serves: the file here,
// the browser's storage in the page. Lines it cannot use count as 0.
score_table merge_scores(const score_table &mine, const std::string &stored_text);
// $XDG_DATA_HOME/zarnok/scores, or ~/.local/share/... ; "" without either.
std::string scores_path();
// Start-up: the table from the file (missing: zeros; warnings to standard error).
void load_scores();
// A level set chosen: the last score leaves the menu, and the game's final score will count.
void begin_game();
// The game ended (game over, abandoned, or left for the menu) with final_score: shown as the
// last score, and kept as the set's best when higher (level sets only, not --run). The file is
// read again under its lock and merged, so the bests shown are what it holds after the save.
void end_game(int final_score);
// The level-set names the file uses and the menu shows.
const char *level_set_title(int set);
const char *level_set_key(int set);
