// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The page's program: start-up, then the frame loop as the browser's animation frames, one call
// each (emscripten_set_main_loop), and shut-down when the game ends. The browser must get its
// thread back after every frame, so the page runs the desktop's frame step once per animation
// frame: game_frame for play, recording and the menus (the scheduler's due work, the frame at
// its play clock), and step_playback for play-back.
#include <SDL_mixer.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/demo.h"
#include "core/game.h"
#include "core/run.h"
#include "core/web.h"
#include "level/level.h"
#include "render/render.h"
#include "screens/interface.h"
#include "support/clock.h"

namespace {

// A timed play-back works this long in each animation frame, then lets the page show it.
constexpr Uint32 timed_slice_ms = 25;

enum class web_mode { play, record, playback };

struct web_game {
    web_mode mode;
    bool stop;
    bool ended;        // shut down, the page waiting for its storage to end
    bool hidden;       // the tab is hidden
    bool music_paused; // by hiding the tab
    int status;
    // Recording: one level, from its first tick; the page offers the file once it is written.
    std::string record_path;
    bool record_offered;
    playback_run playback;
};

web_game game{};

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

bool recording_written() {
    const kept_run &run = current_run();
    return run.begun && run.finished && !demo_recording();
}

// Paced: the frames whose time has come, the last of them drawn and shown; timed: frames for a
// slice, the last of them shown at the next animation frame.
void step_page_playback() {
    playback_run &p = game.playback;
    uint32_t wake = 0;
    if (!p.timed) {
        // Every frame whose time has come is played; only the last is drawn, and shown.
        bool drew = false;
        for (;;) {
            // A page slower than the recording keeps the recorded schedule: a tick due by now
            // runs at its own due time, even a whole interval late, with the frames after it.
            uint32_t due = 0;
            const uint32_t now = game_clock_ms();
            if (!p.entry_open && next_work_due(now, due) && static_cast<int32_t>(now - due) >= 0) {
                hurry_timed_work(proc_game);
            }
            const playback_step step = step_playback(p, false, wake);
            if (step == playback_step::finished) {
                game.status = p.status;
                game.stop = true;
                return;
            }
            if (step == playback_step::wait) {
                break;
            }
            drew = true;
        }
        if (drew) {
            show_frame();
        }
        return;
    }
    show_frame();
    const uint32_t slice_end = SDL_GetTicks() + timed_slice_ms;
    while (static_cast<int32_t>(SDL_GetTicks() - slice_end) < 0) {
        if (step_playback(p, false, wake) == playback_step::finished) {
            game.status = p.status;
            game.stop = true;
            return;
        }
    }
}

// The game ends: the recording is offered, everything shut down; the page itself ends once
// the kept files are in the browser's storage (see animation_frame).
void end_program() {
    game.ended = true;
    if (game.mode == web_mode::record) {
        bool failed = false;
        {
            end_kept_run();
            failed = demo_record_abandon();
        }
        if (failed) {
            game.status = 1;
        }
        if (current_run().begun && !game.record_offered) {
            game.record_offered = true;
            if (!offer_recording()) {
                game.status = 1;
            }
        }
    }
    game_shut_down();
    fflush(stdout);
}

// A hidden tab pauses: play goes to the pause screen, as the keyboard pause takes it, and the
// player resumes from there; recording and play-back suspend the play clock instead (nothing is
// recorded or played while hidden) and go on when the tab is shown again. The sound stops while
// hidden.
void page_visibility(bool hidden) {
    if (hidden == game.hidden || game.ended) {
        return;
    }
    game.hidden = hidden;
    if (hidden) {
        if (game.mode != web_mode::play) {
            suspend_play_clock();
        } else if (cur_scr == scr_game) {
            pause_play();
        }
        game.music_paused = Mix_PlayingMusic() && !Mix_PausedMusic();
        if (game.music_paused) {
            Mix_PauseMusic();
        }
    } else {
        if (game.mode != web_mode::play) {
            resume_play_clock();
        }
        if (game.music_paused) {
            Mix_ResumeMusic();
            game.music_paused = false;
        }
    }
    // The browser's audio as well, which would otherwise go on mixing silence; it is started
    // again only when it was running before.
    // clang-format off
    EM_ASM({
        const audio = Module.SDL2 && Module.SDL2.audioContext;
        if (!audio) {
            return;
        }
        if ($0) {
            Module.zarnokAudioWasRunning = audio.state === "running";
            audio.suspend().catch(() => {});
        } else if (Module.zarnokAudioWasRunning) {
            audio.resume().catch(() => {});
        }
    }, hidden);
    // clang-format on
}

EM_BOOL on_visibility_change(int, const EmscriptenVisibilityChangeEvent *e, void *) {
    page_visibility(e->hidden != 0);
    return EM_FALSE;
}

void animation_frame() {
    if (game.ended) {
        if (!storage_busy()) {
            emscripten_cancel_main_loop();
            emscripten_force_exit(game.status);
        }
        return;
    }
    if (game.hidden && game.mode != web_mode::play) {
        return; // a browser that still runs the frames of a hidden tab
    }
    if (game.mode == web_mode::playback) {
        step_page_playback();
    } else {
        game.stop = !game_frame();
        if (game.mode == web_mode::record && !game.record_offered && recording_written()) {
            game.record_offered = true;
            if (!offer_recording()) {
                game.status = 1;
            }
        }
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
    game.mode = cl.demo_file     ? web_mode::playback
                : cl.record_file ? web_mode::record
                                 : web_mode::play;
    if (cl.record_file) {
        game.record_path = cl.record_file;
        std::string run_level;
        {
            if (custom_level) {
                run_level.assign(custom_lvl, strnlen(custom_lvl, custom_lvl_size));
            }
        }
        if (!demo_record_prepare(cl.record_file, run_level.empty() ? nullptr : run_level.c_str())) {
            game_shut_down();
            return 1;
        }
        record_first_run();
    }
    if (cl.demo_file) {
        // A level given with --run is the one the demo plays on.
        const char *level_file = cl.run && !cl.run_too_long ? cl.run_file : nullptr;
        if (!start_playback(game.playback, cl.demo_file, cl.timed_demo, level_file)) {
            game_shut_down();
            return 1;
        }
        game.playback.shown_only = true;
    }
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, on_visibility_change);
    emscripten_set_main_loop(animation_frame, 0, 1);
    return 0;
}
