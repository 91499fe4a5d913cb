// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Fuzz target: arbitrary bytes played as a level by the play core alone. The first 64,860 bytes
// are the level file, loaded the game's way (the next level of a --run file); the bytes after it,
// if any, script the held play input of each tick, and the first of them picks the rules row of
// either program. Every input plays the same number of ticks, with a play step after every
// second tick (as on a slow machine), with sprites of the game's sizes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "level/level.h"

namespace {

constexpr int ticks_per_input = 256;
constexpr int ticks_per_frame = 2;
constexpr size_t record_size = sizeof(level_rec);

// The state every input is played in.
play_state fuzzed{};

bool set_up() {
    for (int i = 0; i < 9; ++i) {
        sprite_table.hero[static_cast<size_t>(i)] = sprite_size{32, 64};
    }
    for (sprite_size &frame : sprite_table.enemy[0]) {
        frame = sprite_size{32, 64};
    }
    sprite_table.shot = sprite_size{8, 8};
    evil_gfx[0].num = 0;
    return true;
}

const char *path_of_level() {
    static char path[] = "/tmp/znk-level-fuzz-XXXXXX";
    static const bool made = [] {
        const int fd = mkstemp(path);
        if (fd < 0) {
            abort();
        }
        close(fd);
        return true;
    }();
    (void)made;
    return path;
}

void write_level_file(const uint8_t *data, size_t size) {
    FILE *file = fopen(path_of_level(), "wb");
    if (!file) {
        abort();
    }
    if (size && fwrite(data, 1, size, file) != size) {
        abort();
    }
    fclose(file);
}

// Held input of tick t: a scripted byte when the input has a script, else walking right
// with a jump and a shot now and then, and a few steps back.
play_input input_for(int t, const uint8_t *script, size_t script_size) {
    play_input in{};
    const uint8_t bits = script_size
                             ? script[t % script_size]
                             : static_cast<uint8_t>((t % 40 < 30 ? 2 : 1) | (t % 9 == 0 ? 4 : 0) |
                                                    (t % 13 == 0 ? 8 : 0));
    in.left = bits & 1;
    in.right = bits & 2;
    in.jump = bits & 4;
    in.shoot = bits & 8;
    return in;
}

// What a new game starts from, so that each input plays the same way whatever came before.
void new_game_state(const char *path) {
    clear_play_state(fuzzed);
    fuzzed.score = 0;
    fuzzed.lives = start_lives;
    cur_level = 0;
    custom_level = 1;
    snprintf(custom_lvl, sizeof custom_lvl, "%s", path);
}

// The exit loads the level again and a lost game starts a new one: play straight on.
void act_on_events() {
    const play_events events = take_play_events(fuzzed);
    for (int i = 0; i < events.count; ++i) {
        const play_event_kind kind = events.at[static_cast<size_t>(i)].kind;
        if (kind == play_event_kind::game_over) {
            fuzzed.score = 0;
            fuzzed.lives = start_lives;
        }
        if (kind == play_event_kind::level_exit || kind == play_event_kind::game_over) {
            load_next_level(fuzzed, 1);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool ready = set_up();
    (void)ready;
    const size_t level_size = size < record_size ? size : record_size;
    const uint8_t *script = data + level_size;
    const size_t script_size = size - level_size;

    new_game_state(path_of_level());
    write_level_file(data, level_size);
    fuzzed.rules = script_size && (script[0] & 0x80) ? joystick_play_rules : standard_play_rules;
    load_next_level(fuzzed, 1);
    if (fuzzed.level) {
        // Fixed kinds keep each input repeatable whatever the roll gives.
        for (int i = 0; i < max_items; ++i) {
            if (fuzzed.level->items[i].type != 0) {
                fuzzed.level->items[i].type = 1 + i % 5;
            }
        }
    }
    uint32_t clock = 0;
    for (int t = 0; t < ticks_per_input; ++t) {
        game_tick(fuzzed, input_for(t, script, script_size));
        act_on_events();
        if (t % ticks_per_frame == 0) {
            play_frame_step(fuzzed, clock);
            act_on_events();
        }
        clock += tick_ms;
    }
    return 0;
}
