// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The page's program: start-up, then the frame loop as the browser's animation frames, one call
// each (emscripten_set_main_loop), and shut-down when the game ends. The browser must get its
// thread back after every frame, so the desktop's loops, which wait inside themselves, become
// steps here: the tick runs in the frame loop as in recorded play (one tick, then its frames,
// frame f at clock + f x tick_ms / frames per tick), and the screen timers run from the frame.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/demo.h"
#include "core/game.h"
#include "core/web.h"
#include "level/level.h"
#include "render/render.h"
#include "screens/interface.h"
#include "support/files.h"

namespace {

// A timed play-back works this long in each animation frame, then lets the page show it.
constexpr Uint32 timed_slice_ms = 25;
// Ticks started in one animation frame at most; a page held back catches up no faster.
constexpr int ticks_per_animation_frame_max = 4;

// One tick and the frames drawn after it, as the desktop's tick_and_frames runs them, in steps.
struct tick_in_progress {
    bool open;
    play_input input;
    uint32_t clock; // the play clock at the tick
    uint32_t pace;  // SDL's clock the frames are paced from
    int planned;    // frames to draw after the tick
    int per_tick;   // the spacing of the frames
    int drawn;      // frames drawn so far
    bool in_play;   // false once a frame left the game screen
    uint32_t state; // the play state's checksum after the last frame still in play
};

enum class web_mode { play, record, playback };

struct web_game {
    web_mode mode;
    bool timed;
    tick_in_progress tick;
    uint32_t next_tick; // SDL's clock of the next tick in play
    bool paced;         // the ticks follow one another tick_ms apart
    bool stop;
    bool ended; // shut down, the page waiting for its storage to end
    int status;
    // Recording: one level, from its first tick; the page offers the file once it is written.
    std::string record_path;
    bool record_started;
    bool record_offered;
    // Play-back.
    std::string demo_path;
    const char *level_file; // --run with the play-back: the level the demo plays on
    demo played;
    size_t next_entry;
    playback_result result;
    uint32_t began;
    uint32_t hash;
};

web_game game{};

uint32_t frame_offset(const tick_in_progress &t, int f) {
    const int spacing = t.per_tick > 0 ? t.per_tick : 1;
    return static_cast<uint32_t>(f * tick_ms / spacing);
}

void open_tick(const play_input &input, uint32_t clock, uint32_t pace, int planned, int per_tick,
               playback_result *result) {
    tick_in_progress &t = game.tick;
    t = tick_in_progress{true, input, clock, pace, planned, per_tick, 0, true, 0};
    lock_hold hold(game_lock);
    t.state = run_recorded_tick(input, clock, result);
}

// A timed play-back's frame: drawn into front like any other, but only the last of a slice is
// shown, at the next animation frame (the page shows one picture per animation frame anyway);
// true when quitting or Escape asked play-back to stop.
bool draw_timed_frame() {
    bool stop = false;
    lock_hold hold(game_lock);
    draw_current_screen();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        stop = stop || e.type == SDL_QUIT ||
               (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE);
    }
    return stop;
}

// Play and recording: one frame of the open tick, drawn as normal play draws, one per animation
// frame, at most the tick's planned count; false once the tick's frames are over (the next tick
// is due, or a frame left the game screen).
bool draw_play_frame() {
    tick_in_progress &t = game.tick;
    if (t.drawn >= t.planned || !t.in_play || game.stop ||
        static_cast<int32_t>(SDL_GetTicks() - t.pace) >= static_cast<int32_t>(tick_ms)) {
        t.open = false;
        return false;
    }
    {
        lock_hold hold(game_lock);
        set_play_clock(t.clock + frame_offset(t, t.drawn));
    }
    frame_note note{};
    game.stop = !run_frame(&note);
    ++t.drawn;
    lock_hold hold(game_lock);
    t.in_play = cur_scr == scr_game;
    // The state right after the frame's drawing, before its events: the last state in play.
    if (note.in_play) {
        t.state = play_snapshot_checksum(note.state);
    }
    return true;
}

