// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Screens: the menu timers, start menu, level intro, credits and pause screen.
#pragma once

#include <SDL.h>

#include <string>

#include "support/clock.h"

struct level_rec;

// Menu state.
extern int menu_level; // 0 main menu, 1 level-set menu
extern int cl_pos;     // main-menu row 0..2
extern int cl2_pos;    // level-set row 0..1
extern int shown_logo; // 1 once the logo-only first second is over

// Timer ids of the scheduler (support/clock.h), run on the main thread at the start of each frame;
// 0 = none.
extern SDL_TimerID check_start; // the 1000 ms start-menu poll
extern SDL_TimerID proc_game;   // the 75 ms game tick
extern SDL_TimerID check_in;    // the 225 ms start-menu poll

// Timer periods (the game tick's is tick_ms, with the level rules).
constexpr Uint32 menu_poll_fast_ms = 225;
constexpr Uint32 menu_poll_slow_ms = 1000;
constexpr Uint32 logo_delay_ms = 1000; // the logo alone, before the menu rows are shown

// Held state of the menu inputs at one poll, read once from the controller (or joystick).
struct menu_poll_input {
    bool up;
    bool down;
    bool select;
};

// The tick start_play starts: the program's live tick, or play-back's own (set by the program;
// with none, play stands still).
void set_play_tick(timed_work work, void *param);

// The screen flow (flow.cpp): each screen change with its timers and effects.
void start_logo_delay();     // start-up: the one-second logo timer
void start_slow_menu_poll(); // after the logo second, on the menu only
void show_new_game_menu();   // a new game's menu with its fast poll
void show_credits();         // the menu's Credits row
void show_level_intro();     // a level loaded
void start_play();           // the intro confirmed: all timers removed, the tick started
void pause_play();           // Start in play
void resume_play();          // A or Start on the pause screen
void leave_credits();        // effects emptied
void show_options();         // O (or Y) on the start menu: the menu polls stop
void leave_options();        // saves the settings, the menu with its poll
void reach_level_exit();     // effects emptied, the next level's intro
void reload_level();         // the next level loaded and its intro shown
void game_over();            // no lives left: a new game on the menu
// Back to the start menu from any screen (Escape, Back); on the menu itself, quit.
void back_to_menu(bool restart_menu_poll);
// The run ends: the frame loop stops at its next turn and the program shuts down.
void quit_game();

// Screen timers and game start.
void init_game();
void cleanup_all_timers();
// The timed work of the menu polls and the logo wait, run by the frame's pass of the scheduler.
Uint32 check_start_in(Uint32 interval, void *param);
Uint32 intro_wait(Uint32 interval, void *param);
void check_enter_in();
void credits_in();
// The poll's decision for one call: moves or selects, returns the next interval (0 ends it).
Uint32 menu_poll_step(const menu_poll_input &input, Uint32 interval);
// The device's side of the screens (in the device layer's file of each build): the menu poll's
// held states, the device's menu events, the intro's start and the credits' leave buttons.
menu_poll_input read_menu_poll_input();
void handle_menu_device_event(const SDL_Event &event);
bool device_intro_start_held();
bool device_credits_leave_held();
// The stick is off its centre now (either axis beyond the dead zone).
bool device_stick_pushed();

// Start menu.
void render_start();
// The start screen's frame drawn piece by piece, none of it from a layer or the frame before:
// what render_start draws where its layer cannot stand in for the frame. render_start keeps
// the menu's still part (all but the flashing title and cursor) drawn in a layer, drawn again
// only when what it shows changed, copies it into front, and over the frame it drew before
// draws only where the flashing texts were and are; byte for byte it draws this frame.
void draw_start_whole();
// Drops the layer: the pictures it was drawn from are going, and new ones may come at their
// addresses.
void forget_menu_layer();
// Makes the menu poll wait for its select buttons to be released before it selects again.
void menu_poll_expect_release();
void handleInput(SDL_Event *event);
// After the last life is lost: the menu shows "Game over - score N" until its next input.
void show_game_over_line(int final_score);
// The line shown, or empty.
std::string game_over_line();
void activate_menu_selection();
void menu_row_up();
void menu_row_down();

// Helpers shared by the screens; all draw into or map for front.
// Each channel rand() % 255, drawn red, green, blue in that order.
Uint32 random_colour();
// Draws picture at x, y with white as its colour key; a missing picture draws nothing.
void blit_keyed(SDL_Surface *picture, int x, int y);
// Sets white as the picture's colour key (once) and returns the key.
Uint32 white_key(SDL_Surface *picture);

// Calm effects (calm.cpp): a text colour that, with calm effects on, changes at most three
// times a second; slot tells the texts drawn in one frame apart (0 to 7).
Uint32 flashing_colour(int slot);
// The same for a single random channel value (rand() % 255).
Uint8 flashing_channel(int slot);
// A colour drawn anew every frame, shown as it is with calm effects off; with them on the slot's
// colour takes a drawn one at most three times a second. The caller draws every frame either
// way, so rand()'s sequence is the same with calm effects on or off.
Uint32 calm_colour(int slot, Uint32 drawn);
// The slots of calm_colour and flashing_colour / flashing_channel.
constexpr int calm_slot_score_line = 5;
constexpr int calm_slot_credits_motto = 6;
// The credits' blend factor with calm effects on: a still, even mix of logo and background.
constexpr float calm_credits_mix = 0.5f;
// With calm effects on, the frame of play drawn in target is tinted towards a warm gold by
// amount (0 to 1; see calm_item_cue), the gentle cue an item gives instead of its effect.
void tint_for_calm_cue(SDL_Surface *target, float amount);

