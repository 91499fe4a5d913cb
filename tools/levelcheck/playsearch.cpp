// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The search with enemies and shots in play. Each step is what demo play-back does for one
// entry: the tick, then the play step of demo_frames_per_tick frames at their clocks, because
// the shots leave in the frames and the hit tests of the next tick read where this tick's
// frames placed the hero, the enemies and the shots. Nothing is drawn: placement needs only
// the sprites' sizes, read from the pictures' headers. The state searched is the whole play
// snapshot.
//
// The search is a beam over ticks: every state of the beam is tried with each input, a step
// that loses a life is dropped, and the children nearest the exit (by the enemy-free distance
// of the hero's own movement state) form the next beam, a few per hero position so that the
// beam also keeps the hero waiting or shooting where walking on is deadly.
#include "playsearch.h"
#include "jobs.h"
#include "sightcheck.h"

#include "level/demo_file.h"
#include "level/level.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// A fixed start for the play clock, then one tick every tick_ms; a fixed seed.
constexpr uint32_t start_clock = 100000;
constexpr uint32_t demo_seed = 1;
// The beam, tried narrow first and wider when the narrow one dies out.
struct beam_size {
    int width;
    int per_place; // states kept for one hero movement state
};
constexpr beam_size beams[] = {{6, 2}, {24, 3}, {96, 8}, {384, 16}};
constexpr int max_route_ticks = 4000; // well over three minutes of play
// A beam that has come no nearer the exit for this long is stuck: waiting out an enemy takes
// a few seconds, not fifteen.
constexpr int stuck_ticks = 200;

// What a player can hold in one tick. A jump wins over a shot, so jump and shoot together is
// the jump.
const play_input inputs[] = {
    {false, true, false, false}, {false, false, false, false}, {false, false, false, true},
    {false, true, false, true},  {false, true, true, false},   {false, false, true, false},
    {true, false, false, false}, {true, false, true, false},
};
constexpr int input_count = sizeof(inputs) / sizeof(inputs[0]);

uint64_t current_move_key() {
    return move_key(take_move_state());
}

// Ticks to the exit from every movement state the hero can reach with nothing else in the
// level, found backwards from the exits; the level is left without enemies, items or shots.
std::unordered_map<uint64_t, int> exit_distances(level_rec *record) {
    checked.level = record;
    for (level_item &item : record->items) {
        item = level_item{0, 0};
    }
    for (enemy_rec &e : checked.evil) {
        e.kind = -1;
    }
    init_particles(checked.emiter);
    const move_state start{0, record->start_cell, 0, 0};
    std::vector<move_state> nodes{start};
    std::unordered_map<uint64_t, int> index{{move_key(start), 0}};
    std::vector<std::vector<int>> prev(1);
    std::vector<int> queue;
    for (size_t here = 0; here < nodes.size(); ++here) {
        const move_state n = nodes[here];
        put_move_state(n);
        if (hero_on_exit(checked)) {
            queue.push_back(static_cast<int>(here));
            continue;
        }
        for (const play_input &input : move_inputs) {
            put_move_state(n);
            game_tick(checked, input);
            auto found = index.emplace(current_move_key(), static_cast<int>(nodes.size()));
            if (found.second) {
                nodes.push_back(take_move_state());
                prev.emplace_back();
            }
            prev[found.first->second].push_back(static_cast<int>(here));
        }
    }
    std::vector<int> dist(nodes.size(), -1);
    for (int q : queue) {
        dist[q] = 0;
    }
    for (size_t q = 0; q < queue.size(); ++q) {
        for (int p : prev[queue[q]]) {
            if (dist[p] < 0) {
                dist[p] = dist[queue[q]] + 1;
                queue.push_back(p);
            }
        }
    }
    std::unordered_map<uint64_t, int> out;
    for (const auto &entry : index) {
        if (dist[entry.second] >= 0) {
            out.emplace(entry.first, dist[entry.second]);
        }
    }
    checked.level = nullptr;
    return out;
}

