// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Level checker: searches every way the hero can move through a level, using the game's own tick,
// and judges whether the level is fair.
//
// usage: levelcheck [-j N] [--route] [--table] [--rise-left-only] LEVEL.zlv...
//        levelcheck [-j N] [--resources DIR] --write-demo FILE LEVEL.zlv: also the search with
//        the enemies in play by each build's rules, the standard build's route written as a
//        demo (playsearch.cpp).
// -j N: the levels' checks and the searches run on N threads (default: the cores available),
// each on a play state of its own; the output is the same for every N (jobs.h).
// For each level it prints the shortest route to an exit in ticks, or where the hero gets stuck
// (the furthest column it can reach), and any trap: a place the hero can get into but from
// which no exit can be reached any more. Then the fairness checks, as errors and warnings:
//   error: an enemy or item whose body overlaps solid cells where it starts;
//   error: an enemy in the first view too close to the start to react to;
//   error: a reachable place where the hero's body overlaps solid cells (rising into a wall);
//   error: an enemy that walks into solid cells or reaches the start's columns on its own;
//   error: by the joystick build's rules (a step left also needs the top cell beyond), a level
//   that cannot be finished, a trap, a rise into a wall or an enemy's walk as above that the
//   standard rules do not show;
//   warning: an enemy that only stands where no shot reaches it, a pit that collects more than
//   one enemy, items closer together than an item's effect lasts, an enemy or a deep drop
//   soon after an item.
// A summary line gives the route in seconds, its jumps, the tightest jump (rows of margin) and
// the enemies on the route; --table prints all levels as one Markdown table.
//
// What it sees: the hero's search leaves enemies and items out and asks only what the level's
// shape allows; enemies are then run alone by the game's rules with the hero standing at the
// start, which is where every death puts him back. It cannot see an enemy's charge at a hero
// elsewhere on the route, a shot's timing, or a route that only works while dodging enemies.
// Exit status 1 when any level fails or has an error.
#include "bmpsize.h"
#include "jobs.h"
#include "level/level.h"
#include "playsearch.h"
#include "sightcheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

constexpr int level_columns = (level_cells + cells_per_column - 1) / cells_per_column;
constexpr int body_columns = 2;
// An enemy walks one column per tick towards a hero who has just been put at the start. Sixteen
// columns give 1.2 s: time to see it, stop, turn and fire (the shot closes the gap at three
// columns a tick) for a player who has only just seen the level appear.
constexpr int react_columns = 16;
// Enemies run alone for five minutes of play: long enough for every walk to settle into its
// back-and-forth, and the last stretch of it is where the hero meets them.
constexpr int enemy_ticks = 4000;
constexpr int settled_ticks = 400;
// An item's effect lasts 8 s; at one column per 75 ms tick that is 107 columns of walking.
constexpr int effect_columns = (8000 + tick_ms - 1) / tick_ms;
// "Soon after an item": three seconds' walk.
constexpr int after_item_columns = 3000 / tick_ms;
constexpr int deep_drop_rows = 4; // a drop the hero's whole body fits into
constexpr int jump_rows = 8;      // a jump rises eight rows
// A shot is drawn and hits only inside the view, about 28 columns ahead of the hero.
constexpr int shot_reach_columns = 28;

struct search_node {
    move_state state;
    int parent; // index of the node one tick earlier; -1 at the start
    int input;  // index into the input table of the tick that led here
    int depth;  // ticks from the start
    int jumps;  // fewest jumps over routes of this depth
};

struct check_result {
    bool finished;
    int ticks;
    int furthest_column;
    std::vector<move_state> route_states; // start to exit
    std::string route;
    int traps;              // reachable states from which no exit can be reached
    move_state trap;        // the trap state nearest the start, when there is one
    std::string trap_route; // how the hero gets into it
    int overlaps;           // reachable states with the body in solid cells
    move_state overlap;
    std::string overlap_route;
    std::vector<char> standing; // level_columns x cells_per_column: the hero can stand and fire
};

// What an enemy does alone by the game's rules.
struct enemy_walk {
    int64_t start;
    int64_t last;
    std::set<int64_t> settled; // every cell its top-left held in the last settled_ticks
    int sank_tick = -1;        // first tick with its body in solid cells
    int64_t sank_cell = 0;
    int sank_cells = 0;
    int start_tick = -1; // first tick in the start's columns
};

