// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The frame-cost benchmark: the game's figures as ratios to floors measured in the same run.
//
// Run in the resource directory (build/game). Each verdict compares the game with a floor that
// does the least any program must do for the same result, measured in this run and interleaved
// with the game's own figure, round after round, so that the machine's load moves both alike:
//   - the bare present (upload, clear, one letterbox quad, swap) in this window, frame by frame
//     between the game's presents and effect passes;
//   - the bare floor program (zarnok-bench-bare, built beside this one), started alternately
//     with the real ./zarnok, for start-up, quit, main-thread CPU per frame and peak memory;
//   - the same bare program run under valgrind's callgrind beside ./zarnok at the menu, playing
//     a demo back and in the credits, for the main thread's instructions per frame: an exact
//     count, where CPU time moves with the machine's load (this machine's kernel gives no
//     hardware instruction counter to perf);
//   - the effect passes as they stood when their guard was set (passes.cpp), drawn next to the
//     game's present in every frame: no pass may become dearer than that by more than the
//     spread of the rounds.
// The swap interval is 0 here so that a swap never waits for the display, and every timed
// present ends with glFinish so that the GPU's (or llvmpipe's) work is inside the figure.
// Exit status: 0 when every target is met, 3 when one is missed or could not be measured, 1
// when the benchmark cannot run at all.
#include "bench.h"

#include <ftw.h>
#include <glad/gles2.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "core/game.h"
#include "credits_reference.h"
#include "floor.h"
#include "level/level.h"
#include "passes.h"
#include "render/gl_objects.h"
#include "screens/interface.h"
#include "support/font.h"
#include "support/pixelbuffer.h"

constexpr int default_frames = 100;
constexpr int default_rounds = 5;
constexpr int warmup_frames = 20;
constexpr int frame_sleep_ms = 10; // the game's own sleep after every frame
constexpr int demo_ticks = 80;     // six seconds of play to record, 560 frames to play back

constexpr int counted_frames_n = 20; // frames callgrind counts in each program
constexpr int counted_from_frame = 8;
// Play is counted over more of the demo's 560 frames, from past its first tick's frames on.
constexpr int counted_play_frames_n = 140;
constexpr int counted_play_from_frame = 40;

// Targets, as ratios to the floors.
constexpr double present_ratio_max = 1.10;
constexpr double cpu_menu_ratio_max = 1.3;
constexpr double cpu_play_ratio_max = 1.5;
constexpr double instructions_menu_ratio_max = 1.3;
constexpr double instructions_play_ratio_max = 1.6;
constexpr double instructions_credits_ratio_max = 5.0;
constexpr double startup_ratio_max = 1.25;
constexpr double quit_gone_ratio_max = 1.25;
constexpr double quit_end_ratio_max = 1.2;
constexpr double memory_ratio_max = 1.3;
constexpr double credits_speedup_min = 15.0;

struct screen_case {
    const char *name;
    int scr;
};

static constexpr screen_case screens[] = {
    {"start menu", scr_menu}, {"level intro", scr_intro}, {"map view", scr_game},
    {"credits", scr_credits}, {"pause", scr_pause},
};

struct effect_case {
    const char *name;
    int items[collect_fx_capacity]; // item types pushed, 0 ends the list
};

// The effect passes run at 640x480 whatever the window, so their ratio to the empty present
// falls as the window grows: shown at both sizes, without a target.
static constexpr effect_case effects[] = {
    {"empty stack", {0}},        {"item 1 (kaleidoscope)", {1, 0}},
    {"item 2 (wobble)", {2, 0}}, {"item 4 (hypno)", {4, 0}},
    {"item 5 (ripple)", {5, 0}}, {"eight stacked (items 1-5,1-3)", {1, 2, 3, 4, 5, 1, 2, 3}},
};

// The screens whose instructions per frame are counted, each against the bare program.
struct counted_case {
    const char *name;
    bool demo;        // ./zarnok --playdemo, else ./zarnok
    const char *keys; // pressed from the first frame counted from on
    bool after_logo;  // frames counted from the end of the logo's second, else from the first
    int from_frame;
    int frames;
    double limit;
};

static constexpr counted_case counted_cases[] = {
    {"the menu", false, "", true, counted_from_frame, counted_frames_n,
     instructions_menu_ratio_max},
    {"play (--playdemo)", true, "", false, counted_play_from_frame, counted_play_frames_n,
     instructions_play_ratio_max},
    {"the credits", false, "Down,Space", true, counted_from_frame, counted_frames_n,
     instructions_credits_ratio_max},
};

// Play-back's own work, which play does not do: the frames' hash once per tick and the state
// checksum after every frame, counted apart from the play figure.
static const std::vector<std::string> playback_checks = {"front_checksum", "pixels_checksum",
                                                         "play_state_checksum"};

struct options {
    int frames = default_frames;
    int rounds = default_rounds;
    bool sessions = true;
    bool instructions = true;
    bool only_instructions = false;
};

static SDL_Event event_slot;
static bare_present floor_gl;
static pass_reference today_passes;
static int desktop_w = 0; // the full-screen window's size
static int desktop_h = 0;

