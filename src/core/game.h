// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The program around the play core (level/level.h): run state, window, assets, input devices,
// the frame loop, and what the program does with the core's events and rules row.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "core/clock.h"
#include "core/ghost.h"
#include "level/level.h"
#include "support/font.h"

// Which build this is: support/build.h (included only by the files that differ by build).
// The standard build in a web page (Emscripten): a canvas for the window, and the frame loop
// driven by the browser's animation frames.
#ifdef __EMSCRIPTEN__
constexpr bool web_build = true;
#else
constexpr bool web_build = false;
#endif

// Screen numbers held in cur_scr.
constexpr int scr_intro = 1;
constexpr int scr_game = 2;
constexpr int scr_menu = 3;
constexpr int scr_credits = 4;
constexpr int scr_pause = 6;
constexpr int scr_options = 7;

// Every screen draws into the software frame of front_w x front_h (level/level.h).

// A stick counts as pushed only beyond this deflection (strictly).
constexpr int stick_dead_zone = 8000;

constexpr int gfx_slots = 16;
constexpr int collect_slots = 8;
constexpr int particle_slots = 4;

// One thread: start-up, the frame loop with every piece of timed work the scheduler runs
// (core/clock.h), play, drawing and shut-down all run on the main thread, so the game state has
// no lock. Nothing of the game runs on another thread: the sound is mixed on SDL's audio thread
// from what SDL_mixer was handed, behind SDL_mixer's own lock.

// Run state and window.
extern int cur_scr;
extern int active;
extern int WIDTH;
extern int HEIGHT;
extern SDL_Window *window;
extern SDL_Surface *front;

// Game progress (the level counters and the --run file): see level/level.h.

// The player's play state: the one the screens show, the devices and demos drive and whose
// events the program acts on. Its rules row is this build's from start-up on.
extern play_state player;

// Assets, loaded once at start-up and read-only until shut-down.
extern SDL_Surface *gfx[gfx_slots];
extern SDL_Surface *hgfx[hgfx_slots];
extern SDL_Surface *collect[collect_slots];
extern SDL_Surface *particles[particle_slots];
extern SDL_Surface *bg;
// A level set's own backdrop from its directory, by set number; null where a set has none (the
// game's own set always uses bg).
constexpr int backdrop_sets = 2;
extern SDL_Surface *set_bg[backdrop_sets];
extern SDL_Surface *logo;
extern SDL_Surface *vlm;
extern SDL_Font *font;
extern SDL_Font *cfont;
// The sounds and the music: core/sounds.h.

// The backdrop of the map view, the level intro and the pause screen: the played set's own,
// else the shared one. A --run level has no set and uses the shared one.
SDL_Surface *current_backdrop();

// Null-terminated picture name tables.
extern const char *const img_str[];

// The joystick in use: the open controller's own joystick in the standard build, the raw
// joystick in the joystick build; null when none is open.
extern SDL_Joystick *stick;

// Id of the 225 ms start-menu poll.
extern SDL_TimerID check_in;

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
// Empties every asset slot without freeing (the caller owns what was there), enemy sprite sets
// included.
void forget_assets();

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
// The window start-up opens, and the GL ES 3.0 attributes it sets before making it (false when
// SDL refuses one); the benchmark opens its window the same way.
constexpr Uint32 windowed_flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
// Made full screen at once: switching a window that already covers the display from desktop
// full screen to full screen ends in the same window, mode and size, but SDL's X11 driver then
// waits 100 ms for a size change that never comes.
constexpr Uint32 fullscreen_flags = SDL_WINDOW_FULLSCREEN | windowed_flags;
bool set_gl_attributes();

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
// The work start_play gives the tick timer: proccess_game, or play-back's own tick.
extern timed_work play_tick_work;
extern void *play_tick_param;
// Play was entered (its start, a resume): the next frame in play comes after a tick (core/run.h).
void enter_play();
// What the play core's events ask of the program, in the order they were reported: sounds, the
// item effects, the next level, the game over.
void act_on_play_events();
// The sizes of the loaded hero, shot and enemy pictures into the core's sprite table; after
// every change of those pictures.
void note_sprite_sizes();

// Raw held state of the input devices at one tick, before it becomes actions. The pad fields
// are the controller's d-pad and A/X buttons (joystick build: buttons 0 and 1, no d-pad).
struct play_devices {
    bool key_left;
    bool key_right;
    bool key_jump;
    bool key_shoot;
    bool pad_left;
    bool pad_right;
    bool pad_jump;
    bool pad_shoot;
    int stick_x; // left stick x (joystick build: axis 0), -32768..32767
};

play_input decide_play_input(const play_devices &devices);
// Ends the wait of each released button and masks the pad buttons still waiting.
void apply_pad_wait(play_devices &devices, pad_release_wait &wait);
// The keyboard's part of the held state: the keys bound to the four play actions that are down
// in keys (an SDL_GetKeyboardState array; null holds nothing).
void read_keyboard_play(const Uint8 *keys, play_devices &devices);
play_input read_play_input();
// The device's part of the held state (in the device layer's file of each build).
void read_device_play(play_devices &devices);

// Draws the screen cur_scr names into front; other values leave front as it is.
void draw_current_screen();
void handleInputEvent(SDL_Event *event);
// The frame loop's own reaction to one event (quit, size, Escape, Back, Start, hot-plug).
void handle_frame_event(const SDL_Event &event);
// back_to_menu and quit_game are the screen flow's (screens/interface.h).

// The device layer, one side per build (input_pad.cpp: the game controller; input_joystick.cpp:
// the raw joystick). Each reads what its device holds.
// Start-up: device events on, the devices counted, the first usable one opened.
void open_input_devices();
// Shut-down: closes the device in use.
void close_input_devices();
// The frame loop's device events: hot-plug, removal, and the buttons that act in every screen
// (Back; Start opens the pause screen). False for any other event.
bool handle_device_event(const SDL_Event &event);
// Prints how many joysticks are attached, as start-up reports it.
void report_joysticks();

// -1 for a stick pushed left or up, 1 for right or down, 0 within the dead zone (inclusive).
int stick_direction(Sint16 value);

// The music and effects volumes of the settings applied to the mixer (nothing without audio).
void apply_volumes();

// Hands the renderer this frame and swaps: front, the credits' own effect rule while they are
// shown, and the play clock, so that a demo played back shows the effects as recorded.
void show_frame();
// Starts the item's effect now on the play clock; an item without one changes nothing.
void activate_collect_shader_effect(int item_type);
// The settings' window mode applied to the open window at once (the options screen's window
// row): full screen at the desktop's size, a window of the settings' size, or the program's
// own default (the standard build full screen, the joystick build a 1440x1080 window).
void apply_window_setting();
// The desktop's size, or false when it cannot be read.
bool desktop_size(int &width, int &height);

// The device the player used last, for the controls the screens show.
enum input_device { device_keyboard, device_pad };
extern input_device device_in_use;
// Notes the device of a key, button, stick or hat event (a stick within the dead zone is no use).
void note_device_in_use(const SDL_Event &event);
