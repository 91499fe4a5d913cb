// Frame marker for the benchmark: an LD_PRELOAD library that timestamps the game's buffer swaps
// and, after a number of frames, asks the game to quit as closing its window would.
//
// Lines go straight to standard output (one write each, so they never tear against the game's
// own lines), stamped with CLOCK_MONOTONIC nanoseconds, the clock the benchmark reads too:
//   znk-bench: swap N NS       for the first swap and for every swap from the quit on
//   znk-bench: quit NS         when the SDL_QUIT event has been queued
// ZNK_BENCH_QUIT_AFTER=N queues the quit after the N-th swap (default 30).
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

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

long long quit_after() {
    const char *text = getenv("ZNK_BENCH_QUIT_AFTER");
    const long long n = text ? atoll(text) : 30;
    return n > 0 ? n : 30;
}

long long swaps = 0;
long long quit_at = -1; // swap count at which the quit was queued

} // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window *window) {
    static swap_fn real = reinterpret_cast<swap_fn>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    if (real) {
        real(window);
    }
    ++swaps;
    // The swap has returned: this frame is presented.
    const long long t = now_ns();
    if (swaps == 1 || quit_at >= 0) {
        mark("swap", swaps, t);
    }
    if (quit_at < 0 && swaps >= quit_after()) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        quit_at = swaps;
        mark("quit", -1, now_ns());
    }
}