// The controls the screens show for a device (in the device layer's file of each build): the
// start menu's select and options line, and the level intro's two lines.
struct control_hints {
    const char *menu;
    const char *menu_more; // below menu: the rest of what the device does there
    const char *pause;     // below the pause screen's lines
    const char *credits;   // in the credits' panel: how to leave
    const char *options;   // below the options screen's help
    const char *intro_play;
    const char *intro_more;
};
extern const control_hints device_hints;

// The play core's hit test on SDL rectangles: 1 when rectangle a (half-open, and wholly inside
// the 640x480 frame) meets rectangle b (closed on all four sides); the order matters.
int SDL_Colide(SDL_Rect a, SDL_Rect b);

// What the play core's events ask of the game, in the order they were reported: sounds, the
// item effects, the death line, the next level, the game over (play_events.cpp).
void act_on_play_events();
// Starts the item's effect now on the play clock; an item without one changes nothing.
void activate_collect_shader_effect(int item_type);

// The map view: render_map only draws the play state into target; play_map_frame is the whole
// frame of play: the play step, the drawing, then what the step's events ask for.
void render_map(SDL_Surface *target, const level_rec *record);
// The map drawn piece by piece, none of it from the layer or the frame before: what render_map
// draws where its layer cannot stand in for the backdrop (one smaller than the target, a
// clipped target, none at all). render_map keeps the backdrop and tiles drawn in a layer, drawn
// again only when the view scrolled or what it shows changed, copies it into the target, and
// over the frame it drew before draws only where something changed; byte for byte it draws this
// frame.
void render_map_whole(SDL_Surface *target, const level_rec *record);
void play_map_frame(SDL_Surface *target);
// Its drawing alone, at play clock now: render_map, then draw_over_map.
void draw_map_frame(SDL_Surface *target, uint32_t now);
// What goes over the map drawn at play clock now: the calm item cue's tint, the death line.
void draw_over_map(SDL_Surface *target, uint32_t now);
// The same frame of play, not drawn: for a play-back frame that is never shown.
void play_map_frame_unseen();
// After a death with lives_left (0 or more) lives: for a second of the play clock from now the
// frames of play show "Ouch! N lives left" in a strip under the top bar.
void show_death_line(int lives_left, uint32_t now);
// The line a frame of play at now shows, or empty.
std::string death_line(uint32_t now);
// Drops the layer: the pictures it was drawn from are going, and new ones may come at their
// addresses.
void forget_map_layer();

// Level intro.
void render_enter_level();
// Over the frame it drew before, the intro draws only where a text changed; after anything
// else drew into the frame (forget_kept_frames), the whole of it.

// Credits.
void render_credits();
// Over the frame they drew before, the credits draw the blend whole and over the panel only
// what changed; after anything else drew into the frame (forget_kept_frames), all of it.
// The animated blend of logo_pic and bg_pic at blend factor a into every pixel of dst (a
// 32-bit target of at most 640 x 480; any other is left alone); draws one rand() per pixel,
// column after column. Positions outside a picture, or a missing picture, read as black.
void credits_blend(SDL_Surface *dst, SDL_Surface *logo_pic, SDL_Surface *bg_pic, float a);
// The pictures are read once, on their first blend, and known again by their surface, pixels,
// format and size: their pixels must not change while they are in use, and before others may
// come at their addresses the blend forgets them.
void forget_credits_pictures();
// The same blend, with the draws of every pixel, but the pixels inside hole (when not null)
// left as they were: the credits' panel covers them.
void credits_blend_around(SDL_Surface *dst, SDL_Surface *logo_pic, SDL_Surface *bg_pic, float a,
                          const SDL_Rect *hole);
// The blend factor of the next credits frame after a.
float credits_next_alpha(float a);

// Options screen (options.cpp).
// What a device's event asks of the options screen (in the device layer's file of each build):
// a button, a hat or a stick pushed from the centre, each once.
enum class options_command { none, up, down, left, right, activate, leave };
options_command device_options_command(const SDL_Event &event);
void render_options();
// The options screen's reaction to a key or button; true when it took the event.
bool options_take_event(const SDL_Event &event);
// The screen at its first row, not waiting for a key.
void reset_options_screen();

// Pause screen.
struct pause_buttons {
    bool resume;  // A or Start (joystick build: button 1)
    bool abandon; // Y, B or Back (joystick build: button 0)
};
// The pause screen's two lines, naming the device's buttons.
struct pause_texts {
    const char *resume;
    const char *abandon;
};
extern const pause_texts device_pause_texts;
pause_buttons read_pause_buttons();
void render_pause();
// The pause screen's decision for one frame.
void pause_step(const pause_buttons &buttons);
// The keyboard's line on the pause screen, from the pause and back keys.
const char *pause_keyboard_text();
// Leaves the paused game for a new one on the menu (Y, B or Back).
void abandon_game();
// Makes the next resume wait for the resume buttons to be released first.
void pause_expect_release();
