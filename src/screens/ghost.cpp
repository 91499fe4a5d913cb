// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The ghost of the best run: its own play state, stepped one entry per tick of the player's.
#include "screens/ghost.h"

#include <vector>

#include "level/demo_file.h"
#include "level/run_check.h"
#include "screens/assets.h"
#include "screens/best_runs.h"
#include "screens/state.h"
#include "support/regular_file.h"
#include "support/settings.h"

constexpr uint8_t ghost_alpha = 112;
// The ticks the ghost stands at the exit after its run, fading: about a second.
constexpr uint32_t fade_ticks = 1000 / tick_ms;

namespace {

struct ghost_run {
    bool on;
    demo run;
    play_state state;
    size_t next;    // the entry the next tick plays
    uint32_t faded; // ticks since the run's last entry
};

ghost_run ghost;

// The kept run of a set level, as load_best_runs found it, and its level's bytes.
bool read_ghost_run(const std::string &level_path, demo &d, std::vector<uint8_t> &level_bytes) {
    int set = 0;
    int number = 0;
    if (!set_level_of_path(level_path, set, number) ||
        best_runs.level[static_cast<size_t>(set)][static_cast<size_t>(number - 1)].ticks == 0) {
        return false;
    }
    const std::string path =
        runs_directory() + "/" + run_file_name(this_demo_program(), set, number);
    std::vector<uint8_t> bytes;
    std::string error;
    return read_whole_file(path.c_str(), demo_file_max, bytes) &&
           parse_demo(bytes.data(), bytes.size(), d, error) &&
           read_level_file(level_path.c_str(), level_bytes) &&
           demo_level_checksum(level_bytes.data(), level_bytes.size()) == d.header.level_checksum;
}

} // namespace

void stop_ghost() {
    ghost.on = false;
    clear_play_state(ghost.state);
    ghost.run = demo{};
}

void start_ghost(const std::string &level_path) {
    stop_ghost();
    demo d;
    std::vector<uint8_t> level_bytes;
    if (!settings.ghost || !read_ghost_run(level_path, d, level_bytes)) {
        return;
    }
    ghost.state.rules = rules_of_program(d.header.program);
    ghost.state.level = load_level_bytes(ghost.state, level_bytes.data(), level_bytes.size());
    std::string error;
    if (!ghost.state.level || !check_demo_start(d.header.start, *ghost.state.level, error)) {
        stop_ghost();
        return;
    }
    start_demo_state(ghost.state, d.header);
    ghost.run = std::move(d);
    ghost.next = 0;
    ghost.faded = 0;
    ghost.on = true;
}

void step_ghost() {
    if (!ghost.on) {
        return;
    }
    if (ghost.next >= ghost.run.entries.size()) {
        if (++ghost.faded >= fade_ticks) {
            stop_ghost();
        }
        return;
    }
    const demo_entry &e = ghost.run.entries[ghost.next++];
    const entry_end end = play_demo_entry(ghost.state, ghost.run.header, e);
    if (end.state != e.state || end.game_over) {
        stop_ghost(); // it no longer plays as it was recorded
    }
}

ghost_view current_ghost_view() {
    if (!ghost.on) {
        return ghost_view{false, 0, 0, 0, 0};
    }
    const uint32_t left = fade_ticks - ghost.faded;
    const auto alpha = static_cast<uint8_t>(ghost_alpha * left / fade_ticks);
    const hero_rec &h = ghost.state.hero;
    return ghost_view{true, hero_abs_cell(ghost.state), h.frame, h.facing, alpha};
}