// Play-back: draws the tick's frames whose time has come, the recorded count spread over the
// tick from its pace (all of them when timed); true once the tick's frames are over.
bool draw_playback_frames() {
    tick_in_progress &t = game.tick;
    while (t.drawn < t.planned && t.in_play && !game.stop) {
        const uint32_t due = t.pace + static_cast<uint32_t>(t.drawn * tick_ms / t.planned);
        if (!game.timed && static_cast<int32_t>(due - SDL_GetTicks()) > 0) {
            return false;
        }
        {
            lock_hold hold(game_lock);
            set_play_clock(t.clock + frame_offset(t, t.drawn));
        }
        game.stop = game.timed ? draw_timed_frame() : run_playback_frame();
        ++t.drawn;
        lock_hold hold(game_lock);
        t.in_play = cur_scr == scr_game;
        if (t.in_play) {
            t.state = play_state_checksum();
        }
    }
    // A tick that drew no frames still takes its time.
    if (t.drawn == 0 && !game.timed &&
        static_cast<int32_t>(t.pace + tick_ms - SDL_GetTicks()) > 0) {
        return false;
    }
    t.open = false;
    return true;
}

// The recorded file, offered to the player as a download; false, with the error printed, when
// the page cannot read it back.
bool offer_recording() {
    // clang-format off
    return EM_ASM_INT({
        const path = UTF8ToString($0);
        try {
            const bytes = FS.readFile(path);
            if (typeof zarnokOfferDemo === "function") {
                zarnokOfferDemo(path, bytes);
            }
            return 1;
        } catch (error) {
            err("Error: the recorded demo " + path + " cannot be read back: " +
                (error.errno !== undefined ? "error " + error.errno : error));
            return 0;
        }
    }, game.record_path.c_str()) != 0;
    // clang-format on
}

// Play, and recording: menus, intro and pause one frame each animation frame; in play a tick
// when it is due (75 ms after the last), then one frame of it per animation frame until the
// next is due, as recording paces them on the desktop.
void step_play() {
    const bool record = game.mode == web_mode::record;
    for (int ticks = 0; ticks < ticks_per_animation_frame_max && !game.stop; ++ticks) {
        if (game.tick.open) {
            if (draw_play_frame()) {
                return;
            }
            const tick_in_progress &t = game.tick;
            lock_hold hold(game_lock);
            if (record) {
                note_ending(recording_result());
                demo_record_tick(
                    demo_entry{t.input, static_cast<uint8_t>(t.drawn), t.clock, t.state});
            }
        }
        bool playing = false;
        play_input input{};
        {
            lock_hold hold(game_lock);
            if (active != 1) {
                game.stop = true;
                return;
            }
            playing = cur_scr == scr_game && level;
            if (record && playing && !game.record_started) {
                game.record_started = true;
                if (!demo_record_begin(game.record_path.c_str())) {
                    game.status = 1;
                    game.stop = true;
                    return;
                }
            }
            if (!playing) {
                if (record && cur_scr != scr_pause) {
                    demo_record_end();
                }
                // Off the game screen the play clock runs on, as in normal play.
                set_play_clock(SDL_GetTicks());
            }
            if (playing) {
                input = read_play_input();
            }
        }
        if (record && game.record_started && !game.record_offered && !demo_recording()) {
            game.record_offered = true;
            if (!offer_recording()) {
                game.status = 1;
            }
        }
        const uint32_t now = SDL_GetTicks();
        if (!playing) {
            game.paced = false;
            game.stop = !run_frame();
            return;
        }
        // The first tick, or one after a stall, starts the schedule again; else each tick
        // takes its due time as its clock, so ticks stay tick_ms apart.
        if (!game.paced || static_cast<int32_t>(now - game.next_tick) >= tick_ms) {
            game.next_tick = now;
        }
        if (static_cast<int32_t>(now - game.next_tick) < 0) {
            return;
        }
        game.paced = true;
        const uint32_t clock = game.next_tick;
        game.next_tick = clock + tick_ms;
        open_tick(input, clock, clock, demo_frames_per_tick, demo_frames_per_tick,
                  record ? &recording_result() : nullptr);
    }
}

bool start_playback() {
    std::vector<uint8_t> bytes;
    const char *path = game.demo_path.c_str();
    if (!read_whole_file(path, demo_file_max, bytes)) {
        fprintf(stderr, "Error: cannot read the demo %s: %s\n", path, last_file_error());
        return false;
    }
    std::string error;
    if (!parse_demo(bytes.data(), bytes.size(), game.played, error)) {
        fprintf(stderr, "Error: %s %s\n", path, error.c_str());
        return false;
    }
    if (!start_demo_level(game.played, path, game.level_file)) {
        return false;
    }
    lock_hold hold(game_lock);
    game.result = playback_result{};
    game.result.title = level->title;
    game.result.score = score;
    game.result.lives = lives;
    game.began = SDL_GetTicks();
    game.hash = 2166136261u;
    game.next_entry = 0;
    return true;
}

