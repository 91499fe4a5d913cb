// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// A finished run proves itself: its demo played once more through the tick and the play step,
// nothing drawn, must reach the level's exit at its last entry with every recorded checksum.
// The time a run took, as the game shows it, is its ticks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "level/demo_file.h"
#include "level/level.h"

enum class run_outcome : uint8_t {
    exit_reached, // at the last entry, every checksum as recorded
    drifted,      // a checksum differs from the recording, or play left before the last entry
    no_exit,      // the entries end before the exit, or the hero lost the game
    refused,      // another version of the level, a start state play cannot reach, cut short
};

struct run_check {
    run_outcome outcome;
    uint32_t ticks;  // the run's ticks: to the exit, or to where play-back stopped
    std::string why; // for the player, when the run is not a finished one
};

// The rules row of the program that recorded a demo.
play_rules rules_of_program(demo_program program);

// One entry of a demo played on s, as play-back plays it: the tick, then the entry's frames at
// the recorded clocks up to the one that leaves play (the exit or the game lost). The state is
// the checksum of the last state still in play, as the recording took it.
struct entry_end {
    uint32_t state;
    bool exit;
    bool game_over;
};
entry_end play_demo_entry(play_state &s, const demo_header &h, const demo_entry &e);

// Plays d on the level whose file bytes are given (the header's level checksum must be theirs)
// by the recording program's rules and the sprite sizes in sprite_table. It plays on a state of
// its own, so the player's play goes on untouched. Nothing random is drawn: the items' kinds
// are in the start state.
run_check check_run(const demo &d, const uint8_t *level_bytes, size_t level_size);

// A run's time as shown: its ticks at tick_ms each, to a tenth of a second ("20.1").
std::string run_seconds_text(uint32_t ticks);
// The difference of two runs' times as shown, signed, to a tenth ("+0.8", "-1.3", "+0.0").
std::string run_difference_text(uint32_t ticks, uint32_t than);
