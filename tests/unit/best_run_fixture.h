// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Runs of small levels for the best-run and ghost tests: levels 1 and 2 of the game's own set
// written into a resource directory, and runs of them recorded as the recorder does.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/demo.h"
#include "level/demo_file.h"
#include "level/level.h"
#include "level/run_check.h"
#include "play/play_fixture.h"

namespace runtest {

constexpr int walk_start_col = 2;
constexpr int walk_exit_col = 9;

// The flat floor, the start at column 2 and an exit at column 9 (level 2's one column further).
inline void write_walk_levels(const playtest::temp_dir &dir) {
    for (int n : {1, 2}) {
        level_rec *r = playtest::flat_floor_level(walk_start_col, n == 1 ? "Walk One" : "Walk Two");
        r->cells[playtest::cell_at(walk_exit_col + n - 1, playtest::floor_top)].tile = exit_tile;
        dir.write(set_level_path(0, n), r, sizeof(level_rec));
        free(r);
    }
}

// A run of level number of the working directory, recorded as the recorder does, on a state of
// its own: the state as the level starts, then per tick the input, seven frames at most (to the
// frame that reaches the exit) and the checksum of the last state in play. It waits `wait`
// ticks, then walks right.
inline demo record_walk(int number, int wait, size_t ticks_max = 200) {
    demo d{};
    d.header.version = demo_format_version;
    d.header.program = this_demo_program();
    d.header.frames_per_tick = demo_frames_per_tick;
    d.header.level_path = set_level_path(0, number);
    EXPECT_TRUE(level_file_checksum(d.header.level_path.c_str(), d.header.level_checksum));
    play_state rec{};
    rec.rules = rules_of_program(d.header.program);
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(read_level_file(d.header.level_path.c_str(), bytes));
    playtest::use_level(rec, load_level_bytes(rec, bytes.data(), bytes.size()));
    take_play_snapshot(rec, d.header.start);
    uint32_t clock = 5000;
    bool out = false;
    for (size_t t = 0; t < ticks_max && !out; ++t, clock += tick_ms) {
        const play_input in{false, static_cast<int>(t) >= wait, false, false};
        game_tick(rec, in);
        take_play_events(rec);
        uint32_t state = play_state_checksum(rec);
        int f = 0;
        while (f < demo_frames_per_tick && !out) {
            play_frame_step(rec, clock + static_cast<uint32_t>(f * tick_ms / demo_frames_per_tick));
            ++f;
            const play_events e = take_play_events(rec);
            for (int i = 0; i < e.count; ++i) {
                out = out || e.at[static_cast<size_t>(i)].kind == play_event_kind::level_exit;
            }
            if (!out) {
                state = play_state_checksum(rec);
            }
        }
        d.entries.push_back(demo_entry{in, static_cast<uint8_t>(f), clock, state});
    }
    clear_play_state(rec);
    d.complete = true;
    return d;
}

} // namespace runtest
