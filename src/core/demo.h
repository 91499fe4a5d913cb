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

// This program in a demo header (this_demo_program) and a program's name: screens/best_runs.h
// and level/demo_file.h.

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

// Recording: the writer of the first kept run (core/run.h). Before play starts the target is
// checked (a regular file or none, not the --run level) and a file beside it opened,
// FILE.XXXXXX, which takes the recording and replaces FILE when recording ends; a game killed on
// the way leaves it there, a demo cut short. Then, as the run is kept: its header at its first
// tick, each entry as it closes, the end when the run ends. The file is flushed about once a
// second; a failed write ends the recording with a message.
bool demo_record_prepare(const char *path, const char *run_level);
// level_file: the path the level was read from, which the target must not be.
bool demo_record_begin(const demo_header &header, const char *title, const char *level_file);
void demo_record_tick(const demo_entry &entry);
void demo_record_end(const playback_result &result);
// The recording cannot go on: the exit status is 1.
void demo_record_fail();
// Removes the file beside the target of a recording that never began; true when the recording
// failed (the exit status is 1).
bool demo_record_abandon();
bool demo_recording();

// The ending seen after a tick's frames: the exit shows the next level's intro, a lost game the
// menu.
void note_ending(playback_result &r);
// The checksum of one frame drawn into front, as play-back adds it to the frames hash.
uint32_t front_checksum();
// The tick of recorded play: the play clock set to clock, the tick, what result reports noted
// (when given and a level is loaded); returns the state checksum after it.
uint32_t run_recorded_tick(const play_input &input, uint32_t clock, playback_result *result);
// The play-back's closing line.
void print_summary(const playback_result &r, bool timed, double seconds);
// Loads the demo's level as recorded (from level_file when given, as run_demo_playback finds
// it) and puts the play state where the recording began; false with a message when the demo
// cannot be played here.
bool start_demo_level(const demo &d, const char *path, const char *level_file);

// Play-back, one frame at a time, for the desktop's loop and the page's animation frames alike.
// The tick is the scheduler's timed work, due at the recording's clocks: each entry's tick at
// its recorded clock, then exactly its recorded frames, frame f at clock + f x tick_ms / (frames
// per tick); paced play-back waits for the game clock to reach them (from the first tick on),
// timed play-back neither waits nor pauses (the scheduler's clock jumps to what is due). No entry
// is ever dropped or merged.
struct playback_run {
    demo played;
    std::string path;
    bool timed;
    size_t next;     // the entry whose tick runs next
    bool entry_open; // its tick ran and its frames are being drawn
    int drawn;
    uint32_t tick_due; // the scheduler's time the open entry's tick ran at
    uint32_t state;    // the play state's checksum after the last frame still in play
    playback_result result;
    uint32_t began;
    uint32_t hash;
    bool stop; // Escape or closing the window
    int status;
    bool finished;
    // Paced, drawing only what is shown: a frame whose next frame is due already is played
    // but not drawn (the page, whose animation frames show one picture each).
    bool shown_only;
};
// Reads and checks the demo and puts play where it began; false (with a message) when it cannot
// be played here.
bool start_playback(playback_run &p, const char *path, bool timed, const char *level_file);
enum class playback_step { drew, wait, finished };
// Runs what is due and draws the next frame when its time has come: drew a frame (presented
// when present is set; else left in front), wait (paced: nothing due before wake, on the game
// clock), or finished (the summary printed, the status set).
playback_step step_playback(playback_run &p, bool present, uint32_t &wake);

// The main loop of play-back at normal speed or as fast as it goes; returns the exit status.
// Play-back reads the demo's level from level_file when given (--run), else a level stored by
// its file name alone from beside the demo, any other from the resource directory.
int run_demo_playback(const char *path, bool timed, const char *level_file = nullptr);
