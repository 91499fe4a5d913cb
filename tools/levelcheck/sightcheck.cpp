// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Distinctness and sight (sightcheck.h): the floor profile of a level compared with
// another's, and two searches over the hero's moves with the game's own tick: the jumps that land
// where the player could not see at take-off, and the items a fall or jump carries the hero's
// body through without the pick-up test ever finding them.
#include "sightcheck.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <unordered_map>

thread_local play_state checked{};

namespace {

constexpr int level_columns = (level_cells + cells_per_column - 1) / cells_per_column;
constexpr int rows = cells_per_column;
// A drop the hero's whole body fits into: landing this much lower than the take-off is a pit.
constexpr int pit_rows = 4;
// An enemy walking this close to a landing (at one column a tick, under half a second away)
// leaves a player who has only just seen it no time to turn and fire.
constexpr int enemy_reach_columns = 6;
// Shifts tried when two levels are laid against each other: most of a view either way.
constexpr int max_shift = 24;
// A player walks over open ground and jumps at what stands in his way: a take-off is judged when
// a wall or the end of the ground lies within this many columns ahead of the body.
constexpr int jump_at_columns = 4;
// Columns past the exit that still belong to the level's shape (the exit tower).
constexpr int after_exit_columns = 4;

constexpr play_input right_held{false, true, false, false};
constexpr play_input right_jump{false, true, true, false};

move_state after(const move_state &s, const play_input &input) {
    put_move_state(s);
    game_tick(checked, input);
    return take_move_state();
}

int column_of(int64_t a) {
    return static_cast<int>(a / rows);
}

int row_of(int64_t a) {
    return static_cast<int>(a % rows);
}

std::string place(int64_t a) {
    return "column " + std::to_string(column_of(a)) + ", row " + std::to_string(row_of(a));
}

bool standing(const move_state &s) {
    const int64_t a = abs_cell(s);
    return s.jump == 0 && (tile_solid_safe(checked, a + body_rows) ||
                           tile_solid_safe(checked, a + rows + body_rows));
}

bool on_exit(const move_state &s) {
    const int64_t a = abs_cell(s);
    return a >= 0 && a < level_cells && tile_block_safe(checked, static_cast<int>(a)) == exit_tile;
}

// Every state the hero can reach from the level's start, breadth first; exits end the level.
std::vector<move_state> reachable(const level_rec *record) {
    const move_state start{0, record->start_cell, 0, 0};
    std::vector<move_state> states{start};
    std::unordered_map<uint64_t, int> seen{{move_key(start), 0}};
    for (size_t i = 0; i < states.size(); ++i) {
        if (on_exit(states[i])) {
            continue;
        }
        for (const play_input &input : move_inputs) {
            const move_state next = after(states[i], input);
            if (seen.emplace(move_key(next), static_cast<int>(states.size())).second) {
                states.push_back(next);
            }
        }
    }
    return states;
}

// The game's pick-up area around the hero's top-left cell a (items.cpp): the column left of the
// body from the top row up three rows, three cells above and below the left column's top, and
// the right column.
bool in_pickup_area(int64_t item, int64_t a) {
    const int dc = column_of(item) - column_of(a);
    const int dr = row_of(item) - row_of(a);
    return (dc == -1 && dr >= -3 && dr <= 0) || (dc == 0 && dr >= -3 && dr <= 3) ||
           (dc == 1 && dr >= 0 && dr <= 3);
}

bool in_body(int64_t item, int64_t a) {
    const int dc = column_of(item) - column_of(a);
    const int dr = row_of(item) - row_of(a);
    return dc >= 0 && dc <= 1 && dr >= 0 && dr < body_rows;
}

// Where the tick tests for items: after the sideways step, before the rise or fall.
int64_t tested_cell(const move_state &s, const play_input &input) {
    put_move_state(s);
    check_input(checked, input);
    return hero_abs_cell(checked);
}

// A wall in the body's rows, or no floor under its feet, just ahead of the hero standing at s.
bool obstacle_ahead(const move_state &s) {
    const int64_t a = abs_cell(s);
    for (int d = 1; d <= jump_at_columns; ++d) {
        const int64_t top = a + static_cast<int64_t>(1 + d) * rows;
        for (int r = 0; r < body_rows; ++r) {
            if (tile_solid_safe(checked, top + r)) {
                return true;
            }
        }
        if (!tile_solid_safe(checked, top + body_rows)) {
            return true;
        }
    }
    return false;
}

} // namespace

const play_input move_inputs[move_input_count] = {
    {false, false, false, false}, {false, true, false, false}, {true, false, false, false},
    {false, false, true, false},  {false, true, true, false},  {true, false, true, false},
};

uint64_t move_key(const move_state &s) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(s.offset)) << 32) ^
           (static_cast<uint64_t>(static_cast<uint32_t>(s.cell)) << 8) ^
           (static_cast<uint64_t>(s.jump & 0x7f) << 1) ^ static_cast<uint64_t>(s.jump_ok & 1);
}

