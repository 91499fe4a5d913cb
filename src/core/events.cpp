// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The frame: draw the current screen, drain the event queue, present.
#include "core/game.h"
#include "support/build.h"

#include <cstdio>

#include "core/run.h"
#include "level/level.h"
#include "render/render.h"
#include "screens/interface.h"
#include "screens/trace.h"
#include "support/clock.h"
#include "support/pixelbuffer.h"
#include "support/settings.h"

// Draws the screen that cur_scr names into front and empties SDL's event queue, both under
// game_lock, then presents the frame with the lock released. In run_frame an event is first
// offered to the options screen; one it does not take goes on to the menu and to the frame's
// shared handling, and reaches the device layer last. Play-back has a pass of its own, which
// answers only to resizing, quitting and Escape.
static SDL_Event e;

// The frame's trace line, with the buttons the devices hold (read only when tracing).
static void trace_this_frame() {
    play_input play{};
    menu_poll_input menu{};
    if (trace_enabled()) {
        play_devices d{};
        read_keyboard_play(SDL_GetKeyboardState(nullptr), d);
        read_device_play(d);
        play = decide_play_input(d);
        menu = read_menu_poll_input();
    }
    trace_frame(play, menu);
}

void draw_current_screen() {
    trace_this_frame();
    // A screen that draws only what changed finds the last frame it drew in front only when no
    // other screen has drawn since.
    static int drawn_last = -1;
    if (cur_scr != drawn_last) {
        forget_kept_frames();
        drawn_last = cur_scr;
    }
    switch (cur_scr) {
    case scr_intro:
        render_enter_level();
        break;
    case scr_game:
        play_map_frame(front);
        break;
    case scr_menu:
        render_start();
        break;
    case scr_credits:
        render_credits();
        break;
    case scr_pause:
        render_pause();
        break;
    case scr_options:
        render_options();
        break;
    default:
        break;
    }
}

void handleInputEvent(SDL_Event *event) {
    if (cur_scr == scr_menu) {
        handleInput(event);
    }
}

static void handle_window_event(const SDL_WindowEvent &w) {
    if (w.event != SDL_WINDOWEVENT_SIZE_CHANGED) {
        return;
    }
    WIDTH = w.data1;
    HEIGHT = w.data2;
    update_viewport(window);
}

// The keyboard's pause: the bound keys open the pause screen from play and leave it again.
static void take_pause_key() {
    if (cur_scr == scr_game) {
        pause_play();
        pause_expect_release();
    } else if (cur_scr == scr_pause) {
        resume_play();
    }
}

static void handle_frame_key(const SDL_KeyboardEvent &key) {
    const SDL_Scancode code = key.keysym.scancode;
    if (key_bound(settings, act_back, code)) {
        // The menu's poll comes back with it, so the stick and Start work there again.
        back_to_menu(true);
    } else if (!joystick_build && key.repeat == 0 && key_bound(settings, act_pause, code)) {
        take_pause_key();
    }
}

// The frame loop's own reactions; false for any other event.
static bool handle_shared_event(const SDL_Event &event) {
    switch (event.type) {
    case SDL_QUIT:
        quit_game();
        break;
    case SDL_WINDOWEVENT:
        handle_window_event(event.window);
        break;
    case SDL_KEYDOWN:
        handle_frame_key(event.key);
        break;
    default:
        return false;
    }
    return true;
}

void handle_frame_event(const SDL_Event &event) {
    if (!handle_shared_event(event)) {
        handle_device_event(event);
    }
}

// The frame's events, then the present; false once the program is to end.
static bool handle_events_and_present() {
    while (SDL_PollEvent(&e)) {
        note_device_in_use(e);
        if (options_take_event(e)) {
            continue;
        }
        handleInputEvent(&e);
        handle_frame_event(e);
    }
    const bool running = active == 1;
    show_frame();
    return running;
}

bool run_frame(frame_note *note) {
    draw_current_screen();
    if (note) {
        note->in_play = cur_scr == scr_game && player.level;
        if (note->in_play) {
            take_play_snapshot(player, note->state);
        }
    }
    return handle_events_and_present();
}

bool poll_playback_events() {
    bool stop = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT) {
            handle_window_event(event.window);
        }
        stop = stop || event.type == SDL_QUIT ||
               (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE);
    }
    return stop;
}

bool run_playback_frame() {
    draw_current_screen();
    const bool stop = poll_playback_events();
    show_frame();
    return stop;
}

bool game_frame() {
    if (play_clock_suspended()) {
        // Suspended, nothing of the game moves: no timed work and nothing drawn (a frame of play
        // drawn now could not be replayed), the last picture shown again and the events handled.
        return handle_events_and_present();
    }
    before_frame();
    const bool drawn_in_play = cur_scr == scr_game;
    frame_note note{};
    const bool running = run_frame(&note);
    keep_after_frame(drawn_in_play, note);
    return running;
}

void eventPump() {
    game_frame();
    SDL_Delay(10);
}

void show_frame() {
    present_frame(window, frame_request{front, cur_scr == scr_credits, play_clock_ms()});
}