double median_of(std::vector<double> v) {
    if (v.empty()) {
        return 0.0;
    }
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

double p99_of(std::vector<double> v) {
    if (v.empty()) {
        return 0.0;
    }
    std::sort(v.begin(), v.end());
    const size_t rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(v.size())));
    return v[std::max<size_t>(rank, 1) - 1];
}

double max_of(const std::vector<double> &v) {
    return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
}

double min_of(const std::vector<double> &v) {
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

std::vector<double> ratios_of(const ratio_row &r) {
    if (!r.ratio.empty()) {
        return r.ratio;
    }
    std::vector<double> out;
    for (size_t i = 0; i < r.game.size() && i < r.base.size(); ++i) {
        if (r.game[i] >= 0 && r.base[i] > 0) {
            out.push_back(r.game[i] / r.base[i]);
        }
    }
    return out;
}

double limit_of(const ratio_row &r) {
    if (!r.within_spread) {
        return r.limit;
    }
    const std::vector<double> ratios = ratios_of(r);
    return ratios.size() < spread_rounds_min ? 0.0 : 1.0 + max_of(ratios) - min_of(ratios);
}

int verdict_status(const std::vector<ratio_row> &rows) {
    for (const ratio_row &r : rows) {
        const std::vector<double> ratios = ratios_of(r);
        const double limit = limit_of(r);
        if (limit > 0 && (ratios.empty() || median_of(ratios) > limit)) {
            return 3;
        }
    }
    return 0;
}

static long long thread_cpu_ns() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

static double ms_since(long long start_ns) {
    return static_cast<double>(bench_now_ns() - start_ns) / 1e6;
}

static options parse_options(int argc, char **argv) {
    options o;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            o.frames = std::max(10, atoi(argv[++i]));
        } else if ((strcmp(argv[i], "--rounds") == 0 || strcmp(argv[i], "--runs") == 0) &&
                   i + 1 < argc) {
            o.rounds = std::max(1, atoi(argv[++i]));
        } else if (strcmp(argv[i], "--no-sessions") == 0) {
            o.sessions = false;
        } else if (strcmp(argv[i], "--no-instructions") == 0) {
            o.instructions = false;
        } else if (strcmp(argv[i], "--only-instructions") == 0) {
            o.only_instructions = true;
        } else {
            fprintf(stderr, "usage: zarnok-bench [--frames N] [--rounds N] [--no-sessions] "
                            "[--no-instructions | --only-instructions]\n");
            exit(1);
        }
    }
    return o;
}

// The marker library and the bare floor program are built next to the benchmark.
static std::string beside_me(const char *name) {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        return name;
    }
    self[n] = '\0';
    std::string dir(self);
    dir.erase(dir.rfind('/') + 1);
    return dir + name;
}

// Window and context as start-up makes them, full screen at the desktop's size, but with swap
// interval 0.
static bool open_window() {
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) < 0) {
        fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
        return false;
    }
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0) {
        WIDTH = mode.w;
        HEIGHT = mode.h;
    }
    desktop_w = WIDTH;
    desktop_h = HEIGHT;
    if (!set_gl_attributes()) {
        fprintf(stderr, "Error setting GL attributes: %s\n", SDL_GetError());
        return false;
    }
    window = SDL_CreateWindow("Zarnok benchmark", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              WIDTH, HEIGHT, fullscreen_flags);
    if (!window) {
        fprintf(stderr, "Error creating window: %s\n", SDL_GetError());
        return false;
    }
    gl_ctx = SDL_GL_CreateContext(window);
    if (!gl_ctx) {
        fprintf(stderr, "Error creating OpenGL ES context: %s\n", SDL_GetError());
        return false;
    }
    if (!gladLoadGLES2(reinterpret_cast<GLADloadfunc>(SDL_GL_GetProcAddress))) {
        fprintf(stderr, "Error initializing GLAD\n");
        return false;
    }
    SDL_GL_SetSwapInterval(0);
    if (init_gl_renderer() < 0 || !bare_present_open(floor_gl) ||
        !pass_reference_open(today_passes)) {
        return false;
    }
    update_viewport(window);
    front = SDL_CreateRGBSurfaceWithFormat(0, front_w, front_h, 32, SDL_PIXELFORMAT_ABGR8888);
    return front != nullptr;
}

// View cell j of column col, row row.
static int view_cell(int col, int row) {
    return col * cells_per_column + row;
}

