// Level checker: searches every way the hero can move through a level, using the game's own tick.
//
// usage: levelcheck [--route] LEVEL.zlv...
// For each level it prints the shortest route to an exit in ticks, or where the hero gets stuck
// (the furthest column it can reach), and any trap: a place the hero can get into but from
// which no exit can be reached any more. Enemies and items are left out: the search asks only
// whether the level's shape lets the hero through. Exit status 1 when any level fails.
#include "core/game.h"
#include "level/level.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

// Everything the movement rules read and write between two ticks; the hero's picture and
// facing and the walking animation do not steer movement.
struct move_state {
    int32_t offset;
    int32_t cell;
    int32_t jump;
    int32_t jump_ok;
};

struct search_node {
    move_state state;
    int parent; // index of the node one tick earlier; -1 at the start
    int input;  // index into the input table of the tick that led here
};

struct check_result {
    bool finished;
    int ticks;
    int furthest_column;
    std::string route;
    int traps;              // reachable states from which no exit can be reached
    move_state trap;        // the trap state nearest the start, when there is one
    std::string trap_route; // how the hero gets into it
};

// The held inputs a player can give in one tick (shooting does not move the hero).
static const play_input inputs[] = {
    {false, false, false, false}, {false, true, false, false}, {true, false, false, false},
    {false, false, true, false},  {false, true, true, false},  {true, false, true, false},
};
static const char *const input_names[] = {"-", "R", "L", "J", "RJ", "LJ"};
constexpr int input_count = sizeof(inputs) / sizeof(inputs[0]);

static uint64_t state_key(const move_state &s) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(s.offset)) << 32) ^
           (static_cast<uint64_t>(static_cast<uint32_t>(s.cell)) << 8) ^
           (static_cast<uint64_t>(s.jump & 0x7f) << 1) ^ static_cast<uint64_t>(s.jump_ok & 1);
}

static void put_state(const move_state &s) {
    offset = s.offset;
    hero.cell = s.cell;
    jump = s.jump;
    jump_ok = s.jump_ok;
    hero.frame = 0;
    hero.facing = 1;
    shoot_ani = 0;
    hero_ani = 0;
}

static move_state take_state() {
    return move_state{offset, hero.cell, jump, jump_ok};
}

// The map view's exit test: the hero's top-left body cell on an exit tile.
static bool on_exit(const move_state &s) {
    int a = s.offset + s.cell;
    return a >= 0 && a < level_cells && tile_block_safe(a) == exit_tile;
}

// Leaves only the level's shape: no enemies, no items, no shots.
static void strip_level(level_rec *record) {
    for (int i = 0; i < max_enemies; ++i) {
        evil[i].kind = -1;
        lost_focus[i] = 0;
    }
    for (level_item &item : record->items) {
        item = level_item{0, 0};
    }
    init_particles(emiter);
}

// The inputs of the route to node last, runs of one input written as "Rx12"; with positions,
// each step also names the column and row the hero's top-left cell reaches.
static std::string route_text(const std::vector<search_node> &nodes, int last,
                              bool positions = false) {
    std::vector<int> steps;
    for (int i = last; nodes[i].parent >= 0; i = nodes[i].parent) {
        steps.push_back(i);
    }
    std::string text;
    for (size_t i = steps.size(); i > 0;) {
        const search_node &node = nodes[steps[--i]];
        int run = 1;
        while (!positions && i > 0 && nodes[steps[i - 1]].input == node.input) {
            --i;
            ++run;
        }
        text += input_names[node.input];
        if (positions) {
            int a = node.state.offset + node.state.cell;
            text += "(" + std::to_string(a / cells_per_column) + "," +
                    std::to_string(a % cells_per_column) + ")";
        }
        text += run > 1 ? "x" + std::to_string(run) + " " : " ";
    }
    return text;
}

// Breadth-first search over every state the hero can reach, one tick per step; an exit ends
// the level, so exit states are not expanded.
static std::vector<search_node> explore(const move_state &start,
                                        std::vector<std::vector<int>> &next_of) {
    std::vector<search_node> nodes{{start, -1, 0}};
    std::unordered_map<uint64_t, int> seen{{state_key(start), 0}};
    next_of.assign(1, {});
    for (size_t here = 0; here < nodes.size(); ++here) {
        const move_state state = nodes[here].state;
        if (on_exit(state)) {
            continue;
        }
        for (int i = 0; i < input_count; ++i) {
            put_state(state);
            game_tick(inputs[i]);
            move_state after = take_state();
            auto found = seen.emplace(state_key(after), static_cast<int>(nodes.size()));
            if (found.second) {
                nodes.push_back({after, static_cast<int>(here), i});
                next_of.emplace_back();
            }
            next_of[here].push_back(found.first->second);
        }
    }
    return nodes;
}

static check_result search(const move_state &start) {
    std::vector<std::vector<int>> next_of;
    std::vector<search_node> nodes = explore(start, next_of);
    check_result result{false, 0, 0, {}, 0, start, {}};

    // Nodes are in breadth-first order, so the first exit is the shortest route.
    for (size_t i = 0; i < nodes.size(); ++i) {
        const move_state &s = nodes[i].state;
        result.furthest_column =
            std::max(result.furthest_column, (s.offset + s.cell) / cells_per_column);
        if (!result.finished && on_exit(s)) {
            result.finished = true;
            result.route = route_text(nodes, static_cast<int>(i));
            for (int k = static_cast<int>(i); nodes[k].parent >= 0; k = nodes[k].parent) {
                ++result.ticks;
            }
        }
    }
    if (!result.finished) {
        return result;
    }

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

static bool check_level(const char *path, bool show_route) {
    level_rec *record = load_level(path);
    if (!record) {
        printf("%s: cannot be read\n", path);
        return false;
    }
    level = record;
    strip_level(record);
    cur_scr = scr_game;
    move_state start{0, record->start_cell, 0, 0};
    check_result result = search(start);
    int door = exit_column(record);
    level = nullptr;
    release_level(record);
    if (result.finished) {
        printf("%s: finished in %d ticks (%.1f s)\n", path, result.ticks,
               result.ticks * tick_ms / 1000.0);
        if (show_route) {
            printf("  route: %s\n", result.route.c_str());
        }
        if (result.traps > 0) {
            int a = result.trap.offset + result.trap.cell;
            printf("%s: trapped: the hero can get into column %d, row %d and never reach the "
                   "exit from there (%d such states)\n",
                   path, a / cells_per_column, a % cells_per_column, result.traps);
            if (show_route) {
                printf("  route into it: %s\n", result.trap_route.c_str());
            }
            return false;
        }
        return true;
    }
    if (door < 0) {
        printf("%s: stuck: the level has no exit; furthest column reached %d\n", path,
               result.furthest_column);
    } else {
        printf("%s: stuck: furthest column reached %d, the exit is at column %d\n", path,
               result.furthest_column, door);
    }
    return false;
}

int main(int argc, char **argv) {
    bool show_route = false;
    int checked = 0;
    bool all_finished = true;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--route") == 0) {
            show_route = true;
            continue;
        }
        all_finished = check_level(argv[i], show_route) && all_finished;
        ++checked;
    }
    if (checked == 0) {
        fprintf(stderr, "usage: levelcheck [--route] LEVEL.zlv...\n");
        return 2;
    }
    return all_finished ? 0 : 1;
}
