// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// A demo for the timed play-back, recorded in the benchmark through the game's own recorder.
// The recorder reads the keyboard through SDL_GetKeyboardState; this file's definition of it
// takes the place of SDL's for the game code linked into the benchmark and plays a key script
// while a recording runs, and passes SDL's own state through otherwise.
#include "bench.h"

#include <dlfcn.h>

#include <cstring>

#include "core/demo.h"
#include "core/game.h"
#include "core/run.h"
#include "level/level.h"
#include "render/render.h"
#include "screens/interface.h"

using sdl_keys_fn = const Uint8 *(*)(int *);

static int script_ticks = 0; // ticks left to script; 0: no recording is running
static int script_tick = 0;
static Uint8 script_keys[SDL_NUM_SCANCODES];

// Right all the way, a jump every 16 ticks, a shot every 10.
static void set_script_keys(int tick) {
    memset(script_keys, 0, sizeof script_keys);
    script_keys[SDL_SCANCODE_RIGHT] = 1;
    script_keys[SDL_SCANCODE_A] = tick % 16 < 2;
    script_keys[SDL_SCANCODE_S] = tick % 10 == 5;
}

extern "C" const Uint8 *SDL_GetKeyboardState(int *numkeys) {
    static sdl_keys_fn real =
        reinterpret_cast<sdl_keys_fn>(dlsym(RTLD_NEXT, "SDL_GetKeyboardState"));
    if (script_ticks <= 0) {
        return real ? real(numkeys) : nullptr;
    }
    if (numkeys) {
        *numkeys = SDL_NUM_SCANCODES;
    }
    // The recorder reads the keys once per tick; the quit after the last ends the recording.
    set_script_keys(script_tick++);
    if (script_tick == script_ticks) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
    return script_keys;
}

// Ends a recording that left play early (the hero lost a life, or reached the exit), whose
// loop then runs on at the intro without reading the keys again.
static Uint32 quit_late(Uint32, void *) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    return 0;
}

static void drain_quit_events() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
}

bool record_bench_demo(const std::string &path, int ticks, std::string &failure) {
    {
        reset_game_progress();
        // A new game's lives, handed over as play-back hands over a recorded start.
        play_snapshot start{};
        take_play_snapshot(player, start);
        start.lives = 10;
        restore_play_snapshot(player, start);
        reload_level();
        if (!player.level) {
            failure = "level 1 did not load for the demo";
            return false;
        }
        active = 1;
        start_play();
        script_tick = 0;
        script_ticks = ticks;
    }
    const SDL_TimerID watchdog =
        SDL_AddTimer(static_cast<Uint32>(ticks * tick_ms + 3000), quit_late, nullptr);
    int status = 1;
    if (demo_record_prepare(path.c_str(), nullptr)) {
        record_first_run();
        while (game_frame()) {
            SDL_Delay(10);
        }
        end_kept_run();
        status = demo_record_abandon() ? 1 : 0;
    }
    SDL_RemoveTimer(watchdog);
    drain_quit_events();
    script_ticks = 0;
    active = 1;
    reset_collect_shader_effect();
    if (status != 0 || script_tick < ticks) {
        failure = "the demo recording ended after " + std::to_string(script_tick) + " ticks";
        return false;
    }
    return true;
}