// Level 1 of the game's own set, with the hero walking and enemies, shots and items in view.
static bool set_up_play_scene() {
    // The benchmark's loops stand in for the frame loop and never run the scheduler's due work:
    // the tick timer play gets never runs, and the scene holds still.
    reset_game_progress();
    reload_level();
    if (!player.level) {
        fprintf(stderr, "zarnok-bench: level 1 did not load\n");
        return false;
    }
    // The scene is handed to the player's state as play-back hands over a recorded start.
    play_snapshot scene{};
    take_play_snapshot(player, scene);
    scene.score = 120;
    scene.lives = 10;
    scene.hero.facing = 0; // facing left: the mirrored copy, the dearer way to draw the hero
    scene.hero_ani = 1;
    scene.jump_ok = 1;
    scene.jump = 0;
    scene.shoot_ani = 0;
    for (int k = 0; k < 8; ++k) {
        enemy_rec &e = scene.evil[static_cast<size_t>(k)];
        fill_evil(&e, scene.offset + view_cell(4 + 3 * k, 17), 0);
        e.frame = k % 5;
        e.dir = k % 2;
    }
    for (int k = 0; k < 12; ++k) {
        rls_particle(scene.emiter.data(), scene.offset + view_cell(2 + 2 * k, 19), 1, k % 2);
    }
    for (int k = 0; k < 10; ++k) {
        level_item &item = scene.items[static_cast<size_t>(k)];
        item.cell = scene.offset + view_cell(3 + 3 * k, 21);
        item.type = 1 + k % 5;
    }
    restore_play_snapshot(player, scene);
    if (tile_block_safe(player, player.offset + player.hero.cell) == exit_tile) {
        fprintf(stderr, "zarnok-bench: the hero starts on an exit tile\n");
        return false;
    }
    return true;
}

static void drain_events() {
    while (SDL_PollEvent(&event_slot)) {
    }
}

// The game's own screen change from the screen shown to scr.
static void go_to_screen(int scr) {
    switch (scr) {
    case scr_menu:
        if (cur_scr == scr_credits) {
            leave_credits();
        } else {
            back_to_menu(false); // no menu poll: nothing is to select rows meanwhile
        }
        break;
    case scr_intro:
        show_level_intro();
        break;
    case scr_game:
        if (cur_scr == scr_pause) {
            resume_play();
        } else {
            start_play();
        }
        break;
    case scr_credits:
        show_credits();
        break;
    case scr_pause:
        pause_play();
        break;
    default:
        break;
    }
}

// Puts the screen up again, unless it is up; false when it was not, for a screen may leave
// itself (it polls input) and the check reports it.
static bool enter_screen(int scr) {
    const bool stayed = cur_scr == scr;
    if (!stayed) {
        go_to_screen(scr);
    }
    return stayed;
}

static void push_effects(const effect_case &fx) {
    reset_collect_shader_effect();
    for (int item : fx.items) {
        if (item == 0) {
            break;
        }
        activate_collect_shader_effect(item);
    }
}

// One row: before(i) runs untimed ahead of every frame i, then work() is timed. Frames below 0
// warm up and are not kept.
template <typename Before, typename Work>
static bench_figure time_rows(std::string name, int frames, int warmup, Before before, Work work) {
    bench_figure f{std::move(name), {}};
    for (int i = -warmup; i < frames; ++i) {
        before(i);
        const long long t = bench_now_ns();
        work();
        const double ms = ms_since(t);
        if (i >= 0) {
            f.ms.push_back(ms);
        }
    }
    return f;
}

// The CPU drawing of one screen into front, as the frame loop does it.
static bench_figure time_screen(const screen_case &s, int frames, int &left_screen) {
    return time_rows(
        std::string("draw: ") + s.name, frames, warmup_frames,
        [&](int i) {
            drain_events();
            if (!enter_screen(s.scr) && i > -warmup_frames) {
                ++left_screen;
            }
        },
        [] {
            draw_current_screen(); // enter_screen made s.scr current
        });
}

// The memory-traffic floor of any full-frame pass.
static bench_figure time_frame_copy(int frames) {
    const size_t bytes = static_cast<size_t>(front->pitch) * front->h;
    std::vector<uint8_t> copy(bytes);
    unsigned sum = 0;
    size_t next = 0;
    bench_figure f = time_rows(
        "baseline: copy of one 640x480 32-bit frame", frames, warmup_frames, [](int) {},
        [&] {
            memcpy(copy.data(), front->pixels, bytes);
            sum += copy[next++ % bytes];
        });
    // Keeps the copies observable.
    if (sum == 0xffffffffu) {
        printf(" ");
    }
    return f;
}

static bench_figure time_blend(bool reference, int frames) {
    float a = 0.0f;
    const int warmup = warmup_frames / 4;
    // Drawn into front besides the screens: none of them may build on the frame it holds.
    forget_kept_frames();
    return time_rows(
        reference ? "baseline: credits blend, per-pixel reference"
                  : "credits blend alone (credits_blend)",
        frames, warmup,
        [&](int i) {
            if (i > -warmup) {
                a = credits_next_alpha(a);
            }
        },
        [&] {
            if (reference) {
                reference_credits_blend(front, logo, bg, a);
            } else {
                credits_blend(front, logo, bg, a);
            }
        });
}

// ---- The interleaved rounds ----

// The bare floor's frame: front as it stands, letterboxed, swapped.
static void present_bare() {
    bare_present_draw(floor_gl, front->pixels, WIDTH, HEIGHT);
    SDL_GL_SwapWindow(window);
}

static float shader_clock_now() {
    timespec ts{};
    timespec_get(&ts, TIME_UTC);
    return shader_clock_seconds(static_cast<long long>(ts.tv_sec), ts.tv_nsec);
}

