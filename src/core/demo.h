// Recorded play: the demo file format, the recorder, and play-back through the real frame loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "level/level.h"

constexpr char demo_magic[8] = {'Z', 'N', 'K', 'D', 'E', 'M', 'O', '\x1a'};
constexpr uint16_t demo_format_version = 1;
// Frames drawn after each tick while a demo is recorded or played: the frame loop's own rate
// (a 10 ms pause and the frame's work) comes to about seven frames per 75 ms tick.
constexpr int demo_frames_per_tick = 7;
// A demo file is read whole; an hour of play is about half a megabyte.
constexpr int64_t demo_file_max = 64 << 20;
constexpr uint8_t demo_end_marker = 0xff;

enum class demo_program : uint8_t { zarnok = 0, zarnok_js = 1 };

struct demo_header {
    uint16_t version;
    demo_program program;
    uint8_t frames_per_tick;
    uint32_t seed;           // rand()'s seed at the first tick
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

// FNV-1a over bytes, as the header's level checksum.
uint64_t demo_level_checksum(const uint8_t *bytes, size_t size);
// The header's level checksum of a level file as the loader reads it (one record at most);
// false with the reason in SDL_GetError() when it cannot be read.
bool level_file_checksum(const char *path, uint64_t &sum);

// This program in a demo header.
demo_program this_demo_program();
const char *demo_program_name(demo_program program);

// Recording, with game_lock held: started at the first tick of a level's play, one entry per
// tick, ended when play leaves the level (exit, game over, the menu) or the program quits. The
// file is flushed about once a second.
bool demo_record_begin(const char *path) ZNK_REQUIRES(game_lock);
void demo_record_tick(const demo_entry &entry);
void demo_record_end();
bool demo_recording();

// The main loops of the demo modes: recording (a normal game whose tick runs in the frame loop)
// and play-back at normal speed or as fast as it goes. They return the exit status.
int run_recording_loop(const char *path);
int run_demo_playback(const char *path, bool timed);