// What the report's table shows for one level.
struct level_facts {
    std::string path;
    std::string title;
    bool finished = false;
    int ticks = 0;
    int jumps = 0;
    int tightest = jump_rows;
    int enemies = 0;
    int enemies_on_route = 0;
    int items = 0;
    int exit_column = -1;
    int errors = 0;
    int warnings = 0;
    std::vector<column_profile> profile;
    double similarity = 0; // to the most alike of the other levels checked with it
    std::string most_like;
};

static const char *const input_names[move_input_count] = {"-", "R", "L", "J", "RJ", "LJ"};

// --rise-left-only: the rise as it was before it also tested the body's right column, so that
// the fixtures can show the overlap check finding the places that rule let the hero into.
static bool rise_left_only = false;

static int column_of(int64_t a) {
    return static_cast<int>(a / cells_per_column);
}

static int row_of(int64_t a) {
    return static_cast<int>(a % cells_per_column);
}

static std::string place(int64_t a) {
    return "column " + std::to_string(column_of(a)) + ", row " + std::to_string(row_of(a));
}

// One tick of the game; with --rise-left-only a rise the right column refused is made anyway.
static void hero_tick(const play_input &input) {
    const bool jumping = checked.jump != 0 || (input.jump && checked.jump_ok == 1);
    const int row_before = row_of(hero_abs_cell(checked));
    game_tick(checked, input);
    if (!rise_left_only || !jumping) {
        return;
    }
    const int64_t a = hero_abs_cell(checked);
    if (row_of(a) == row_before && checked.hero.cell > 0 && !tile_solid_safe(checked, a - 1)) {
        --checked.hero.cell;
    }
}

// Solid cells inside a two-column body of `rows` rows whose top-left cell is a.
static int solid_in_body(int64_t a, int columns, int rows) {
    int count = 0;
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            count += tile_solid_safe(checked, a + c * cells_per_column + r) ? 1 : 0;
        }
    }
    return count;
}

// The map view's exit test: the hero's top-left body cell on an exit tile.
static bool on_exit(const move_state &s) {
    int64_t a = abs_cell(s);
    return a >= 0 && a < level_cells && tile_block_safe(checked, static_cast<int>(a)) == exit_tile;
}

static bool standing_still(const move_state &s) {
    const int64_t a = abs_cell(s);
    return s.jump == 0 && (tile_solid_safe(checked, a + 4) || tile_solid_safe(checked, a + 28));
}

// Leaves only the level's shape: no enemies, no items, no shots.
static void strip_level(level_rec *record) {
    for (int i = 0; i < max_enemies; ++i) {
        checked.evil[i].kind = -1;
        checked.lost_focus[i] = 0;
    }
    for (level_item &item : record->items) {
        item = level_item{0, 0};
    }
    init_particles(checked.emiter);
}

static std::vector<int> path_to(const std::vector<search_node> &nodes, int last) {
    std::vector<int> steps;
    for (int i = last; i >= 0; i = nodes[i].parent) {
        steps.push_back(i);
    }
    std::reverse(steps.begin(), steps.end());
    return steps;
}

// The inputs of the route to node last, runs of one input written as "Rx12"; with positions,
// each step also names the column and row the hero's top-left cell reaches.
static std::string route_text(const std::vector<search_node> &nodes, int last,
                              bool positions = false) {
    std::vector<int> steps = path_to(nodes, last);
    std::string text;
    for (size_t i = 1; i < steps.size(); ++i) {
        const search_node &node = nodes[steps[i]];
        int run = 1;
        while (!positions && i + 1 < steps.size() && nodes[steps[i + 1]].input == node.input) {
            ++i;
            ++run;
        }
        text += input_names[node.input];
        if (positions) {
            int64_t a = abs_cell(node.state);
            text += "(" + std::to_string(column_of(a)) + "," + std::to_string(row_of(a)) + ")";
        }
        text += run > 1 ? "x" + std::to_string(run) + " " : " ";
    }
    return text;
}