// One present of an effect case, timed to its end on the GPU: the game's own, or today's passes
// kept in passes.cpp, given the very passes the game's effect stack holds.
static double timed_present(const effect_case &fx, bool today) {
    push_effects(fx);
    collect_fx_frame frame{};
    if (today) {
        frame = collect_fx_take_frame(play_clock_ms(), true);
    }
    const long long t = bench_now_ns();
    if (today) {
        pass_reference_draw(today_passes, front->pixels, frame, shader_clock_now(), viewport_x,
                            viewport_y, viewport_w, viewport_h);
        SDL_GL_SwapWindow(window);
    } else {
        show_frame();
    }
    glFinish();
    return ms_since(t);
}

struct present_medians {
    double bare = 0.0;
    std::vector<double> game;  // per effect case
    std::vector<double> today; // per effect case after the empty stack; [0] unused
    // The median of the game's present over today's drawn next to it in the same frame: the two
    // share the machine's load of the moment, which a ratio of medians would not.
    std::vector<double> over_today;
};

// Wall time of every kind of present, one frame of each kind after another: the bare floor,
// then the game's present with each effect case, each effect beside today's passes of it, in an
// order that swaps every frame. Medians of the frames.
static present_medians round_of_presents(int frames) {
    const size_t cases = std::size(effects);
    std::vector<double> bare;
    std::vector<std::vector<double>> game(cases);
    std::vector<std::vector<double>> today(cases);
    std::vector<std::vector<double>> pairs(cases);
    for (int i = -warmup_frames; i < frames; ++i) {
        drain_events();
        long long t = bench_now_ns();
        present_bare();
        glFinish();
        if (i >= 0) {
            bare.push_back(ms_since(t));
        }
        for (size_t k = 0; k < cases; ++k) {
            double pair[2] = {0.0, 0.0}; // the game's, today's
            for (int turn = 0; turn < (k == 0 ? 1 : 2); ++turn) {
                drain_events();
                const bool is_today = k > 0 && (turn + i) % 2 == 1;
                pair[is_today ? 1 : 0] = timed_present(effects[k], is_today);
            }
            if (i >= 0) {
                game[k].push_back(pair[0]);
                if (k > 0) {
                    today[k].push_back(pair[1]);
                    pairs[k].push_back(pair[0] / pair[1]);
                }
            }
        }
    }
    present_medians m;
    m.bare = median_of(bare);
    for (size_t k = 0; k < cases; ++k) {
        m.game.push_back(median_of(game[k]));
        m.today.push_back(median_of(today[k]));
        m.over_today.push_back(median_of(pairs[k]));
    }
    return m;
}

// Main-thread CPU of whole frames as the frame loop runs them (draw, events, present, the
// 10 ms sleep between): the bare frame, then each screen in turn. Medians, bare first.
static std::vector<double> round_of_frame_cpu(int frames, int &left_screen) {
    push_effects(effects[0]);
    const size_t kinds = std::size(screens) + 1;
    std::vector<std::vector<double>> ms(kinds + 1); // the last: the game's present alone
    for (int i = -warmup_frames / 2; i < frames; ++i) {
        for (size_t k = 0; k < kinds; ++k) {
            SDL_Delay(frame_sleep_ms);
            // This loop changes the screen itself; only a change within the frame counts.
            if (k > 0) {
                enter_screen(screens[k - 1].scr);
            }
            const long long t = thread_cpu_ns();
            if (k == 0) {
                drain_events();
                present_bare();
            } else {
                {
                    draw_current_screen();
                    while (SDL_PollEvent(&event_slot)) {
                        handleInputEvent(&event_slot);
                        handle_frame_event(event_slot);
                    }
                    if (i > -warmup_frames / 2 && cur_scr != screens[k - 1].scr) {
                        ++left_screen;
                    }
                }
                const long long p = thread_cpu_ns();
                show_frame();
                if (i >= 0 && screens[k - 1].scr == scr_game) {
                    ms[kinds].push_back(static_cast<double>(thread_cpu_ns() - p) / 1e6);
                }
            }
            if (i >= 0) {
                ms[k].push_back(static_cast<double>(thread_cpu_ns() - t) / 1e6);
            }
        }
    }
    std::vector<double> medians;
    for (const std::vector<double> &v : ms) {
        medians.push_back(median_of(v));
    }
    return medians;
}

// The verdict table's rows, in the order printed.
enum row_id {
    row_present,
    row_effect_first, // one row per effect after the empty stack, at the window's size
    row_effect_small_first = row_effect_first + std::size(effects) - 1, // and at 640x480
    row_guard_first = row_effect_small_first + std::size(effects) - 1,  // against today's passes
    row_guard_small_first = row_guard_first + std::size(effects) - 1,   // and at 640x480
    row_instructions_first = row_guard_small_first + std::size(effects) - 1,
    row_raw_first = row_instructions_first + std::size(counted_cases), // rep movsb counted
    row_cpu_program = row_raw_first + std::size(counted_cases),
    row_cpu_play,
    row_cpu_screen_first, // one per screen, in the benchmark's window
    row_cpu_present = row_cpu_screen_first + std::size(screens),
    row_startup,
    row_quit_gone,
    row_quit_end,
    row_memory,
    row_timedemo,
    row_count
};

