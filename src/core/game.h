// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The program on top of the screens (screens/interface.h) and the play core (level/level.h):
// start-up and shut-down, the frame loop and its events, and the tick of live play. It includes the
// headers of the state it shares with the screens and the renderer.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "level/level.h"
#include "render/window.h"
#include "screens/assets.h"
#include "screens/input.h"
#include "screens/interface.h"
#include "screens/state.h"
#include "support/clock.h"

// One thread: start-up, the frame loop with every piece of timed work the scheduler runs
// (support/clock.h), play, drawing and shut-down all run on the main thread, so the game state has
// no lock. Nothing of the game runs on another thread: the sound is mixed on SDL's audio thread
// from what SDL_mixer was handed, behind SDL_mixer's own lock.

// Game progress (the level counters and the --run file): see level/level.h.

// Formats name into the shared 4096-byte path buffer and returns it; the base is not used, paths
// stay relative to the working directory. The result is overwritten by the next call.
const char *get_path(const char *base, const char *name);

// Command line.
struct command_line {
    int width;
    int height;
    bool full;         // joystick build: --full W H asks for a full-screen window
    bool run;          // exactly "--run FILE" (beside the demo options)
    bool run_too_long; // the --run path does not fit custom_lvl
    const char *run_file;
    const char *record_file; // --record FILE
    const char *demo_file;   // --playdemo FILE or --timedemo FILE
    bool timed_demo;         // --timedemo: play-back as fast as it goes
    const char *keep_run;    // --keep-run FILE: a run offered as its level's best, no window
    bool list_runs;          // --runs: the kept best runs listed, no window
};
command_line parse_command_line(int argc, char **argv, int width, int height);
// Start-up's choice of the levels played: with --run FILE, the file when it is a regular file
// that opens (each fault named on stderr), else the level sets.
void choose_run_level(const command_line &cl);

// Game progress back to its values at process start: score, lives, level counters, no --run.
void reset_game_progress();

// Asset loading and release as start-up and shut-down do them (pictures in load order; free_assets
// also releases sounds, music and fonts and closes the audio and font libraries).
void open_fonts();
void load_pictures();
void free_assets();

// The whole program: start-up, main loop, shut-down. Returns the exit status.
int zarnok_main(int argc, char **argv);
// Its two ends, for a frame loop that is not a loop (the page's): start-up up to the first
// frame, false with the exit status when the game cannot run; shut-down after the last frame.
bool game_start_up(int argc, char **argv, command_line &line, int &status);
void game_shut_down();

// One frame of the main loop: game_frame, then the 10 ms pause.
void eventPump();
// One frame of live play, recording or the menus, as the desktop and the page run it: the due
// timed work (the tick, the menu polls, the logo wait) before drawing, the frame's play clock,
// run_frame, then what the run keeps of it; false once the program is to end.
bool game_frame();
// The same frame without the pause after it; false once the program is to end. With a note,
// whether the screen was still play right after drawing (before the frame's events, which may
// leave it) and the play state then.
struct frame_note {
    bool in_play;
    play_snapshot state;
};
bool run_frame(frame_note *note = nullptr);
// A frame of demo play-back: the screen drawn and presented, the player's input ignored but
// for quitting and Escape; true when either asked play-back to stop.
// Play-back's events: the window's size taken, true when quitting or Escape asks it to stop.
bool poll_playback_events();
bool run_playback_frame();

// One tick of play as the program runs it: on the play screen only (the level stands still on
// the pause screen, the intro, the menu and the credits), the core's tick, then its events.
void run_game_tick(const play_input &input);
// The tick timer's work in live play: on the play screen, the tick with the devices' input at
// the play clock of its due time, kept in the run (core/run.h).
Uint32 proccess_game(Uint32 interval, void *param);
// The tick start_play starts is proccess_game from here on (start-up; play-back's end).
void use_live_play_tick();

// Draws the screen cur_scr names into front; other values leave front as it is.
void draw_current_screen();
void handleInputEvent(SDL_Event *event);
// The frame loop's own reaction to one event (quit, size, Escape, Back, Start, hot-plug).
void handle_frame_event(const SDL_Event &event);

// Hands the renderer this frame and swaps: front, the credits' own effect rule while they are
// shown, and the play clock, so that a demo played back shows the effects as recorded.
void show_frame();
