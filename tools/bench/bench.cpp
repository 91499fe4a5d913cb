// The frame-cost benchmark: every screen's drawing, the frame composition, start-up and shut-down.
//
// Run in the resource directory (build/game). Everything is timed on the game's own functions
// with the game's own window and GL ES 3.0 context; the swap interval is 0 so that a swap never
// waits for the display, and every timed present ends with glFinish so that the GPU's (or
// llvmpipe's) work is inside the figure. Each figure is also given as a ratio to two baselines
// measured in the same run: a plain copy of one 640x480 32-bit frame and the straightforward
// per-pixel credits blend.
#include "bench.h"

#include <glad/gles2.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "core/game.h"
#include "credits_reference.h"
#include "level/level.h"
#include "render/render.h"
#include "screens/interface.h"
#include "support/font.h"

constexpr int default_frames = 300;
constexpr int default_runs = 5;
constexpr int warmup_frames = 20;
constexpr int frame_sleep_ms = 10; // the game's own sleep after every frame

// Targets.
constexpr double screen_budget_ms = 1.5;
constexpr double map_copy_ratio_max = 40.0;
constexpr double present_budget_ms = 1.5;
constexpr double startup_budget_ms = 400.0;
constexpr double frame_budget_ms = 7.0;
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

static constexpr effect_case effects[] = {
    {"empty stack", {0}},
    {"item 1 (kaleidoscope)", {1, 0}},
    {"item 2 (wobble)", {2, 0}},
    {"item 3 (wobble)", {3, 0}},
    {"item 4 (hypno)", {4, 0}},
    {"item 5 (ripple)", {5, 0}},
    {"eight stacked (items 1-5,1-3)", {1, 2, 3, 4, 5, 1, 2, 3}},
};

struct options {
    int frames = default_frames;
    int runs = default_runs;
    bool sessions = true;
};

static SDL_Event event_slot;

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

static double ms_since(long long start_ns) {
    return static_cast<double>(bench_now_ns() - start_ns) / 1e6;
}

static options parse_options(int argc, char **argv) {
    options o;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            o.frames = std::max(10, atoi(argv[++i]));
        } else if (strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            o.runs = std::max(1, atoi(argv[++i]));
        } else if (strcmp(argv[i], "--no-sessions") == 0) {
            o.sessions = false;
        } else {
            fprintf(stderr, "usage: zarnok-bench [--frames N] [--runs N] [--no-sessions]\n");
            exit(2);
        }
    }
    return o;
}

// The marker library is built next to the benchmark.
static std::string marker_library_path() {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        return "libznk_bench_swapmark.so";
    }
    self[n] = '\0';
    std::string dir(self);
    dir.erase(dir.rfind('/') + 1);
    return dir + "libznk_bench_swapmark.so";
}

// Window and context as the game makes them, but with swap interval 0.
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
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 0);
    window = SDL_CreateWindow("Zarnok benchmark", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              WIDTH, HEIGHT,
                              SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN |
                                  SDL_WINDOW_RESIZABLE);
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
    if (init_gl_renderer() < 0) {
        return false;
    }
    update_viewport();
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN);
    front = SDL_CreateRGBSurfaceWithFormat(0, front_w, front_h, 32, SDL_PIXELFORMAT_ABGR8888);
    return front != nullptr;
}

// View cell j of column col, row row.
static int view_cell(int col, int row) {
    return col * cells_per_column + row;
}

// Level 1 of the game's own set, with the hero walking and enemies, shots and items in view.
static bool set_up_play_scene() {
    std::lock_guard<game_mutex> hold(game_lock);
    score = 120;
    lives = 10;
    cur_levels = 0;
    cur_level = 0;
    reload_level();
    if (!level) {
        fprintf(stderr, "zarnok-bench: level 1 did not load\n");
        return false;
    }
    hero.facing = 0; // facing left: the mirrored copy, the dearer way to draw the hero
    hero_ani = 1;
    jump_ok = 1;
    jump = 0;
    shoot_ani = 0;
    for (int k = 0; k < 8; ++k) {
        enemy_rec &e = evil[k];
        fill_evil(&e, offset + view_cell(4 + 3 * k, 17), 0);
        e.frame = k % 5;
        e.dir = k % 2;
    }
    for (int k = 0; k < 12; ++k) {
        rls_particle(emiter, offset + view_cell(2 + 2 * k, 19), 1, k % 2);
    }
    for (int k = 0; k < 10; ++k) {
        level->items[k].cell = offset + view_cell(3 + 3 * k, 21);
        level->items[k].type = 1 + k % 5;
    }
    if (tile_block_safe(offset + hero.cell) == exit_tile) {
        fprintf(stderr, "zarnok-bench: the hero starts on an exit tile\n");
        return false;
    }
    return true;
}

