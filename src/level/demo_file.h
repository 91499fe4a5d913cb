// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The demo file format: a header with the level and the play state where the recording began,
// then one entry per tick. Part of the play core, so tools and fuzzers read demos without SDL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "level/level.h"
#include "support/printable.h"

constexpr char demo_magic[8] = {'Z', 'N', 'K', 'D', 'E', 'M', 'O', '\x1a'};
constexpr uint16_t demo_format_version = 1;
// The most frames drawn after a tick while a demo is recorded or played, and the spacing of
// their play clocks: the frame loop's own rate (a 10 ms pause and the frame's work) comes to at
// most about seven frames per 75 ms tick.
constexpr int demo_frames_per_tick = 7;
// The highest score a demo may start with: more than any game plays to, and low enough that
// the longest demo cannot take it past what an int holds.
constexpr int demo_score_max = 1000000000;
// A demo file is read whole; an hour of play is about half a megabyte.
constexpr int64_t demo_file_max = 64 << 20;
constexpr uint8_t demo_end_marker = 0xff;

enum class demo_program : uint8_t { zarnok = 0, zarnok_js = 1 };
// "zarnok" or "zarnok-js".
const char *demo_program_name(demo_program program);

struct demo_header {
    uint16_t version;
    demo_program program;
    uint8_t frames_per_tick;
    uint32_t seed;           // the item roll's and the drawing's rand() seed at the first tick
    uint64_t level_checksum; // of the level file's bytes
    std::string level_path;  // as the game opened it, relative to the resource directory
    play_snapshot start;     // the play state before the first tick
};

struct demo_entry {
    play_input input; // as the tick decided it from the devices
    uint8_t frames;   // frames drawn after the tick
    uint32_t clock;   // the play clock at the tick (shot spacing, item effects)
    uint32_t state;   // play_snapshot_checksum after the tick and its frames
};

struct demo {
    demo_header header;
    std::vector<demo_entry> entries;
    bool complete; // ended by the end marker, with the tick count it names
};

// The bytes of a header, of one entry and of the end marker after count entries.
std::vector<uint8_t> encode_demo_header(const demo_header &header);
void encode_demo_entry(const demo_entry &entry, std::vector<uint8_t> &out);
void encode_demo_end(uint32_t count, std::vector<uint8_t> &out);

// Reads a whole demo from bytes. False with a message for the player when the bytes are not a
// demo this program can play; a demo cut short is read up to its last whole entry and marked
// incomplete.
bool parse_demo(const uint8_t *bytes, size_t size, demo &out, std::string &error);

// False with a message for the player when a demo's start state holds a value play cannot
// reach on the level record (the message names the field).
bool check_demo_start(const play_snapshot &start, const level_rec &record, std::string &error);

// FNV-1a over bytes, as the header's level checksum.
uint64_t demo_level_checksum(const uint8_t *bytes, size_t size);

// A level file's bytes, read once: a regular file of at most one level record. False with the
// reason in last_file_error() when it cannot be read or is larger than a level.
bool read_level_file(const char *path, std::vector<uint8_t> &bytes);
// The header's level checksum of a level file read as above.
bool level_file_checksum(const char *path, uint64_t &sum);

// Puts s where the demo's recording began (its level already loaded): the start state, each
// enemy's sprite set found again from its kind, and its item roll seeded as recorded. The
// program seeds its own rand() (what it draws) with the same seed.
void start_demo_state(play_state &s, const demo_header &h);
// The same without seeding the item roll, which only a level's load draws from.
void restore_demo_start(play_state &s, const demo_header &h);