// Breadth-first search over every state the hero can reach, one tick per step; among routes of
// one length the one with the fewest jumps is kept. An exit ends the level, so exit states are
// not expanded.
static std::vector<search_node> explore(const move_state &start,
                                        std::vector<std::vector<int>> &next_of) {
    std::vector<search_node> nodes{{start, -1, 0, 0, 0}};
    std::unordered_map<uint64_t, int> seen{{move_key(start), 0}};
    next_of.assign(1, {});
    for (size_t here = 0; here < nodes.size(); ++here) {
        const move_state state = nodes[here].state;
        if (on_exit(state)) {
            continue;
        }
        for (int i = 0; i < move_input_count; ++i) {
            put_move_state(state);
            hero_tick(move_inputs[i]);
            move_state after = take_move_state();
            const int jumps = nodes[here].jumps + (state.jump == 0 && after.jump != 0 ? 1 : 0);
            const int depth = nodes[here].depth + 1;
            auto found = seen.emplace(move_key(after), static_cast<int>(nodes.size()));
            if (found.second) {
                nodes.push_back({after, static_cast<int>(here), i, depth, jumps});
                next_of.emplace_back();
            } else {
                search_node &known = nodes[found.first->second];
                if (known.depth == depth && jumps < known.jumps) {
                    known.parent = static_cast<int>(here);
                    known.input = i;
                    known.jumps = jumps;
                }
            }
            next_of[here].push_back(found.first->second);
        }
    }
    return nodes;
}

static void find_traps(const std::vector<search_node> &nodes,
                       const std::vector<std::vector<int>> &next_of, check_result &result) {
    // Backwards from the exits: every state that can still lead to one.
    std::vector<std::vector<int>> prev_of(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        for (int n : next_of[i]) {
            prev_of[n].push_back(static_cast<int>(i));
        }
    }
    std::vector<char> hopeful(nodes.size(), 0);
    std::vector<int> queue;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (on_exit(nodes[i].state)) {
            hopeful[i] = 1;
            queue.push_back(static_cast<int>(i));
        }
    }
    for (size_t q = 0; q < queue.size(); ++q) {
        for (int p : prev_of[queue[q]]) {
            if (!hopeful[p]) {
                hopeful[p] = 1;
                queue.push_back(p);
            }
        }
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (!hopeful[i]) {
            if (result.traps == 0) {
                result.trap = nodes[i].state;
                result.trap_route = route_text(nodes, static_cast<int>(i), true);
            }
            ++result.traps;
        }
    }
}

static check_result search(const move_state &start) {
    std::vector<std::vector<int>> next_of;
    std::vector<search_node> nodes = explore(start, next_of);
    check_result result{false, 0, 0, {}, {}, 0, start, {}, 0, start, {}, {}};
    result.standing.assign(static_cast<size_t>(level_columns) * cells_per_column, 0);

    // Nodes are in breadth-first order, so the first exit is the shortest route and the first
    // overlap the nearest one.
    for (size_t i = 0; i < nodes.size(); ++i) {
        const move_state &s = nodes[i].state;
        const int64_t a = abs_cell(s);
        result.furthest_column = std::max(result.furthest_column, column_of(a));
        if (!result.finished && on_exit(s)) {
            result.finished = true;
            for (int n : path_to(nodes, static_cast<int>(i))) {
                result.route_states.push_back(nodes[n].state);
            }
            result.ticks = nodes[i].depth;
            result.route = route_text(nodes, static_cast<int>(i));
        }
        if (solid_in_body(a, body_columns, body_rows) > 0) {
            if (result.overlaps == 0) {
                result.overlap = s;
                result.overlap_route = route_text(nodes, static_cast<int>(i), true);
            }
            ++result.overlaps;
        }
        if (standing_still(s) && a >= 0 && a < level_cells) {
            result.standing[static_cast<size_t>(a)] = 1;
        }
    }
    if (result.finished) {
        find_traps(nodes, next_of, result);
    }
    return result;
}

static int exit_column(const level_rec *record) {
    for (int cell = 0; cell < level_cells; ++cell) {
        if (record->cells[cell].tile == exit_tile) {
            return cell / cells_per_column;
        }
    }
    return -1;
}

// The first solid row at or below `row` in a column; cells_per_column when there is none.
static int ground_row(int column, int row) {
    for (int r = std::max(row, 0); r < cells_per_column; ++r) {
        if (tile_solid_safe(checked, static_cast<int64_t>(column) * cells_per_column + r)) {
            return r;
        }
    }
    return cells_per_column;
}

