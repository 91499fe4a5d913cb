// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Frame marker for the benchmark: an LD_PRELOAD library that timestamps the game's buffer swaps
// and its slowest start-up and shut-down calls, and after a number of frames asks the game to
// quit as closing its window would.
//
// Lines go straight to standard output (one write each, so they never tear against the game's
// own lines), stamped with CLOCK_MONOTONIC nanoseconds, the clock the benchmark reads too:
//   znk-bench: loaded NS           once the program and its libraries are loaded
//   znk-bench: swap N NS           for the first swap and for every swap from the quit on
//   znk-bench: quit NS             when the SDL_QUIT event has been queued
//   znk-bench: call NAME FROM TO   around SDL_CreateWindow, SDL_SetWindowFullscreen,
//                                  Mix_CloseAudio, SDL_HideWindow and SDL_DestroyWindow
//   znk-bench: cpu N NS            the swapping (main) thread's CPU time after frame N, for the
//                                  frames ZNK_BENCH_CPU_FROM and ZNK_BENCH_QUIT_AFTER
// Frames are numbered from the program's first swap, or with ZNK_BENCH_FROM_TIMER_MS=T from the
// first swap T ms or more after the first (the game's logo second, which the bare floor program
// waits too; the game runs its timers in its own frame loop, so there is no SDL timer to
// watch): the frames counted then show the menu, not the logo.
// ZNK_BENCH_QUIT_AFTER=N queues the quit after frame N (default 30);
// ZNK_BENCH_CPU_FROM=N (default 10) is where the CPU count starts, past the start-up frames.
//
// Counting instructions (the program run under callgrind):
//   ZNK_BENCH_KEYS=a,b,...         the keys (SDL key names) are pressed and let go, one per
//                                  frame from frame 1 on;
//   ZNK_BENCH_COUNT_FRAMES=N       callgrind's counts are zeroed at frame ZNK_BENCH_CPU_FROM
//                                  and dumped N frames later, which then quits (instead of
//                                  ZNK_BENCH_QUIT_AFTER):
//   znk-bench: counted N           after the dump, for the N frames counted
#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <unistd.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
// Without valgrind's header the counts are not taken; the benchmark reports them missing.
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(what) ((void)(what))
#endif

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

using swap_fn = void (*)(SDL_Window *);

long long now_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

void mark(const char *what, long long n, long long ns) {
    char line[96];
    const int len = n >= 0 ? snprintf(line, sizeof line, "znk-bench: %s %lld %lld\n", what, n, ns)
                           : snprintf(line, sizeof line, "znk-bench: %s %lld\n", what, ns);
    if (len > 0) {
        // Nothing useful can be done if the pipe is gone; the benchmark then reports no marker.
        ssize_t ignored = write(STDOUT_FILENO, line, static_cast<size_t>(len));
        (void)ignored;
    }
}

void mark_call(const char *name, long long from, long long to) {
    char line[128];
    const int len = snprintf(line, sizeof line, "znk-bench: call %s %lld %lld\n", name, from, to);
    if (len > 0) {
        ssize_t ignored = write(STDOUT_FILENO, line, static_cast<size_t>(len));
        (void)ignored;
    }
}

template <typename F> F next_symbol(const char *name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

long long loaded_ns = 0;

__attribute__((constructor)) void loaded() {
    loaded_ns = now_ns();
    mark("loaded", -1, loaded_ns);
}

long long thread_cpu_ns() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

long long number_from(const char *variable, long long fallback) {
    const char *text = getenv(variable);
    const long long n = text ? atoll(text) : fallback;
    return n > 0 ? n : fallback;
}

long long quit_after() {
    static const long long n = number_from("ZNK_BENCH_QUIT_AFTER", 30);
    return n;
}

long long cpu_from() {
    static const long long n = number_from("ZNK_BENCH_CPU_FROM", 10);
    return n;
}

long long swaps = 0;         // every swap
long long frames = 0;        // swaps in the numbering the counts use
long long quit_at = -1;      // swap count at which the quit was queued
long long counted_from = -1; // frame at which callgrind's counts were zeroed

long long from_timer_ms() {
    static const long long n = number_from("ZNK_BENCH_FROM_TIMER_MS", -1);
    return n;
}

// When the first swap returned; -1 before it.
long long first_swap_ns = -1;

bool timer_over(long long t) {
    return first_swap_ns >= 0 && t - first_swap_ns >= from_timer_ms() * 1000000LL;
}

// The keys still to press, one per frame from frame 1 on.
void press_keys() {
    static const char *next = getenv("ZNK_BENCH_KEYS");
    if (frames < 1 || !next || !*next) {
        return;
    }
    char name[32];
    size_t n = 0;
    while (next[n] && next[n] != ',' && n + 1 < sizeof name) {
        name[n] = next[n];
        ++n;
    }
    name[n] = '\0';
    next += next[n] == ',' ? n + 1 : n;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.state = SDL_PRESSED;
    key.key.keysym.sym = SDL_GetKeyFromName(name);
    key.key.keysym.scancode = SDL_GetScancodeFromKey(key.key.keysym.sym);
    SDL_PushEvent(&key);
    key.type = SDL_KEYUP;
    key.key.state = SDL_RELEASED;
    SDL_PushEvent(&key);
}

void queue_quit() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    quit_at = swaps;
    mark("quit", -1, now_ns());
}