// How far the hero is from the exit: the enemy-free distance of his movement state, or of the
// same place standing (a shot's animation keeps the standing flags as they were); far beyond
// any route where neither is known.
int distance_now(const std::unordered_map<uint64_t, int> &dist) {
    for (uint64_t key :
         {current_move_key(), move_key(move_state{checked.offset, checked.hero.cell, 0, 1}),
          move_key(move_state{checked.offset, checked.hero.cell, 0, 0})}) {
        auto found = dist.find(key);
        if (found != dist.end()) {
            return found->second;
        }
    }
    return 1000000 - static_cast<int>(hero_abs_cell(checked) / cells_per_column);
}

struct step_outcome {
    bool lost; // a life was lost in the tick
    bool exit; // the first frame after the tick takes the hero through the exit
};

// Tells the searched states apart by the play state's kept values, as the demo's checksum
// does, with a 64-bit hash that costs a fraction of it; only the route's own entries need the
// checksum, found when it is played again.
uint64_t state_key(play_snapshot &s) {
    uint64_t h = 14695981039346656037u;
    visit_kept_values(s, [&h](int32_t v) { h = (h ^ static_cast<uint32_t>(v)) * 1099511628211u; });
    return h ^ (h >> 32);
}

// One demo entry's worth of play, as the game's frame loop runs it. What the core reports
// (sounds, effects) changes nothing the rules read, so it is let go.
step_outcome play_step(const play_input &input, uint32_t clock) {
    const int lives_before = checked.lives;
    game_tick(checked, input);
    take_play_events(checked);
    if (checked.lives < lives_before) {
        return {true, false};
    }
    // The hero moves only in the tick, so the exit test the first frame ends with is decided
    // now; that frame leaves play, and the state checked is the one after the tick.
    if (hero_on_exit(checked)) {
        return {false, true};
    }
    for (int f = 0; f < demo_frames_per_tick; ++f) {
        play_frame_step(checked, clock + static_cast<uint32_t>(f * tick_ms / demo_frames_per_tick));
    }
    take_play_events(checked);
    return {false, false};
}

struct history_entry {
    int parent; // index into the previous tick's entries
    int input;
};

struct beam_state {
    play_snapshot snapshot;
    int history; // its entry in the current tick's history
};

struct child {
    int distance;
    int score;
    uint64_t place;
    int history;
    size_t snapshot;
};

struct found_route {
    bool finished = false;
    std::vector<history_entry> entries; // first tick to the last
    std::vector<uint32_t> states;       // play_snapshot_checksum after each entry's step
    int score = 0;
    int lives = 0;
    int furthest_column = 0;
};

std::vector<history_entry> route_to(const std::vector<std::vector<history_entry>> &ticks,
                                    int last) {
    std::vector<history_entry> route(ticks.size());
    for (size_t t = ticks.size(); t-- > 0;) {
        route[t] = ticks[t][static_cast<size_t>(last)];
        last = route[t].parent;
    }
    return route;
}