// Every enemy alone by the game's own tick, the hero standing at the start as after a death.
// The hero's drawn position stays empty, so no enemy can touch him and none is shot.
static std::vector<enemy_walk> walk_enemies(const level_rec *record) {
    fill_enemy_table(checked, record);
    std::vector<enemy_walk> walks;
    std::vector<int> slot_of;
    for (int i = 0; i < max_enemies; ++i) {
        if (checked.evil[i].kind != -1) {
            walks.push_back(
                enemy_walk{checked.evil[i].cell, checked.evil[i].cell, {}, -1, 0, 0, -1});
            slot_of.push_back(i);
        }
    }
    put_move_state(move_state{0, record->start_cell, 0, 0});
    checked.hero.x = 0;
    checked.hero.y = 0;
    const int start_column = column_of(record->start_cell);
    const play_input still{false, false, false, false};
    for (int tick = 1; tick <= enemy_ticks; ++tick) {
        game_tick(checked, still);
        for (size_t k = 0; k < walks.size(); ++k) {
            enemy_walk &walk = walks[k];
            const int64_t c = checked.evil[slot_of[k]].cell;
            walk.last = c;
            const int sunk = solid_in_body(c, body_columns, body_rows);
            if (sunk > 0 && walk.sank_tick < 0) {
                walk.sank_tick = tick;
                walk.sank_cell = c;
                walk.sank_cells = sunk;
            }
            const int distance = column_of(c) - start_column;
            if (distance >= -1 && distance <= 1 && walk.start_tick < 0) {
                walk.start_tick = tick;
            }
            if (tick > enemy_ticks - settled_ticks) {
                walk.settled.insert(c);
            }
        }
    }
    for (int i = 0; i < max_enemies; ++i) {
        checked.evil[i].kind = -1;
    }
    return walks;
}

// True when a shot fired by a hero standing somewhere he can reach flies into an enemy at e:
// shots leave one row below the hero's top row (a + 49 facing right, a - 23 facing left) and
// meet the enemy's picture from its top row down to one row below its feet.
static bool shot_reaches(const std::vector<char> &standing, int64_t e) {
    const int ec = column_of(e);
    const int er = row_of(e);
    auto can_stand = [&](int column, int row) {
        return column >= 0 && column < level_columns && row >= 0 &&
               standing[static_cast<size_t>(column) * cells_per_column + row] != 0;
    };
    for (int s = er; s <= er + body_rows && s < cells_per_column; ++s) {
        const int hero_row = s - 1;
        // From the left: the shot flies right from column hc + 2 over free cells.
        for (int x = ec; x >= std::max(0, ec - shot_reach_columns); --x) {
            if (tile_solid_safe(checked, static_cast<int64_t>(x) * cells_per_column + s)) {
                break;
            }
            if (can_stand(x - 2, hero_row)) {
                return true;
            }
        }
        // From the right: the shot flies left from column hc - 1.
        for (int x = ec + 1; x <= std::min(level_columns - 1, ec + 1 + shot_reach_columns); ++x) {
            if (tile_solid_safe(checked, static_cast<int64_t>(x) * cells_per_column + s)) {
                break;
            }
            if (can_stand(x + 1, hero_row)) {
                return true;
            }
        }
    }
    return false;
}

// Rows of margin of the jump taking off after route step `from`: how much higher the highest
// ground the body passes over could be before an eight-row jump no longer clears it. Sets `end`
// to the step where the hero stands again.
static int jump_margin(const std::vector<move_state> &route, size_t from, size_t &end) {
    const int floor_row = row_of(abs_cell(route[from])) + body_rows;
    int climb = 0;
    size_t i = from + 1;
    for (; i < route.size(); ++i) {
        const int64_t a = abs_cell(route[i]);
        const int bottom = row_of(a) + body_rows;
        for (int c = 0; c < body_columns; ++c) {
            climb = std::max(climb, floor_row - ground_row(column_of(a) + c, bottom));
        }
        if (i > from + 1 && standing_still(route[i])) {
            break;
        }
    }
    end = i;
    return std::max(0, jump_rows - climb);
}

struct reporter {
    level_facts &facts;
    void error(const std::string &text) {
        say("%s: error: %s\n", facts.path.c_str(), text.c_str());
        ++facts.errors;
    }
    void warning(const std::string &text) {
        say("%s: warning: %s\n", facts.path.c_str(), text.c_str());
        ++facts.warnings;
    }
};