static std::vector<ratio_row> verdict_rows() {
    std::vector<ratio_row> rows(row_count);
    rows[row_present] = {"empty-stack present (ms)", "bare present", {}, {}, present_ratio_max};
    for (size_t i = 1; i < std::size(effects); ++i) {
        rows[row_effect_first + i - 1] = {std::string("effect pass: ") + effects[i].name +
                                              ", window (ms)",
                                          "empty-stack present",
                                          {},
                                          {},
                                          0.0};
        rows[row_effect_small_first + i - 1] = {std::string("effect pass: ") + effects[i].name +
                                                    ", 640x480 (ms)",
                                                "empty present 640x480",
                                                {},
                                                {},
                                                0.0};
        for (const size_t first : {size_t{row_guard_first}, size_t{row_guard_small_first}}) {
            ratio_row &r = rows[first + i - 1];
            r.name = std::string("  guard: ") + effects[i].name +
                     (first == row_guard_first ? ", window (ms)" : ", 640x480 (ms)");
            r.floor = "today's passes";
            r.within_spread = true;
        }
    }
    for (size_t i = 0; i < std::size(counted_cases); ++i) {
        rows[row_instructions_first + i] = {std::string("main-thread instructions per frame, ") +
                                                counted_cases[i].name + " (M)",
                                            "bare program",
                                            {},
                                            {},
                                            counted_cases[i].limit};
        // The same with `rep movsb`, whose every byte callgrind counts: shown, without a target.
        rows[row_raw_first + i] = {std::string("  raw, rep movsb counted by the byte: ") +
                                       counted_cases[i].name + " (M)",
                                   "bare program",
                                   {},
                                   {},
                                   0.0};
    }
    rows[row_cpu_program] = {"main-thread CPU per frame, ./zarnok at the menu (ms)",
                             "bare program",
                             {},
                             {},
                             cpu_menu_ratio_max};
    rows[row_cpu_play] = {"main-thread CPU per frame, ./zarnok --playdemo (ms)",
                          "bare program",
                          {},
                          {},
                          cpu_play_ratio_max};
    // In this window: where the whole program's time goes, shown without a target.
    for (size_t i = 0; i < std::size(screens); ++i) {
        rows[row_cpu_screen_first + i] = {std::string("  main-thread CPU per frame: ") +
                                              screens[i].name + " (ms)",
                                          "bare frame",
                                          {},
                                          {},
                                          0.0};
    }
    rows[row_cpu_present] = {
        "  main-thread CPU of the empty-stack present (ms)", "bare frame", {}, {}, 0.0};
    rows[row_startup] = {
        "start-up, launch to first frame (ms)", "bare program", {}, {}, startup_ratio_max};
    rows[row_quit_gone] = {
        "quit to the window gone (ms)", "bare program", {}, {}, quit_gone_ratio_max};
    rows[row_quit_end] = {
        "quit to the process end (ms)", "bare program", {}, {}, quit_end_ratio_max};
    rows[row_memory] = {"peak resident memory (MB)", "bare program", {}, {}, memory_ratio_max};
    rows[row_timedemo] = {"timed demo, ms per frame", "bare present", {}, {}, 0.0};
    return rows;
}

struct program_paths {
    std::string marker;
    std::string bare;
    std::string demo; // empty: no demo to time
};

// Both programs once, in turns that alternate between rounds; the game's call timings kept.
static bool round_of_sessions(int round, const program_paths &paths, std::vector<ratio_row> &rows,
                              std::vector<session_run> &game_runs) {
    // The game from its start (the logo and the menu), the game playing the demo back at its
    // own pace (the map view), and the bare program.
    const std::vector<std::string> programs[] = {
        {"./zarnok"}, {"./zarnok", "--playdemo", paths.demo}, {paths.bare}};
    const bool play = !paths.demo.empty();
    session_run runs[3];
    for (int turn = 0; turn < 3; ++turn) {
        const int kind = (turn + round) % 3;
        std::string failure;
        if (kind == 1 && !play) {
            continue;
        }
        if (!run_session(programs[kind], paths.marker, runs[kind], failure)) {
            fprintf(stderr, "zarnok-bench: %s\n", failure.c_str());
            return false;
        }
    }
    const session_run &g = runs[0];
    const session_run &b = runs[2];
    game_runs.push_back(g);
    if (play) {
        rows[row_cpu_play].game.push_back(runs[1].cpu_per_frame);
        rows[row_cpu_play].base.push_back(b.cpu_per_frame);
    }
    const std::pair<row_id, double session_run::*> figures[] = {
        {row_cpu_program, &session_run::cpu_per_frame}, {row_startup, &session_run::to_first_frame},
        {row_quit_gone, &session_run::quit_to_gone},    {row_quit_end, &session_run::quit_to_end},
        {row_memory, &session_run::peak_rss_mb},
    };
    for (const auto &f : figures) {
        rows[f.first].game.push_back(g.*f.second);
        rows[f.first].base.push_back(b.*f.second);
    }
    return true;
}