void put_move_state(const move_state &s) {
    checked.offset = s.offset;
    checked.hero.cell = s.cell;
    checked.jump = s.jump;
    checked.jump_ok = s.jump_ok;
    checked.hero.frame = 0;
    checked.hero.facing = 1;
    checked.shoot_ani = 0;
    checked.hero_ani = 0;
}

move_state take_move_state() {
    return move_state{checked.offset, checked.hero.cell, checked.jump, checked.jump_ok};
}

int64_t abs_cell(const move_state &s) {
    return static_cast<int64_t>(s.offset) + s.cell;
}

std::vector<column_profile> level_profile(const level_rec *record) {
    int last = level_columns - 1;
    for (int cell = 0; cell < level_cells; ++cell) {
        if (record->cells[cell].tile == exit_tile) {
            last = std::min(level_columns - 1, cell / rows + after_exit_columns);
            break;
        }
    }
    std::vector<column_profile> profile;
    for (int c = 0; c <= last; ++c) {
        const int64_t top = static_cast<int64_t>(c) * rows;
        int floor = rows;
        while (floor > 0 && tile_solid_safe(checked, top + floor - 1)) {
            --floor;
        }
        profile.push_back(column_profile{floor});
    }
    return profile;
}

double profile_similarity(const std::vector<column_profile> &a,
                          const std::vector<column_profile> &b) {
    const int longer = static_cast<int>(std::max(a.size(), b.size()));
    if (longer == 0) {
        return 0;
    }
    int best = 0;
    for (int shift = -max_shift; shift <= max_shift; ++shift) {
        int alike = 0;
        for (int c = 0; c < static_cast<int>(a.size()); ++c) {
            const int d = c + shift;
            alike += d >= 0 && d < static_cast<int>(b.size()) && a[c] == b[d] ? 1 : 0;
        }
        best = std::max(best, alike);
    }
    return static_cast<double>(best) / longer;
}

std::vector<std::string> blind_jumps(const level_rec *record,
                                     const std::vector<std::set<int64_t>> &enemy_walks) {
    // Landings out of sight, each with the first take-off found for it.
    std::map<int64_t, std::string> found;
    for (const move_state &s : reachable(record)) {
        if (!standing(s) || on_exit(s) || !obstacle_ahead(s)) {
            continue;
        }
        // The longest jump forward: Right held from take-off until the hero stands again.
        move_state now = after(s, right_jump);
        if (now.jump == 0) {
            continue;
        }
        for (int tick = 0; tick < 4 * rows && !(standing(now) && now.jump == 0); ++tick) {
            now = after(now, right_held);
        }
        const int64_t from = abs_cell(s);
        const int64_t landing = abs_cell(now);
        const int view_right = s.offset / rows + view_columns - 1;
        if (column_of(landing) + 1 <= view_right || found.count(landing)) {
            continue;
        }
        std::string why;
        const int drop = row_of(landing) - row_of(from);
        if (drop >= pit_rows) {
            why = "a pit " + std::to_string(drop) + " rows below the take-off";
        }
        for (size_t k = 0; k < enemy_walks.size() && why.empty(); ++k) {
            for (int64_t e : enemy_walks[k]) {
                const int dc = column_of(e) - column_of(landing);
                if (dc >= -enemy_reach_columns - 1 && dc <= enemy_reach_columns + 1 &&
                    std::abs(row_of(e) - row_of(landing)) < body_rows) {
                    why = "within reach of the enemy walking at " + place(e);
                    break;
                }
            }
        }
        if (!why.empty()) {
            found[landing] = "a jump from " + place(from) + " lands out of sight at " +
                             place(landing) + " (the view ends at column " +
                             std::to_string(view_right) + "), " + why;
        }
    }
    std::vector<std::string> warnings;
    for (const auto &entry : found) {
        warnings.push_back(entry.second);
    }
    return warnings;
}

std::vector<std::string> missed_items(const level_rec *record,
                                      const std::vector<level_item> &items) {
    std::vector<std::string> warnings;
    for (const level_item &item : items) {
        if (item.type == 0) {
            continue;
        }
        // Every state the hero reaches without having picked this item up.
        const move_state start{0, record->start_cell, 0, 0};
        std::vector<move_state> states{start};
        std::unordered_map<uint64_t, int> seen{{move_key(start), 0}};
        bool missed = false;
        for (size_t i = 0; i < states.size() && !missed; ++i) {
            const move_state s = states[i];
            if (on_exit(s)) {
                continue;
            }
            const bool through = i > 0 && in_body(item.cell, abs_cell(s));
            for (const play_input &input : move_inputs) {
                if (in_pickup_area(item.cell, tested_cell(s, input))) {
                    continue;
                }
                if (through) {
                    warnings.push_back("the item at " + place(item.cell) +
                                       " is passed through without being picked up: the hero "
                                       "at " +
                                       place(abs_cell(s)) + " holds it in his body and moves on");
                    missed = true;
                    break;
                }
                const move_state next = after(s, input);
                if (seen.emplace(move_key(next), static_cast<int>(states.size())).second) {
                    states.push_back(next);
                }
            }
        }
    }
    return warnings;
}