static std::string seconds(int columns) {
    char text[32];
    snprintf(text, sizeof(text), "%.1f s", columns * tick_ms / 1000.0);
    return text;
}

static void check_placements(const level_rec *record, reporter &report) {
    const int start_column = column_of(record->start_cell);
    for (int i = 0; i < max_enemies; ++i) {
        const int64_t e = record->enemy_cells[i];
        if (e == 0) {
            continue;
        }
        const int sunk = solid_in_body(e, body_columns, body_rows);
        if (sunk > 0) {
            report.error("the enemy at " + place(e) + " starts with its body in " +
                         std::to_string(sunk) + " solid cells");
        }
        const int distance = column_of(e) - start_column;
        if (column_of(e) < view_columns && distance < react_columns && distance > -react_columns) {
            report.error("the enemy at " + place(e) + " starts in the first view " +
                         std::to_string(std::abs(distance)) + " columns from the start; at least " +
                         std::to_string(react_columns) + " give the player time to react");
        }
    }
    for (const level_item &item : record->items) {
        if (item.type != 0 && tile_solid_safe(checked, item.cell)) {
            report.error("the item at " + place(item.cell) + " lies in a solid cell");
        }
    }
}

static void check_enemies(const std::vector<enemy_walk> &walks, const check_result &result,
                          reporter &report) {
    for (const enemy_walk &walk : walks) {
        // One that starts in the ground is reported with the placements.
        if (walk.sank_tick >= 0 && solid_in_body(walk.start, body_columns, body_rows) == 0) {
            report.error("the enemy from " + place(walk.start) + " walks into solid ground: at " +
                         place(walk.sank_cell) + " after " + std::to_string(walk.sank_tick) +
                         " ticks its body is in " + std::to_string(walk.sank_cells) +
                         " solid cells");
        }
        if (walk.start_tick >= 0) {
            report.error("the enemy from " + place(walk.start) +
                         " reaches the start's columns on its own after " +
                         std::to_string(walk.start_tick) + " ticks (" + seconds(walk.start_tick) +
                         "): a respawn kill");
        }
        bool reachable = false;
        for (int64_t c : walk.settled) {
            reachable = reachable || shot_reaches(result.standing, c);
        }
        if (!reachable && !walk.settled.empty()) {
            const int64_t c = *walk.settled.begin();
            report.warning("the enemy from " + place(walk.start) + " ends up walking at " +
                           place(c) + " to column " +
                           std::to_string(column_of(*walk.settled.rbegin())) +
                           ", where no shot from a place the hero can stand reaches it");
        }
    }
    // Pits: enemies that fell and share the stretch where they end up.
    std::vector<char> counted(walks.size(), 0);
    for (size_t i = 0; i < walks.size(); ++i) {
        if (counted[i] || row_of(walks[i].last) <= row_of(walks[i].start) + 1) {
            continue;
        }
        const int row = row_of(walks[i].last);
        const int first = column_of(*walks[i].settled.begin());
        const int last = column_of(*walks[i].settled.rbegin());
        int together = 0;
        for (size_t k = 0; k < walks.size(); ++k) {
            const int kf = column_of(*walks[k].settled.begin());
            const int kl = column_of(*walks[k].settled.rbegin());
            if (row_of(walks[k].last) == row && kf <= last + 1 && kl >= first - 1) {
                ++together;
                counted[k] = 1;
            }
        }
        if (together > 1) {
            report.warning("the pit at columns " + std::to_string(first) + " to " +
                           std::to_string(last + 1) + ", row " + std::to_string(row) +
                           " collects " + std::to_string(together) + " enemies");
        }
    }
}

