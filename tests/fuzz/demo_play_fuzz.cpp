// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Fuzz target: arbitrary bytes played as a demo by the play core alone, the way play-back plays
// one: read, its level loaded from the resource directory and its start state checked and
// restored, then its first ticks played with the real tick and play step, with the sizes of the
// game's own pictures (they decide the hit tests), under the rules of the program that recorded
// it. The level checksum is not compared, so that a changed start state or entry still plays:
// the checks play relies on are the others.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bmpsize.h"
#include "level/demo_file.h"
#include "level/level.h"

namespace {

constexpr size_t ticks_per_input = 24;

std::string resources;
// The state every input is played in.
play_state fuzzed{};

bool set_up() {
    const char *dir = getenv("ZNK_GAME_DIR");
    if (!dir || !note_picture_sizes(dir)) {
        fprintf(stderr, "demo_play_fuzz: set ZNK_GAME_DIR to the resource directory\n");
        abort();
    }
    resources = dir;
    return true;
}

void play(const demo &d) {
    const demo_header &h = d.header;
    std::vector<uint8_t> bytes;
    if (!read_level_file((resources + "/" + h.level_path).c_str(), bytes)) {
        return;
    }
    level_rec *record = load_level_bytes(fuzzed, bytes.data(), bytes.size());
    std::string error;
    if (!record || !check_demo_start(h.start, *record, error)) {
        if (record && error.empty()) {
            abort(); // every refusal carries a reason for the player
        }
        release_level(record);
        return;
    }
    if (fuzzed.level) {
        release_level(fuzzed.level);
    }
    fuzzed.level = record;
    start_demo_state(fuzzed, h);
    fuzzed.rules = h.program == demo_program::zarnok_js ? joystick_play_rules : standard_play_rules;
    // Play-back ends where play leaves the level: the exit or the game lost.
    bool in_play = true;
    for (size_t t = 0; t < d.entries.size() && t < ticks_per_input && in_play; ++t) {
        const demo_entry &e = d.entries[t];
        if (e.frames > h.frames_per_tick) {
            abort(); // the reader refuses these
        }
        game_tick(fuzzed, e.input);
        for (int f = 0; f < e.frames && in_play; ++f) {
            play_frame_step(fuzzed,
                            e.clock + static_cast<uint32_t>(f * tick_ms / h.frames_per_tick));
            const play_events events = take_play_events(fuzzed);
            for (int i = 0; i < events.count; ++i) {
                const play_event_kind kind = events.at[static_cast<size_t>(i)].kind;
                in_play = in_play && kind != play_event_kind::level_exit &&
                          kind != play_event_kind::game_over;
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool ready = set_up();
    (void)ready;
    demo d;
    std::string error;
    if (!parse_demo(data, size, d, error)) {
        return 0;
    }
    clear_play_state(fuzzed);
    play(d);
    return 0;
}