// The main thread's instructions per frame of the game and of the bare program, once for each
// counted screen, with glibc's memcpy on its vector loop and then as it comes (raw): the counts
// are exact, so one run each is the figure. Play-back's checks are counted apart and shown.
static void count_instructions(const program_paths &paths, std::vector<ratio_row> &rows) {
    for (size_t i = 0; i < std::size(counted_cases); ++i) {
        const counted_case &c = counted_cases[i];
        if (c.demo && paths.demo.empty()) {
            continue;
        }
        const std::vector<std::string> game =
            c.demo ? std::vector<std::string>{"./zarnok", "--playdemo", paths.demo}
                   : std::vector<std::string>{"./zarnok"};
        for (const bool vector_copy : {true, false}) {
            ratio_row &row = rows[(vector_copy ? row_instructions_first : row_raw_first) + i];
            const counted_frames how{
                c.after_logo, c.from_frame, c.frames,
                c.keys,       vector_copy,  c.demo ? playback_checks : std::vector<std::string>{}};
            counted_frames bare_how = how;
            bare_how.keys = "";
            bare_how.apart.clear();
            std::string failure;
            printf("counting instructions: %s, %s\n", c.name,
                   vector_copy ? "vector memcpy" : "raw memcpy");
            const frame_instructions g = count_frame_instructions(game, paths.marker, how, failure);
            const frame_instructions b =
                g.per_frame < 0
                    ? frame_instructions{}
                    : count_frame_instructions({paths.bare}, paths.marker, bare_how, failure);
            if (g.per_frame < 0 || b.per_frame < 0) {
                fprintf(stderr, "zarnok-bench: %s\n", failure.c_str());
                continue;
            }
            row.game.push_back(g.per_frame / 1e6);
            row.base.push_back(b.per_frame / 1e6);
            if (c.demo) {
                printf("  counted apart: play-back's frame hash and state checksums, %.3f M per "
                       "frame\n",
                       g.apart / 1e6);
            }
        }
    }
}

// The window at w x h (0 x 0: full screen at the desktop's size again, as start-up makes it),
// waited for until the drawable has that size, with the viewport updated.
static bool resize_window(int w, int h) {
    const int want_w = w == 0 ? desktop_w : w;
    const int want_h = w == 0 ? desktop_h : h;
    if (w == 0) {
        SDL_SetWindowSize(window, want_w, want_h);
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN);
    } else {
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, w, h);
    }
    for (int tries = 0; tries < 200; ++tries) {
        drain_events();
        int dw = 0;
        int dh = 0;
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        if (dw == want_w && dh == want_h) {
            WIDTH = dw;
            HEIGHT = dh;
            update_viewport(window);
            return true;
        }
        SDL_Delay(5);
    }
    return false;
}

static void print_row(const bench_figure &f, double copy_ms, double ref_ms) {
    const double med = median_of(f.ms);
    printf("%-48s %5zu %9.3f %9.3f %9.3f %9.1f %8.4f\n", f.name.c_str(), f.ms.size(), med,
           p99_of(f.ms), max_of(f.ms), copy_ms > 0 ? med / copy_ms : 0.0,
           ref_ms > 0 ? med / ref_ms : 0.0);
}

static void print_verdicts(const std::vector<ratio_row> &rows, int rounds) {
    printf("\nagainst the floors, medians of %d interleaved rounds (ratio: median [lowest - "
           "highest round]):\n",
           rounds);
    printf("%-52s %9s %9s  %-20s %-20s %s\n", "figure", "game", "floor", "floor is", "ratio",
           "target");
    for (const ratio_row &r : rows) {
        const std::vector<double> ratios = ratios_of(r);
        if (ratios.empty()) {
            printf("%-52s %9s %9s  %-20s %-20s %s\n", r.name.c_str(), "-", "-", r.floor.c_str(),
                   "not measured", r.limit > 0 || r.within_spread ? "MISSED" : "");
            continue;
        }
        char ratio[64];
        snprintf(ratio, sizeof ratio, "%.2fx [%.2f - %.2f]", median_of(ratios), min_of(ratios),
                 max_of(ratios));
        char target[48] = "";
        const double limit = limit_of(r);
        if (limit > 0) {
            snprintf(target, sizeof target, "<= %.2fx%s %s", limit,
                     r.within_spread ? " (1 + spread)" : "",
                     median_of(ratios) <= limit ? "met" : "MISSED");
        } else if (r.within_spread) {
            snprintf(target, sizeof target, "needs %zu rounds", spread_rounds_min);
        }
        printf("%-52s %9.3f %9.3f  %-20s %-20s %s\n", r.name.c_str(), median_of(r.game),
               median_of(r.base), r.floor.c_str(), ratio, target);
    }
}

// Where the game's start-up and quit time goes: the calls the marker library times.
static void print_session_calls(const std::vector<session_run> &runs) {
    if (runs.empty()) {
        return;
    }
    printf("\n./zarnok's marked calls, medians of %zu runs (ms):", runs.size());
    std::vector<double> exec;
    for (const session_run &r : runs) {
        exec.push_back(r.exec);
    }
    printf(" exec and libraries %.1f", median_of(exec));
    for (int c = 0; c < session_calls; ++c) {
        std::vector<double> ms;
        for (const session_run &r : runs) {
            if (r.calls[c] >= 0) {
                ms.push_back(r.calls[c]);
            }
        }
        if (!ms.empty()) {
            printf(", %s %.1f", session_call_names[c], median_of(ms));
        }
    }
    printf("\n");
}