// True when the program runs under callgrind; then this does the counting.
bool count_instructions() {
    static const long long count = number_from("ZNK_BENCH_COUNT_FRAMES", -1);
    if (count <= 0) {
        return false;
    }
    if (quit_at >= 0) {
        return true;
    }
    if (counted_from < 0 && frames == cpu_from()) {
        CALLGRIND_ZERO_STATS;
        counted_from = frames;
    } else if (counted_from >= 0 && frames - counted_from == count) {
        CALLGRIND_DUMP_STATS_AT("znk-bench frames");
        mark("counted", count, now_ns());
        queue_quit();
    }
    return true;
}

} // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window *window) {
    static swap_fn real = reinterpret_cast<swap_fn>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    if (real) {
        real(window);
    }
    ++swaps;
    // The swap has returned: this frame is presented.
    const long long t = now_ns();
    if (swaps == 1) {
        first_swap_ns = t;
    }
    if (from_timer_ms() < 0 || timer_over(t)) {
        ++frames;
    }
    if (swaps == 1 || quit_at >= 0) {
        mark("swap", swaps, t);
    }
    press_keys();
    if (count_instructions() || frames == 0) {
        return;
    }
    if (frames == cpu_from() || (quit_at < 0 && frames == quit_after())) {
        mark("cpu", frames, thread_cpu_ns());
    }
    if (quit_at < 0 && frames >= quit_after()) {
        queue_quit();
    }
}

extern "C" SDL_Window *SDL_CreateWindow(const char *title, int x, int y, int w, int h,
                                        Uint32 flags) {
    using fn = SDL_Window *(*)(const char *, int, int, int, int, Uint32);
    static fn real = next_symbol<fn>("SDL_CreateWindow");
    const long long from = now_ns();
    SDL_Window *made = real ? real(title, x, y, w, h, flags) : nullptr;
    mark_call("SDL_CreateWindow", from, now_ns());
    return made;
}

extern "C" int SDL_SetWindowFullscreen(SDL_Window *window, Uint32 flags) {
    using fn = int (*)(SDL_Window *, Uint32);
    static fn real = next_symbol<fn>("SDL_SetWindowFullscreen");
    const long long from = now_ns();
    const int result = real ? real(window, flags) : -1;
    mark_call("SDL_SetWindowFullscreen", from, now_ns());
    return result;
}

extern "C" void SDL_HideWindow(SDL_Window *window) {
    using fn = void (*)(SDL_Window *);
    static fn real = next_symbol<fn>("SDL_HideWindow");
    const long long from = now_ns();
    if (real) {
        real(window);
    }
    mark_call("SDL_HideWindow", from, now_ns());
}

extern "C" void SDL_DestroyWindow(SDL_Window *window) {
    using fn = void (*)(SDL_Window *);
    static fn real = next_symbol<fn>("SDL_DestroyWindow");
    const long long from = now_ns();
    if (real) {
        real(window);
    }
    mark_call("SDL_DestroyWindow", from, now_ns());
}

extern "C" void Mix_CloseAudio(void) {
    using fn = void (*)();
    static fn real = next_symbol<fn>("Mix_CloseAudio");
    const long long from = now_ns();
    if (real) {
        real();
    }
    mark_call("Mix_CloseAudio", from, now_ns());
}