static void check_items(const std::vector<level_item> &items, const std::vector<enemy_walk> &walks,
                        reporter &report) {
    std::vector<int64_t> cells;
    for (const level_item &item : items) {
        if (item.type != 0) {
            cells.push_back(item.cell);
        }
    }
    std::sort(cells.begin(), cells.end());
    for (size_t i = 0; i + 1 < cells.size(); ++i) {
        const int gap = column_of(cells[i + 1]) - column_of(cells[i]);
        if (gap < effect_columns) {
            report.warning("the items at " + place(cells[i]) + " and " + place(cells[i + 1]) +
                           " are " + std::to_string(gap) + " columns apart (" + seconds(gap) +
                           " at walking pace); an effect lasts 8 s (" +
                           std::to_string(effect_columns) + " columns)");
        }
    }
    for (int64_t cell : cells) {
        const int ic = column_of(cell);
        const int floor = ground_row(ic, row_of(cell));
        for (const enemy_walk &walk : walks) {
            int nearest = -1;
            for (int64_t c : walk.settled) {
                const int d = column_of(c) - ic;
                if (d > 0 && d <= after_item_columns && (nearest < 0 || d < nearest)) {
                    nearest = d;
                }
            }
            if (nearest > 0) {
                report.warning("the enemy from " + place(walk.start) + " walks " +
                               std::to_string(nearest) + " columns (" + seconds(nearest) +
                               ") after the item at " + place(cell));
            }
        }
        for (int d = 1; d <= after_item_columns && ic + d < level_columns; ++d) {
            const int drop = ground_row(ic + d, floor - body_rows) - floor;
            if (drop >= deep_drop_rows) {
                report.warning("a drop of " + std::to_string(drop) + " rows lies " +
                               std::to_string(d) + " columns (" + seconds(d) +
                               ") after the item at " + place(cell));
                break;
            }
        }
    }
}

// Jumps, the tightest jump and the enemies met along the shortest route.
static void route_figures(const check_result &result, const std::vector<enemy_walk> &walks,
                          level_facts &facts) {
    const std::vector<move_state> &route = result.route_states;
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        if (route[i].jump == 0 && route[i + 1].jump != 0) {
            ++facts.jumps;
            size_t end = i;
            facts.tightest = std::min(facts.tightest, jump_margin(route, i, end));
            i = end - 1;
        }
    }
    for (const enemy_walk &walk : walks) {
        bool met = false;
        for (size_t i = 0; i < route.size() && !met; ++i) {
            const int64_t a = abs_cell(route[i]);
            for (int64_t c : walk.settled) {
                if (std::abs(column_of(c) - column_of(a)) <= 1 &&
                    std::abs(row_of(c) - row_of(a)) <= 1) {
                    met = true;
                    break;
                }
            }
        }
        facts.enemies_on_route += met ? 1 : 0;
    }
}

static void report_route(const check_result &result, bool show_route, reporter &report) {
    level_facts &facts = report.facts;
    const char *path = facts.path.c_str();
    if (!result.finished) {
        if (facts.exit_column < 0) {
            say("%s: stuck: the level has no exit; furthest column reached %d\n", path,
                result.furthest_column);
        } else {
            say("%s: stuck: furthest column reached %d, the exit is at column %d\n", path,
                result.furthest_column, facts.exit_column);
        }
        return;
    }
    say("%s: finished in %d ticks (%.1f s)\n", path, result.ticks, result.ticks * tick_ms / 1000.0);
    if (show_route) {
        say("  route: %s\n", result.route.c_str());
    }
    if (result.traps > 0) {
        int64_t a = abs_cell(result.trap);
        say("%s: trapped: the hero can get into column %d, row %d and never reach the "
            "exit from there (%d such states)\n",
            path, column_of(a), row_of(a), result.traps);
        if (show_route) {
            say("  route into it: %s\n", result.trap_route.c_str());
        }
    }
}

// Sight: jumps landing out of view in a pit or by an enemy, items passed through (sightcheck).
static void check_sight(const level_rec *record, const std::vector<level_item> &items,
                        const std::vector<enemy_walk> &walks, reporter &report) {
    std::vector<std::set<int64_t>> settled;
    for (const enemy_walk &walk : walks) {
        settled.push_back(walk.settled);
    }
    for (const std::string &text : blind_jumps(record, settled)) {
        report.warning(text + ": a blind jump");
    }
    for (const std::string &text : missed_items(record, items)) {
        report.warning(text);
    }
    report.facts.profile = level_profile(record);
}