// Records the demo the timed play-back plays; an empty path when it could not be made.
static std::string make_bench_demo(std::string &dir) {
    char pattern[] = "/tmp/zarnok-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        return "";
    }
    dir = pattern;
    const std::string path = dir + "/level1.zdm";
    std::string failure;
    if (!record_bench_demo(path, demo_ticks, failure)) {
        fprintf(stderr, "zarnok-bench: %s\n", failure.c_str());
        return "";
    }
    return path;
}

// One round's effect rows: each pass against the empty-stack present, and against today's.
static void add_effect_rounds(const present_medians &m, size_t effect_row, size_t guard_row,
                              std::vector<ratio_row> &rows) {
    for (size_t i = 1; i < std::size(effects); ++i) {
        rows[effect_row + i - 1].game.push_back(m.game[i]);
        rows[effect_row + i - 1].base.push_back(m.game[0]);
        rows[guard_row + i - 1].game.push_back(m.game[i]);
        rows[guard_row + i - 1].base.push_back(m.today[i]);
        rows[guard_row + i - 1].ratio.push_back(m.over_today[i]);
    }
}

static void run_rounds(const options &opt, const program_paths &paths, std::vector<ratio_row> &rows,
                       int &left_screen, bool &failed) {
    std::vector<session_run> game_runs;
    enter_screen(scr_game);
    { play_map_frame(front); }
    for (int round = 0; round < opt.rounds; ++round) {
        printf("round %d of %d\n", round + 1, opt.rounds);
        if (opt.sessions && !failed) {
            failed = !round_of_sessions(round, paths, rows, game_runs);
        }
        enter_screen(scr_game);
        const present_medians present = round_of_presents(opt.frames);
        rows[row_present].game.push_back(present.game[0]);
        rows[row_present].base.push_back(present.bare);
        add_effect_rounds(present, row_effect_first, row_guard_first, rows);
        const int full_w = WIDTH;
        const int full_h = HEIGHT;
        if (resize_window(bare_picture_w, bare_picture_h)) {
            add_effect_rounds(round_of_presents(opt.frames), row_effect_small_first,
                              row_guard_small_first, rows);
        }
        if (!resize_window(0, 0) || WIDTH != full_w || HEIGHT != full_h) {
            fprintf(stderr, "zarnok-bench: the window did not come back to %dx%d\n", full_w,
                    full_h);
        }
        const std::vector<double> cpu = round_of_frame_cpu(opt.frames / 3, left_screen);
        for (size_t i = 0; i < std::size(screens); ++i) {
            rows[row_cpu_screen_first + i].game.push_back(cpu[i + 1]);
            rows[row_cpu_screen_first + i].base.push_back(cpu[0]);
        }
        rows[row_cpu_present].game.push_back(cpu.back());
        rows[row_cpu_present].base.push_back(cpu[0]);
        if (!paths.demo.empty() && !failed) {
            std::string failure;
            const double fps = run_timedemo("./zarnok", paths.demo, failure);
            if (fps <= 0) {
                fprintf(stderr, "zarnok-bench: %s\n", failure.c_str());
                failed = true;
            } else {
                rows[row_timedemo].game.push_back(1000.0 / fps);
                rows[row_timedemo].base.push_back(present.bare);
            }
        }
    }
    print_session_calls(game_runs);
}

static void close_all() {
    free_assets();
    clear_play_state(player);
    bare_present_close(floor_gl);
    pass_reference_close(today_passes);
    release_gl_renderer();
    SDL_FreeSurface(front);
    front = nullptr;
    SDL_DestroyWindow(window);
    window = nullptr;
    SDL_Quit();
}

// The player's settings (the ghost, the level timer) and kept runs would change what is drawn
// and timed: the benchmark and every program it starts read empty ones of their own, in a
// directory removed at the end.
static std::string private_xdg_home() {
    char pattern[] = "/tmp/znk-bench-home-XXXXXX";
    if (!mkdtemp(pattern)) {
        return "";
    }
    const std::string home = pattern;
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    return home;
}

static void remove_private_home(const std::string &home) {
    if (!home.empty()) {
        nftw(
            home.c_str(),
            [](const char *path, const struct stat *, int, struct FTW *) { return remove(path); },
            8, FTW_DEPTH | FTW_PHYS);
    }
}