void finish_playback() {
    playback_result &r = game.result;
    r.frames_hash = game.hash;
    print_summary(r, game.timed, (SDL_GetTicks() - game.began) / 1000.0);
    if (game.status == 0 && !game.played.complete &&
        game.next_entry >= game.played.entries.size()) {
        fprintf(stderr, "Error: the demo %s is cut short: it ends after %zu ticks\n",
                game.demo_path.c_str(), game.played.entries.size());
        game.status = 3;
    }
    game.stop = true;
}

// Play-back: the demo's ticks at their pace, or as many as fit in a slice when timed.
void step_playback() {
    const uint32_t slice_end = SDL_GetTicks() + timed_slice_ms;
    if (game.timed) {
        present_frame();
    }
    for (;;) {
        if (!game.tick.open) {
            {
                lock_hold hold(game_lock);
                if (game.stop || cur_scr != scr_game || !level ||
                    game.next_entry >= game.played.entries.size()) {
                    finish_playback();
                    return;
                }
            }
            const uint32_t pace = game.began + game.result.ticks * tick_ms;
            if (!game.timed && static_cast<int32_t>(pace - SDL_GetTicks()) > 0) {
                return;
            }
            const demo_entry &e = game.played.entries[game.next_entry];
            open_tick(e.input, e.clock, pace, e.frames, game.played.header.frames_per_tick,
                      &game.result);
        }
        if (!draw_playback_frames()) {
            return;
        }
        playback_result &r = game.result;
        const demo_entry &e = game.played.entries[game.next_entry++];
        ++r.ticks;
        r.frames += static_cast<uint32_t>(game.tick.drawn);
        game.hash = (game.hash ^ front_checksum()) * 16777619u;
        {
            lock_hold hold(game_lock);
            note_ending(r);
        }
        // Escape or closing the page's window ends the play-back inside the tick: its frames
        // are not all drawn, so its state is not compared.
        if (!game.stop && game.tick.state != e.state) {
            fprintf(stderr,
                    "Error: the play-back differs from the recording at tick %u; it stops "
                    "there\n",
                    r.ticks);
            game.status = 2;
            finish_playback();
            return;
        }
        if (!game.timed || static_cast<int32_t>(SDL_GetTicks() - slice_end) >= 0) {
            return;
        }
    }
}

// The game ends: the recording is offered, everything shut down; the page itself ends once
// the kept files are in the browser's storage (see animation_frame).
void end_program() {
    game.ended = true;
    if (game.mode == web_mode::record) {
        lock_hold hold(game_lock);
        demo_record_end();
        demo_record_abandon();
    }
    if (game.mode == web_mode::record && game.record_started && !game.record_offered) {
        game.record_offered = true;
        if (!offer_recording()) {
            game.status = 1;
        }
    }
    game_shut_down();
    fflush(stdout);
}

void animation_frame() {
    if (game.ended) {
        if (!storage_busy()) {
            emscripten_cancel_main_loop();
            emscripten_force_exit(game.status);
        }
        return;
    }
    run_due_screen_timers(SDL_GetTicks());
    if (game.mode == web_mode::playback) {
        step_playback();
    } else {
        step_play();
    }
    if (game.stop) {
        end_program();
    }
}

} // namespace

int main(int argc, char **argv) {
    // Emscripten's C library starts with a umask that takes every permission away, so a file
    // made with the usual 0666 & ~umask (the recording's) could not be read back for the
    // download; a process here starts with 022, as a shell gives one.
    umask(022);
    command_line cl{};
    int status = 0;
    if (!game_start_up(argc, argv, cl, status)) {
        return status;
    }
    // The tick never runs on a timer here: play paces it in the frame, as recorded play does.
    tick_in_frame_loop = true;
    game.mode = cl.demo_file     ? web_mode::playback
                : cl.record_file ? web_mode::record
                                 : web_mode::play;
    game.timed = cl.timed_demo;
    game.next_tick = SDL_GetTicks();
    if (cl.record_file) {
        game.record_path = cl.record_file;
        std::string run_level;
        {
            lock_hold hold(game_lock);
            if (custom_level) {
                run_level.assign(custom_lvl, strnlen(custom_lvl, custom_lvl_size));
            }
        }
        if (!demo_record_prepare(cl.record_file, run_level.empty() ? nullptr : run_level.c_str())) {
            game_shut_down();
            return 1;
        }
    }
    if (cl.demo_file) {
        game.demo_path = cl.demo_file;
        // A level given with --run is the one the demo plays on.
        game.level_file = cl.run && !cl.run_too_long ? cl.run_file : nullptr;
        if (!start_playback()) {
            game.status = 1;
            game_shut_down();
            return 1;
        }
    }
    emscripten_set_main_loop(animation_frame, 0, 1);
    return 0;
}