// Every level against every other: the most alike of them, warned about above the limit.
static void compare_levels(std::vector<level_facts> &all) {
    for (level_facts &f : all) {
        for (const level_facts &other : all) {
            if (&other == &f) {
                continue;
            }
            const double alike = profile_similarity(f.profile, other.profile);
            if (alike >= f.similarity) {
                f.similarity = alike;
                f.most_like = other.path;
            }
        }
        if (f.similarity > similarity_limit) {
            reporter report{f};
            report.warning("its floor matches " + std::to_string(lround(100 * f.similarity)) +
                           "% of the columns of " + f.most_like + " (the limit is " +
                           std::to_string(lround(100 * similarity_limit)) + "%)");
        }
    }
}

// The hero's search and the enemies' walks again by the joystick build's rules, whose step left
// also needs the top cell beyond the column stepped into, for hero and enemies alike: a level
// must be finishable and fair in both programs. What the standard rules already showed is not
// reported twice.
static void check_joystick_rules(const level_rec *record, const move_state &start,
                                 const check_result &standard,
                                 const std::vector<enemy_walk> &standard_walks, reporter &report) {
    checked.rules = joystick_play_rules;
    const check_result result = search(start);
    const std::vector<enemy_walk> walks = walk_enemies(record);
    checked.rules = standard_play_rules;
    const std::string by = "by the joystick build's rules ";
    if (standard.finished && !result.finished) {
        report.error(by + "the hero cannot reach the exit: furthest column reached " +
                     std::to_string(result.furthest_column));
    } else if (standard.finished && standard.traps == 0 && result.traps > 0) {
        report.error(by + "the hero can get into " + place(abs_cell(result.trap)) +
                     " and never reach the exit from there (" + std::to_string(result.traps) +
                     " such states)");
    }
    if (standard.overlaps == 0 && result.overlaps > 0) {
        report.error(by + "the hero's body gets into solid cells at " +
                     place(abs_cell(result.overlap)));
    }
    for (size_t k = 0; k < walks.size() && k < standard_walks.size(); ++k) {
        const enemy_walk &walk = walks[k];
        if (standard_walks[k].sank_tick < 0 && walk.sank_tick >= 0 &&
            solid_in_body(walk.start, body_columns, body_rows) == 0) {
            report.error(by + "the enemy from " + place(walk.start) +
                         " walks into solid ground at " + place(walk.sank_cell) + " after " +
                         std::to_string(walk.sank_tick) + " ticks");
        }
        if (standard_walks[k].start_tick < 0 && walk.start_tick >= 0) {
            report.error(by + "the enemy from " + place(walk.start) +
                         " reaches the start's columns on its own after " +
                         std::to_string(walk.start_tick) + " ticks: a respawn kill");
        }
    }
}

static bool check_level(const char *path, bool show_route, level_facts &facts) {
    facts.path = path;
    level_rec *record = load_level(checked, path);
    if (!record) {
        say("%s: cannot be read\n", path);
        return false;
    }
    checked.level = record;
    facts.title = record->title;
    facts.exit_column = exit_column(record);
    std::vector<level_item> items(std::begin(record->items), std::end(record->items));
    for (const level_item &item : items) {
        facts.items += item.type != 0 ? 1 : 0;
    }
    for (int32_t e : record->enemy_cells) {
        facts.enemies += e != 0 ? 1 : 0;
    }
    reporter report{facts};
    check_placements(record, report);

    strip_level(record);
    move_state start{0, record->start_cell, 0, 0};
    check_result result = search(start);
    report_route(result, show_route, report);
    if (result.overlaps > 0) {
        report.error("the hero's body gets into solid cells at " + place(abs_cell(result.overlap)) +
                     " (" + std::to_string(result.overlaps) +
                     " such states): he can rise into a wall and hang there");
        if (show_route) {
            say("  route into it: %s\n", result.overlap_route.c_str());
        }
    }
    std::vector<enemy_walk> walks = walk_enemies(record);
    check_enemies(walks, result, report);
    check_items(items, walks, report);
    check_sight(record, items, walks, report);
    check_joystick_rules(record, start, result, walks, report);
    facts.finished = result.finished;
    facts.ticks = result.ticks;
    if (result.finished) {
        route_figures(result, walks, facts);
        say("%s: route %.1f s, %d jumps, tightest jump %d rows of margin, %d of %d enemies "
            "on the route, %d items, exit at column %d\n",
            path, result.ticks * tick_ms / 1000.0, facts.jumps, facts.tightest,
            facts.enemies_on_route, facts.enemies, facts.items, facts.exit_column);
    }
    checked.level = nullptr;
    release_level(record);
    return result.finished && result.traps == 0 && facts.errors == 0;
}

