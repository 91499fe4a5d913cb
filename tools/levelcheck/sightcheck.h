// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The level checker's judgement of distinctness and sight: how alike two levels' shapes are,
// jumps that land out of sight in a pit or by an enemy, and items that a fall or a jump passes
// through without picking up; with the hero's movement state that all the checker's searches
// step through the game's tick.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "level/level.h"

// The play state this thread's searches step: each search thread of the checker has its own,
// so levels are searched side by side.
extern thread_local play_state checked;

// Everything the movement rules read and write between two ticks; the hero's picture and
// facing and the walking animation do not steer movement. The checker's searches over the
// hero's moves all step this state through the game's own tick.
struct move_state {
    int32_t offset;
    int32_t cell;
    int32_t jump;
    int32_t jump_ok;
};

// Tells states apart (a hash key; equal states, equal keys).
uint64_t move_key(const move_state &s);
// Into the game's hero, standing in his first picture facing right, no animation running.
void put_move_state(const move_state &s);
move_state take_move_state();
// The hero's top-left body cell in the level.
int64_t abs_cell(const move_state &s);
// The held inputs a player can give in one tick that move the hero (shooting does not), still
// first.
constexpr int move_input_count = 6;
extern const play_input move_inputs[move_input_count];

// The shape of a level column by column up to its exit: the row of the floor, the top of the
// solid run that reaches the bottom row. The floor is what the hero walks and jumps along; two
// levels whose floors run alike play alike, whatever hangs above them.
struct column_profile {
    int floor;
    bool operator==(const column_profile &o) const {
        return floor == o.floor;
    }
};

// Reads the level loaded as `level`.
std::vector<column_profile> level_profile(const level_rec *record);

// The share of columns (0 to 1, of the longer level) whose floor is at the row of the other
// level's column, after the shift of one against the other (up to 24 columns) that matches most.
double profile_similarity(const std::vector<column_profile> &a,
                          const std::vector<column_profile> &b);

// Levels more alike than this are warned about. Two mostly flat levels with pens, such as an old
// Meadow Road and Brannock Mine Mouth that played as one level drawn twice, match 45%.
constexpr double similarity_limit = 0.4;

// The hero's moves through the level loaded as `level`, stripped of enemies and items, from its
// start; each warning is one line of text. A blind jump: with Right held from take-off to
// landing, from a place where a wall or the end of the ground lies within four columns ahead,
// the landing is beyond the right edge of the view at take-off, in a pit or by an enemy. Enemy
// walks are the cells each enemy's top-left held when it had settled, alone by the game's rules.
std::vector<std::string> blind_jumps(const level_rec *record,
                                     const std::vector<std::set<int64_t>> &enemy_walks);
std::vector<std::string> missed_items(const level_rec *record,
                                      const std::vector<level_item> &items);