found_route beam_search(const play_snapshot &start, const std::unordered_map<uint64_t, int> &dist,
                        const beam_size &size) {
    found_route result;
    std::vector<beam_state> beam{{start, -1}};
    std::vector<std::vector<history_entry>> ticks;
    std::unordered_set<uint64_t> seen;
    std::vector<play_snapshot> snapshots;
    std::vector<child> children;
    int nearest = INT_MAX;
    int nearest_tick = 0;
    for (int tick = 0; tick < max_route_ticks && !beam.empty() && tick - nearest_tick < stuck_ticks;
         ++tick) {
        const uint32_t clock = start_clock + static_cast<uint32_t>(tick) * tick_ms;
        ticks.emplace_back();
        std::vector<history_entry> &now = ticks.back();
        snapshots.clear();
        children.clear();
        for (const beam_state &b : beam) {
            for (int i = 0; i < input_count; ++i) {
                restore_play_snapshot(checked, b.snapshot);
                const step_outcome out = play_step(inputs[i], clock);
                if (out.lost) {
                    continue;
                }
                play_snapshot after;
                take_play_snapshot(checked, after);
                result.furthest_column =
                    std::max(result.furthest_column,
                             static_cast<int>(hero_abs_cell(checked) / cells_per_column));
                now.push_back({b.history, i});
                if (out.exit) {
                    result.finished = true;
                    result.entries = route_to(ticks, static_cast<int>(now.size() - 1));
                    result.score = checked.score;
                    result.lives = checked.lives;
                    return result;
                }
                if (!seen.insert(state_key(after)).second) {
                    continue;
                }
                snapshots.push_back(after);
                children.push_back({distance_now(dist), checked.score, current_move_key(),
                                    static_cast<int>(now.size() - 1), snapshots.size() - 1});
            }
        }
        // Nearest the exit first; among those the higher score (an enemy shot, an item).
        std::stable_sort(children.begin(), children.end(), [](const child &a, const child &b) {
            return a.distance != b.distance ? a.distance < b.distance : a.score > b.score;
        });
        if (!children.empty() && children.front().distance < nearest) {
            nearest = children.front().distance;
            nearest_tick = tick;
        }
        std::unordered_map<uint64_t, int> per_place;
        beam.clear();
        for (const child &c : children) {
            if (static_cast<int>(beam.size()) >= size.width) {
                break;
            }
            int &kept = per_place[c.place];
            if (kept >= size.per_place) {
                continue;
            }
            ++kept;
            beam.push_back({snapshots[c.snapshot], c.history});
        }
    }
    return result;
}

// The route played again from the start, as the demo will be: the checksum of every step for
// its entries. False when it does not end as the search saw it end.
bool replay_route(const play_snapshot &start, found_route &route) {
    restore_play_snapshot(checked, start);
    route.states.clear();
    step_outcome out{false, false};
    for (size_t t = 0; t < route.entries.size() && !out.lost; ++t) {
        out = play_step(inputs[route.entries[t].input],
                        start_clock + static_cast<uint32_t>(t) * tick_ms);
        play_snapshot after;
        take_play_snapshot(checked, after);
        route.states.push_back(play_snapshot_checksum(after));
    }
    return out.exit && !out.lost && checked.score == route.score && checked.lives == route.lives;
}

// The level's path inside the resource directory, as the game opens it.
bool path_inside(const char *file, const char *dir, std::string &out) {
    char *real_file = realpath(file, nullptr);
    char *real_dir = realpath(dir, nullptr);
    bool ok = false;
    if (real_file && real_dir) {
        const size_t n = strlen(real_dir);
        ok = strncmp(real_file, real_dir, n) == 0 && real_file[n] == '/';
        if (ok) {
            out = real_file + n + 1;
        }
    }
    free(real_file);
    free(real_dir);
    return ok;
}

} // namespace

