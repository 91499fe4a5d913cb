// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The ghost: the kept best run of the level being played, stepped beside the player as a second
// play state fed by the run's entries, one for each tick of the player's, and drawn see-through
// behind the player's hero. It touches nothing of the player's play: its own level record, its
// own events (dropped), no sound, no score.
#pragma once

#include <cstdint>
#include <string>

// Where the map view draws the ghost's hero; shown false when there is none to draw.
struct ghost_view {
    bool shown;
    int64_t cell; // absolute top-left cell of its body
    int32_t frame;
    int32_t facing;
    uint8_t alpha; // opacity, 0 to 255
};

// A level's play begins from its start (the intro confirmed, or a demo's play-back): with the
// ghost setting on and a best run kept for this set level (level_path as the sets name it), the
// ghost starts where that run began. Anything else (a --run level, no kept run) has none.
void start_ghost(const std::string &level_path);
// One tick of the player's: the ghost's next entry with its frames. After its last entry (the
// exit) it stands there for about a second, fading, then is gone. A run that no longer plays as
// recorded (its checksums drift) is dropped.
void step_ghost();
void stop_ghost();
ghost_view current_ghost_view();