int main(int argc, char **argv) {
    setvbuf(stdout, nullptr, _IOLBF, 0);
    const options opt = parse_options(argc, argv);
    const std::string home = private_xdg_home();
    struct home_removal {
        std::string dir;
        ~home_removal() {
            remove_private_home(dir);
        }
    } removal{home};
    if (access("img/col1.bmp", R_OK) != 0) {
        fprintf(stderr, "zarnok-bench: run me in the resource directory (build/game)\n");
        return 1;
    }
    program_paths paths{beside_me("libznk_bench_swapmark.so"), beside_me("zarnok-bench-bare"), ""};
    if (opt.sessions && (access("./zarnok", X_OK) != 0 || access(paths.bare.c_str(), X_OK) != 0)) {
        fprintf(stderr, "zarnok-bench: ./zarnok or %s is missing\n", paths.bare.c_str());
        return 1;
    }
    // Before any GL context: the same llvmpipe threads here as in every program started.
    setenv("LP_NUM_THREADS", llvmpipe_threads, 1);
    printf("zarnok-bench: %d frames per figure, %d rounds, %ld cores online, llvmpipe threads "
           "LP_NUM_THREADS=%s\n",
           opt.frames, opt.rounds, sysconf(_SC_NPROCESSORS_ONLN), llvmpipe_threads);
    printf("instructions: counted by callgrind on the main thread with %s (vector memcpy and "
           "memset), and raw as glibc chooses\n",
           vector_copy_tunables);
    if (!open_window()) {
        return 1;
    }
    // The start-up's picture and font loading; sounds play no part in drawing.
    open_fonts();
    load_pictures();
    use_live_play_tick();
    printf("GL: %s | %s | window %dx%d, letterbox %dx%d at %d,%d\n",
           reinterpret_cast<const char *>(glGetString(GL_RENDERER)),
           reinterpret_cast<const char *>(glGetString(GL_VERSION)), WIDTH, HEIGHT, viewport_w,
           viewport_h, viewport_x, viewport_y);
    if (!logo || !bg || !hgfx[0]) {
        fprintf(stderr, "zarnok-bench: the game's pictures are missing\n");
        return 1;
    }
    std::string demo_dir;
    if (opt.sessions) {
        paths.demo = make_bench_demo(demo_dir);
    }
    if (!set_up_play_scene()) {
        return 1;
    }
    // The logo's second is over, as its timer ends it: the menu shows its rows.
    intro_wait(0, nullptr);

    std::vector<bench_figure> all;
    all.push_back(time_frame_copy(opt.frames));
    all.push_back(time_blend(true, opt.frames));
    all.push_back(time_blend(false, opt.frames));
    int left_screen = 0;
    for (const screen_case &s : screens) {
        all.push_back(time_screen(s, opt.frames, left_screen));
    }
    const blend_check check = check_credits_blend(logo, bg);
    const double copy_ms = median_of(all[0].ms);
    const double ref_ms = median_of(all[1].ms);
    printf("\n%-48s %5s %9s %9s %9s %9s %8s\n", "drawing into front (ms)", "n", "median", "p99",
           "max", "x copy", "x ref");
    for (const bench_figure &f : all) {
        print_row(f, copy_ms, ref_ms);
    }
    printf("credits blend check: %d frames with alpha != 0 compared, %d differing (%lld pixels); "
           "alpha = 0 frame %s\n",
           check.frames, check.frames_differing, check.pixels_differing,
           check.zero_alpha_equal ? "equal" : "differs");
    printf("effect pass guard: the game's shader texts are %s\n",
           pass_reference_texts_same() ? "the guard's copy, unchanged"
                                       : "no longer the guard's copy (tools/bench/passes.cpp)");

    std::vector<ratio_row> rows = verdict_rows();
    bool failed = false;
    if (opt.sessions && opt.instructions) {
        count_instructions(paths, rows);
    }
    if (!opt.only_instructions) {
        run_rounds(opt, paths, rows, left_screen, failed);
    }
    if (!demo_dir.empty()) {
        unlink(paths.demo.c_str());
        rmdir(demo_dir.c_str());
    }
    if (left_screen > 0) {
        printf("note: a screen left itself %d times during the timing\n", left_screen);
    }
    if (!opt.sessions) {
        // Not asked for: neither met nor missed.
        for (int r : {row_cpu_program, row_cpu_play, row_startup, row_quit_gone, row_quit_end,
                      row_memory}) {
            rows[static_cast<size_t>(r)].limit = 0.0;
        }
    }
    if (!opt.sessions || !opt.instructions) {
        for (size_t i = 0; i < std::size(counted_cases); ++i) {
            rows[row_instructions_first + i].limit = 0.0;
        }
    }
    if (opt.only_instructions) {
        // The counts alone: the other rows are neither met nor missed.
        rows.erase(rows.begin() + row_raw_first + std::size(counted_cases), rows.end());
        rows.erase(rows.begin(), rows.begin() + row_instructions_first);
    }
    print_verdicts(rows, opt.rounds);
    const bench_figure *credits = nullptr;
    for (const bench_figure &f : all) {
        credits = f.name == "draw: credits" ? &f : credits;
    }
    const double credits_x = median_of(credits->ms) > 0 ? ref_ms / median_of(credits->ms) : 0.0;
    const bool credits_met = credits_x >= credits_speedup_min && check.frames > 0 &&
                             check.frames_differing == 0 && check.zero_alpha_equal;
    printf("%-52s %9.3f %9.3f  %-20s %-20s >= %.0fx faster, pixels equal: %s\n",
           "credits drawing (ms)", median_of(credits->ms), ref_ms, "per-pixel reference",
           (std::to_string(credits_x).substr(0, 5) + "x faster").c_str(), credits_speedup_min,
           credits_met ? "met" : "MISSED");
    close_all();
    if (failed) {
        return 1;
    }
    return verdict_status(rows) == 0 && credits_met ? 0 : 3;
}
