// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// A run's demo played once more without drawing, as play-back plays it, to prove where it ends.
#include "level/run_check.h"

#include <cstdio>

play_rules rules_of_program(demo_program program) {
    return program == demo_program::zarnok_js ? joystick_play_rules : standard_play_rules;
}

static run_check failed(run_outcome outcome, uint32_t ticks, const std::string &why) {
    return run_check{outcome, ticks, why};
}

// What a frame's events say of play: the exit reached, or the game lost.
static void note_frame_end(play_state &s, entry_end &end) {
    const play_events events = take_play_events(s);
    for (int i = 0; i < events.count; ++i) {
        const play_event_kind kind = events.at[static_cast<size_t>(i)].kind;
        end.exit = end.exit || kind == play_event_kind::level_exit;
        end.game_over = end.game_over || kind == play_event_kind::game_over;
    }
}

entry_end play_demo_entry(play_state &s, const demo_header &h, const demo_entry &e) {
    const int spacing = h.frames_per_tick > 0 ? h.frames_per_tick : 1;
    game_tick(s, e.input);
    take_play_events(s); // sounds and effects only: the exit and the game over come in frames
    entry_end end{play_state_checksum(s), false, false};
    for (int f = 0; f < e.frames; ++f) {
        play_frame_step(s, e.clock + static_cast<uint32_t>(f * tick_ms / spacing));
        note_frame_end(s, end);
        if (end.exit || end.game_over) {
            break;
        }
        end.state = play_state_checksum(s);
    }
    return end;
}

// The entries played from the demo's start, each as play-back plays it.
static run_check play_entries(play_state &s, const demo &d) {
    const size_t n = d.entries.size();
    for (size_t t = 0; t < n; ++t) {
        const demo_entry &e = d.entries[t];
        const auto ticks = static_cast<uint32_t>(t + 1);
        const entry_end end = play_demo_entry(s, d.header, e);
        if (end.state != e.state) {
            return failed(run_outcome::drifted, ticks,
                          "differs from its recording at tick " + std::to_string(ticks));
        }
        if (end.game_over) {
            return failed(run_outcome::no_exit, ticks,
                          "loses the game at tick " + std::to_string(ticks));
        }
        if (end.exit) {
            if (t + 1 != n) {
                return failed(run_outcome::drifted, ticks,
                              "reaches the exit at tick " + std::to_string(ticks) +
                                  ", before its last entry " + std::to_string(n));
            }
            return run_check{run_outcome::exit_reached, ticks, ""};
        }
    }
    return failed(run_outcome::no_exit, static_cast<uint32_t>(n),
                  "ends after " + std::to_string(n) + " ticks without reaching the exit");
}

static run_check check_on(play_state &s, const demo &d, const uint8_t *level_bytes,
                          size_t level_size) {
    const demo_header &h = d.header;
    if (!d.complete) {
        return failed(run_outcome::refused, 0, "is cut short");
    }
    if (demo_level_checksum(level_bytes, level_size) != h.level_checksum) {
        return failed(run_outcome::refused, 0, "was recorded on another version of the level");
    }
    level_rec *record = load_level_bytes(s, level_bytes, level_size);
    std::string error;
    if (!record || !check_demo_start(h.start, *record, error)) {
        release_level(record);
        return failed(run_outcome::refused, 0, record ? error : "has a level that cannot be read");
    }
    s.level = record;
    restore_demo_start(s, h);
    s.rules = rules_of_program(h.program);
    return play_entries(s, d);
}

run_check check_run(const demo &d, const uint8_t *level_bytes, size_t level_size) {
    play_state run{};
    const run_check result = check_on(run, d, level_bytes, level_size);
    clear_play_state(run);
    return result;
}

// Tenths of a second of a time in milliseconds, rounded half up.
static uint64_t tenths_of(uint64_t ms) {
    return (ms + 50) / 100;
}

static std::string tenths_text(uint64_t tenths) {
    char text[32];
    snprintf(text, sizeof text, "%llu.%llu", static_cast<unsigned long long>(tenths / 10),
             static_cast<unsigned long long>(tenths % 10));
    return text;
}

std::string run_seconds_text(uint32_t ticks) {
    return tenths_text(tenths_of(static_cast<uint64_t>(ticks) * tick_ms));
}

// Of the times as shown, so that the difference adds up with the two texts beside it.
std::string run_difference_text(uint32_t ticks, uint32_t than) {
    const uint64_t a = tenths_of(static_cast<uint64_t>(ticks) * tick_ms);
    const uint64_t b = tenths_of(static_cast<uint64_t>(than) * tick_ms);
    return a >= b ? "+" + tenths_text(a - b) : "-" + tenths_text(b - a);
}
