// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Recorded play: the recorder, and play-back through the real frame loop (the file format is the
// play core's, level/demo_file.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "level/demo_file.h"
#include "level/level.h"

// This program in a demo header.
demo_program this_demo_program();
const char *demo_program_name(demo_program program);

// Recording. Before play starts the target is checked (a regular file or none, not the --run
// level) and a file beside it opened, FILE.XXXXXX, which takes the recording and replaces FILE
// when recording ends; a game killed on the way leaves it there, a demo cut short. Then, with
// game_lock held: started at the first tick of a level's play, one entry per tick, ended when
// play leaves the level (exit, game over, the menu) or the program quits. The file is flushed
// about once a second; a failed write ends the recording with a message.
bool demo_record_prepare(const char *path, const char *run_level);
bool demo_record_begin(const char *path) ZNK_REQUIRES(game_lock);
void demo_record_tick(const demo_entry &entry);
void demo_record_end();
// Removes the file beside the target of a recording that never began.
void demo_record_abandon();
bool demo_recording();

// What recording and play-back report, taken after each tick and before its frames (a game over in
// a frame resets the score and lives, an exit replaces the level).
struct playback_result {
    std::string title;
    uint32_t ticks;
    int score;
    int lives;
    bool exit_reached;
    bool game_over;
    uint32_t frames_hash;
    uint32_t frames;
};

// The ending seen after a tick's frames: the exit shows the next level's intro, a lost game the
// menu.
void note_ending(playback_result &r) ZNK_REQUIRES(game_lock);
// What the recording in progress has reported so far.
playback_result &recording_result();
// The checksum of one frame drawn into front, as play-back adds it to the frames hash.
uint32_t front_checksum();
// The tick of recorded play: the play clock set to clock, the tick, what result reports noted
// (when given and a level is loaded); returns the state checksum after it.
uint32_t run_recorded_tick(const play_input &input, uint32_t clock, playback_result *result)
    ZNK_REQUIRES(game_lock);
// The play-back's closing line.
void print_summary(const playback_result &r, bool timed, double seconds);
// Loads the demo's level as recorded (from level_file when given, as run_demo_playback finds
// it) and puts the play state where the recording began; false with a message when the demo
// cannot be played here.
bool start_demo_level(const demo &d, const char *path, const char *level_file);

// The main loops of the demo modes: recording (a normal game whose tick runs in the frame loop)
// and play-back at normal speed or as fast as it goes. They return the exit status. Play-back
// reads the demo's level from level_file when given (--run), else a level stored by its file
// name alone from beside the demo, any other from the resource directory.
int run_recording_loop(const char *path);
int run_demo_playback(const char *path, bool timed, const char *level_file = nullptr);