static void print_table(const std::vector<level_facts> &all) {
    say("\n| Level | Title | Route | Jumps | Tightest jump | Enemies on route | Items | "
        "Exit column | Similarity (limit %ld%%) | Errors | Warnings |\n",
        lround(100 * similarity_limit));
    say("|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const level_facts &f : all) {
        say("| %s | %s | %.1f s | %d | %d rows | %d of %d | %d | %d | %ld%% | %d | %d |\n",
            f.path.c_str(), f.title.c_str(), f.ticks * tick_ms / 1000.0, f.jumps, f.tightest,
            f.enemies_on_route, f.enemies, f.items, f.exit_column, lround(100 * f.similarity),
            f.errors, f.warnings);
    }
}

// The number of threads of -j N or -jN; 0 when arg is not one.
static int job_threads_arg(const char *arg, const char *next, bool &took_next) {
    took_next = false;
    if (strncmp(arg, "-j", 2) != 0) {
        return 0;
    }
    const char *n = arg[2] ? arg + 2 : next;
    took_next = !arg[2];
    if (!n) {
        return -1;
    }
    char *end = nullptr;
    const long v = strtol(n, &end, 10);
    return end != n && *end == '\0' && v >= 1 && v <= 1024 ? static_cast<int>(v) : -1;
}

int main(int argc, char **argv) {
    bool show_route = false;
    bool table = false;
    std::vector<std::string> paths;
    bool all_fine = true;
    const char *demo_file = nullptr;
    const char *resources = ".";
    int threads = default_job_threads();
    for (int i = 1; i < argc; ++i) {
        bool took_next = false;
        const int j = job_threads_arg(argv[i], i + 1 < argc ? argv[i + 1] : nullptr, took_next);
        if (j < 0) {
            fprintf(stderr, "levelcheck: -j needs a number of threads from 1 to 1024\n");
            return 2;
        }
        if (j > 0) {
            threads = j;
            i += took_next ? 1 : 0;
            continue;
        }
        if (i + 1 < argc && strcmp(argv[i], "--write-demo") == 0) {
            demo_file = argv[++i];
            continue;
        }
        if (i + 1 < argc && strcmp(argv[i], "--resources") == 0) {
            resources = argv[++i];
            continue;
        }
        if (strcmp(argv[i], "--route") == 0) {
            show_route = true;
            continue;
        }
        if (strcmp(argv[i], "--table") == 0) {
            table = true;
            continue;
        }
        if (strcmp(argv[i], "--rise-left-only") == 0) {
            rise_left_only = true;
            continue;
        }
        paths.emplace_back(argv[i]);
    }
    if (paths.empty() || (demo_file && paths.size() != 1)) {
        fprintf(stderr,
                "usage: levelcheck [-j N] [--route] [--table] [--rise-left-only] LEVEL.zlv...\n"
                "       levelcheck [-j N] [--resources DIR] --write-demo FILE LEVEL.zlv\n");
        return 2;
    }
    if (demo_file && !note_picture_sizes(resources)) {
        return 1;
    }
    // Each level's checks are one job; a demo's two searches, by each build's rules, two more.
    std::vector<level_facts> all(paths.size());
    play_search_result searched[2]{};
    const play_rules search_rules[2] = {standard_play_rules, joystick_play_rules};
    const size_t jobs = paths.size() + (demo_file ? 2 : 0);
    const std::vector<bool> fine = run_jobs(jobs, threads, [&](size_t i) {
        if (i < paths.size()) {
            return check_level(paths[i].c_str(), show_route, all[i]);
        }
        const size_t k = i - paths.size();
        return search_play_route(paths[0].c_str(), resources, search_rules[k],
                                 k == 0 ? demo_file : nullptr, searched[k]);
    });
    for (size_t i = 0; i < paths.size(); ++i) {
        all_fine = fine[i] && all_fine;
    }
    compare_levels(all);
    if (demo_file) {
        all_fine =
            fine[paths.size()] && fine[paths.size() + 1] &&
            report_level_demo(paths[0].c_str(), resources, demo_file, searched[0], searched[1]) &&
            all_fine;
    }
    if (table) {
        print_table(all);
    }
    return all_fine ? 0 : 1;
}