bool search_play_route(const char *level_file, const char *resources, const play_rules &rules,
                       const char *demo_file, play_search_result &result) {
    result = play_search_result{false, 0, 0, 0, 0};
    std::string inside;
    if (!path_inside(level_file, resources, inside)) {
        complain("levelcheck: %s is not inside the resource directory %s\n", level_file, resources);
        return false;
    }
    uint64_t level_checksum = 0;
    if (!level_file_checksum(level_file, level_checksum)) {
        complain("levelcheck: cannot read %s for its demo\n", level_file);
        return false;
    }
    const play_rules rules_before = checked.rules;
    checked.rules = rules;
    level_rec *shape = load_level(checked, level_file);
    level_rec *record = load_level(checked, level_file);
    if (!shape || !record) {
        checked.rules = rules_before;
        complain("levelcheck: cannot read %s for its demo\n", level_file);
        release_level(shape);
        release_level(record);
        return false;
    }
    const std::unordered_map<uint64_t, int> dist = exit_distances(shape);
    release_level(shape);

    // The level as a game starts it: items rolled from the seed as the loader rolls them,
    // enemies in their places, the hero at the start with a full set of lives.
    clear_play_state(checked);
    checked.level = record;
    glibc_srand(checked.item_roll, demo_seed);
    roll_item_kinds(checked);
    fill_enemy_table(checked, record);
    checked.hero.cell = record->start_cell;
    checked.hero.facing = 1;
    checked.score = 0;
    checked.lives = start_lives;
    play_snapshot start;
    take_play_snapshot(checked, start);

    found_route route;
    for (const beam_size &size : beams) {
        route = beam_search(start, dist, size);
        if (route.finished) {
            break;
        }
    }
    const bool replayed = !route.finished || replay_route(start, route);
    checked.level = nullptr;
    release_level(record);
    checked.rules = rules_before;
    if (!replayed) {
        complain("levelcheck: the route found through %s does not play the same again\n",
                 level_file);
        return false;
    }
    result.finished = route.finished;
    result.furthest_column = route.furthest_column;
    if (!route.finished) {
        return true;
    }
    result.ticks = static_cast<int>(route.entries.size());
    result.score = route.score;
    result.lives = route.lives;
    if (!demo_file) {
        return true;
    }

    demo_header h{};
    h.version = demo_format_version;
    // The program whose rules the route was searched by.
    h.program = rules.left_step_needs_far_top ? demo_program::zarnok_js : demo_program::zarnok;
    h.frames_per_tick = demo_frames_per_tick;
    h.seed = demo_seed;
    h.level_checksum = level_checksum;
    h.level_path = inside;
    h.start = start;
    std::vector<uint8_t> out = encode_demo_header(h);
    for (size_t t = 0; t < route.entries.size(); ++t) {
        // The last entry too is planned for the full frames: play-back spaces its frames'
        // clocks by the entry's count and stops by itself at the exit.
        encode_demo_entry(demo_entry{inputs[route.entries[t].input], demo_frames_per_tick,
                                     start_clock + static_cast<uint32_t>(t) * tick_ms,
                                     route.states[t]},
                          out);
    }
    encode_demo_end(static_cast<uint32_t>(route.entries.size()), out);
    FILE *f = fopen(demo_file, "wb");
    const bool written = f && fwrite(out.data(), 1, out.size(), f) == out.size();
    if (!f || fclose(f) != 0 || !written) {
        complain("levelcheck: cannot write the demo %s\n", demo_file);
        return false;
    }
    return true;
}

bool report_level_demo(const char *level_file, const char *resources, const char *demo_file,
                       const play_search_result &r, const play_search_result &js) {
    if (!js.finished) {
        say("%s: with its enemies in play by the joystick build's rules the search finds no "
            "way to the exit without losing a life; furthest column reached %d\n",
            level_file, js.furthest_column);
    } else {
        say("%s: with its enemies in play by the joystick build's rules: %.1f s: %d ticks, "
            "score %d, lives %d, exit reached\n",
            level_file, js.ticks * tick_ms / 1000.0, js.ticks, js.score, js.lives);
    }
    if (!r.finished) {
        say("%s: with its enemies in play the search finds no way to the exit without losing "
            "a life; furthest column reached %d\n",
            level_file, r.furthest_column);
        return false;
    }
    std::string inside;
    path_inside(level_file, resources, inside);
    char line[512];
    snprintf(line, sizeof(line), "%s: %d ticks, score %d, lives %d, exit reached", inside.c_str(),
             r.ticks, r.score, r.lives);
    say("%s: with its enemies in play: demo %s, %.1f s: %s\n", level_file, demo_file,
        r.ticks * tick_ms / 1000.0, line);
    const std::string sidecar = std::string(demo_file) + ".txt";
    FILE *f = fopen(sidecar.c_str(), "w");
    const bool written = f && fprintf(f, "%s\n", line) > 0;
    if (!f || fclose(f) != 0 || !written) {
        complain("levelcheck: cannot write %s\n", sidecar.c_str());
        return false;
    }
    return js.finished;
}