static void drain_events() {
    while (SDL_PollEvent(&event_slot)) {
    }
}

// Puts the screen up again; a screen may leave itself (it polls input) and the check reports it.
static bool enter_screen(int scr) {
    std::lock_guard<game_mutex> hold(game_lock);
    const bool stayed = cur_scr == scr;
    cur_scr = scr;
    shown_logo = 1;
    menu_level = 0;
    return stayed;
}

static void push_effects(const effect_case &fx) {
    std::lock_guard<game_mutex> hold(game_lock);
    reset_collect_shader_effect();
    for (int item : fx.items) {
        if (item == 0) {
            break;
        }
        activate_collect_shader_effect(item);
    }
}

static void present_and_finish() {
    present_frame();
    glFinish();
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

// Puts s up again before every frame, counting the frames it had left itself.
static auto on_screen(const screen_case &s, int &left_screen) {
    return [&s, &left_screen](int i) {
        if (!enter_screen(s.scr) && i > -warmup_frames) {
            ++left_screen;
        }
    };
}

// The CPU drawing of one screen into front, as eventPump does it (under the game lock).
static bench_figure time_screen(const screen_case &s, int frames, int &left_screen) {
    auto put_up = on_screen(s, left_screen);
    return time_rows(
        std::string("draw: ") + s.name, frames, warmup_frames,
        [&](int i) {
            drain_events();
            put_up(i);
        },
        [] {
            std::lock_guard<game_mutex> hold(game_lock);
            draw_current_screen(); // put_up made s.scr current
        });
}

static bench_figure time_present(const effect_case &fx, int scr, const char *name, int frames) {
    enter_screen(scr);
    return time_rows(
        std::string("present: ") + name, frames, warmup_frames,
        [&](int) {
            drain_events();
            push_effects(fx);
        },
        present_and_finish);
}

static void drain_events_before(int) {
    drain_events();
}

// The two fixed parts of every present: the upload of front, and a swap with nothing drawn.
static bench_figure time_present_part(bool upload, int frames) {
    return time_rows(upload ? "  of it: upload of front alone" : "  of it: buffer swap alone",
                     frames, warmup_frames, drain_events_before, [upload] {
                         if (upload) {
                             upload_frame();
                         } else {
                             SDL_GL_SwapWindow(window);
                         }
                         glFinish();
                     });
}

// What the driver charges for showing any frame that draws at all: one 16x16 quad of the plain
// copy, then the swap. No present can cost less than this on the same window.
static bench_figure time_present_floor(int frames) {
    return time_rows("  floor: a 16x16 quad and the swap", frames, warmup_frames,
                     drain_events_before, [] {
                         glBindFramebuffer(GL_FRAMEBUFFER, 0);
                         glViewport(0, 0, 16, 16);
                         glUseProgram(gl_program);
                         glActiveTexture(GL_TEXTURE0);
                         glBindTexture(GL_TEXTURE_2D, gl_tex);
                         draw_quad();
                         SDL_GL_SwapWindow(window);
                         glFinish();
                     });
}

// One whole frame's work as eventPump does it, without its sleep: draw, events, present. The
// sleep comes between frames, as in the game.
static bench_figure time_frames(const screen_case &s, const effect_case &fx, const char *name,
                                int frames, int &left_screen) {
    auto put_up = on_screen(s, left_screen);
    return time_rows(
        std::string("frame: ") + name, frames, warmup_frames,
        [&](int i) {
            if (i > -warmup_frames) {
                SDL_Delay(frame_sleep_ms);
            }
            put_up(i);
            push_effects(fx);
        },
        [] {
            {
                std::lock_guard<game_mutex> hold(game_lock);
                draw_current_screen(); // put_up made s.scr current
                while (SDL_PollEvent(&event_slot)) {
                    handleInputEvent(&event_slot);
                    handle_frame_event(event_slot);
                }
            }
            present_and_finish();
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

static void print_row(const bench_figure &f, double copy_ms, double ref_ms) {
    const double med = median_of(f.ms);
    printf("%-48s %5zu %9.3f %9.3f %9.3f %9.1f %8.4f\n", f.name.c_str(), f.ms.size(), med,
           p99_of(f.ms), max_of(f.ms), copy_ms > 0 ? med / copy_ms : 0.0,
           ref_ms > 0 ? med / ref_ms : 0.0);
}

static int verdicts_missed = 0;

static void verdict(bool met, const char *format, double value, double limit) {
    printf("  [%s] ", met ? "met" : "MISSED");
    printf(format, value, limit);
    printf("\n");
    verdicts_missed += met ? 0 : 1;
}

static const bench_figure *find(const std::vector<bench_figure> &all, const std::string &name) {
    for (const bench_figure &f : all) {
        if (f.name == name) {
            return &f;
        }
    }
    return nullptr;
}

int main(int argc, char **argv) {
    setvbuf(stdout, nullptr, _IOLBF, 0);
    const options opt = parse_options(argc, argv);
    if (access("img/col1.bmp", R_OK) != 0) {
        fprintf(stderr, "zarnok-bench: run me in the resource directory (build/game)\n");
        return 1;
    }
    printf("zarnok-bench: %d frames per figure, %d game runs, %ld cores online\n", opt.frames,
           opt.runs, sysconf(_SC_NPROCESSORS_ONLN));

    // The game sessions come first, while no window of the benchmark is open.
    session_figures sessions;
    if (opt.sessions) {
        sessions = run_game_sessions(marker_library_path(), opt.runs);
        if (!sessions.failure.empty()) {
            fprintf(stderr, "zarnok-bench: %s\n", sessions.failure.c_str());
        }
    }

    if (!open_window()) {
        return 1;
    }
    // The start-up's picture and font loading; sounds play no part in drawing.
    open_fonts();
    load_pictures();
    printf("GL: %s | %s | window %dx%d, letterbox %dx%d at %d,%d\n",
           reinterpret_cast<const char *>(glGetString(GL_RENDERER)),
           reinterpret_cast<const char *>(glGetString(GL_VERSION)), WIDTH, HEIGHT, viewport_w,
           viewport_h, viewport_x, viewport_y);
    if (!logo || !bg || !hgfx[0] || !set_up_play_scene()) {
        fprintf(stderr, "zarnok-bench: the game's pictures or levels are missing\n");
        return 1;
    }

    std::vector<bench_figure> all;
    all.push_back(time_frame_copy(opt.frames));
    all.push_back(time_blend(true, opt.frames));
    all.push_back(time_blend(false, opt.frames));
    int left_screen = 0;
    for (const screen_case &s : screens) {
        all.push_back(time_screen(s, opt.frames, left_screen));
    }
    // front now holds a map view for the effect passes.
    {
        std::lock_guard<game_mutex> hold(game_lock);
        cur_scr = scr_game;
        render_map(front, level);
    }
    for (const effect_case &fx : effects) {
        all.push_back(time_present(fx, scr_game, fx.name, opt.frames));
        if (&fx == &effects[0]) {
            all.push_back(time_present_part(true, opt.frames));
            all.push_back(time_present_part(false, opt.frames));
            all.push_back(time_present_floor(opt.frames));
        }
    }
    all.push_back(time_present(effects[0], scr_credits, "credits effect (cur_scr 4)", opt.frames));
    for (const screen_case &s : screens) {
        all.push_back(time_frames(s, effects[0], s.name, opt.frames, left_screen));
    }
    const screen_case &map = screens[2];
    for (size_t i = 1; i < std::size(effects); ++i) {
        const std::string name = std::string("map view + ") + effects[i].name;
        all.push_back(time_frames(map, effects[i], name.c_str(), opt.frames, left_screen));
    }
    push_effects(effects[0]);
    const blend_check check = check_credits_blend(logo, bg);
    // Start-up rows, then shut-down rows, each followed by the calls that take its time.
    const size_t startup_parts = 3;
    std::vector<const bench_figure *> session_rows = {&sessions.to_initialized,
                                                      &sessions.to_first_frame};
    for (size_t i = 0; i < sessions.parts.size(); ++i) {
        if (i == startup_parts) {
            session_rows.push_back(&sessions.to_exit_line);
            session_rows.push_back(&sessions.to_process_end);
        }
        session_rows.push_back(&sessions.parts[i]);
    }
    for (const bench_figure *f : session_rows) {
        if (!f->ms.empty()) {
            all.push_back(*f);
        }
    }

    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    const double copy_ms = median_of(all[0].ms);
    const double ref_ms = median_of(all[1].ms);
    printf("\n%-48s %5s %9s %9s %9s %9s %8s\n", "figure (ms)", "n", "median", "p99", "max",
           "x copy", "x ref");
    for (const bench_figure &f : all) {
        print_row(f, copy_ms, ref_ms);
    }
    if (sessions.peak_rss_kb > 0) {
        printf("peak resident memory: benchmark %ld KiB, game (largest run) %ld KiB\n",
               self.ru_maxrss, sessions.peak_rss_kb);
    } else {
        printf("peak resident memory: benchmark %ld KiB, game not run\n", self.ru_maxrss);
    }
    printf("credits blend check: %d frames with alpha != 0 compared, %d differing (%lld pixels); "
           "alpha = 0 frame %s\n",
           check.frames, check.frames_differing, check.pixels_differing,
           check.zero_alpha_equal ? "equal" : "differs");
    if (left_screen > 0) {
        printf("note: a screen left itself %d times during the timing\n", left_screen);
    }

    printf("\ntargets:\n");
    const bench_figure *credits = find(all, "draw: credits");
    const double credits_ms = credits ? median_of(credits->ms) : 0.0;
    verdict(credits_ms > 0 && ref_ms / credits_ms >= credits_speedup_min,
            "credits drawing %.1f x faster than the reference (at least %.0f x)",
            credits_ms > 0 ? ref_ms / credits_ms : 0.0, credits_speedup_min);
    verdict(check.frames > 0 && check.frames_differing == 0,
            "credits blend pixels equal the reference's on %.0f of %.0f frames",
            static_cast<double>(check.frames - check.frames_differing),
            static_cast<double>(check.frames));
    for (const screen_case &s : screens) {
        const bench_figure *f = find(all, std::string("draw: ") + s.name);
        const std::string text = std::string("draw: ") + s.name + " median %.3f ms (at most %.1f)";
        verdict(f && median_of(f->ms) <= screen_budget_ms, text.c_str(), median_of(f->ms),
                screen_budget_ms);
    }
    const bench_figure *map_draw = find(all, "draw: map view");
    verdict(map_draw && median_of(map_draw->ms) <= map_copy_ratio_max * copy_ms,
            "map view %.1f x the frame copy (at most %.0f x)", median_of(map_draw->ms) / copy_ms,
            map_copy_ratio_max);
    const bench_figure *empty = find(all, "present: empty stack");
    const bench_figure *drawn_floor = find(all, "  floor: a 16x16 quad and the swap");
    char floor_ms[32];
    snprintf(floor_ms, sizeof floor_ms, "%.3f", drawn_floor ? median_of(drawn_floor->ms) : 0.0);
    const std::string empty_text = std::string("present_frame, empty stack, median %.3f ms (at "
                                               "most %.1f; a 16x16 quad and the swap alone: ") +
                                   floor_ms + " ms)";
    verdict(empty && median_of(empty->ms) <= present_budget_ms, empty_text.c_str(),
            median_of(empty->ms), present_budget_ms);
    if (!sessions.to_first_frame.ms.empty()) {
        verdict(median_of(sessions.to_first_frame.ms) <= startup_budget_ms,
                "start-up to the first frame shown, median %.1f ms (at most %.0f)",
                median_of(sessions.to_first_frame.ms), startup_budget_ms);
    } else {
        verdict(false, "start-up not measured (%.0f runs, at most %.0f ms)", 0.0,
                startup_budget_ms);
    }
    double worst = 0.0;
    std::string worst_name = "none";
    for (const bench_figure &f : all) {
        if (f.name.rfind("frame: ", 0) == 0 && f.name.find("stacked") == std::string::npos &&
            max_of(f.ms) > worst) {
            worst = max_of(f.ms);
            worst_name = f.name;
        }
    }
    const std::string worst_text = "slowest frame of work, stacked effects aside, %.3f ms (at most "
                                   "%.0f), in " +
                                   worst_name;
    verdict(worst <= frame_budget_ms, worst_text.c_str(), worst, frame_budget_ms);

    free_assets();
    {
        std::lock_guard<game_mutex> hold(game_lock);
        release_level(level);
        level = nullptr;
    }
    release_gl_renderer();
    SDL_FreeSurface(front);
    front = nullptr;
    SDL_DestroyWindow(window);
    window = nullptr;
    SDL_Quit();
    return verdicts_missed == 0 ? 0 : 3;
}
