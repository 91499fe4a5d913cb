// Start-up and shut-down of the real game: runs ./zarnok as a child and reads its progress lines.
#include "bench.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

constexpr int session_timeout_ms = 30000;
constexpr int frames_before_quit = 30;

long long bench_now_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// What one run printed, as monotonic nanoseconds; -1 for a line that never came.
struct session_marks {
    long long launched = -1;
    long long initialized = -1; // read time of "znk: initialized"
    long long first_swap = -1;  // stamped by the marker library
    long long last_swap = -1;   // the swap of the frame that handled the quit
    long long exit_line = -1;   // read time of "znk: exit"
    long long ended = -1;       // waitpid returned
    long long quit_swap = -1;   // swap number at which the quit was queued
    long long loaded = -1;      // the marker library's constructor ran
    // Durations of the marked calls, in the order of call_names.
    long long call_ns[4] = {-1, -1, -1, -1};
    std::string other; // anything else the game said, shown when a run fails
};

// Marked calls of the game; the first two belong to start-up, the others to shut-down.
static const char *const call_names[] = {"SDL_CreateWindow", "SDL_SetWindowFullscreen",
                                         "Mix_CloseAudio", "SDL_DestroyWindow"};
constexpr int marked_calls = 4;

static void read_call(const char *line, session_marks &m) {
    char name[64];
    long long from = 0;
    long long to = 0;
    if (sscanf(line, "znk-bench: call %63s %lld %lld", name, &from, &to) != 3) {
        return;
    }
    for (int i = 0; i < marked_calls; ++i) {
        if (strcmp(name, call_names[i]) == 0) {
            // A call made twice counts in full.
            m.call_ns[i] = (m.call_ns[i] < 0 ? 0 : m.call_ns[i]) + (to - from);
        }
    }
}

static void read_line(const char *line, long long read_ns, session_marks &m) {
    long long n = 0;
    long long ns = 0;
    if (strcmp(line, "znk: initialized") == 0) {
        m.initialized = read_ns;
    } else if (strcmp(line, "znk: exit") == 0) {
        m.exit_line = read_ns;
    } else if (sscanf(line, "znk-bench: swap %lld %lld", &n, &ns) == 2) {
        if (n == 1) {
            m.first_swap = ns;
        }
        // The loop ends after the frame that drains the quit event: the next swap.
        if (m.quit_swap >= 0 && n == m.quit_swap + 1) {
            m.last_swap = ns;
        }
    } else if (sscanf(line, "znk-bench: quit %lld", &ns) == 1) {
        m.quit_swap = frames_before_quit;
    } else if (sscanf(line, "znk-bench: loaded %lld", &ns) == 1) {
        m.loaded = ns;
    } else if (strncmp(line, "znk-bench: call ", 16) == 0) {
        read_call(line, m);
    } else if (strncmp(line, "znk: ", 5) != 0) {
        m.other += line;
        m.other += '\n';
    }
}

static void start_child(int out_fd, const std::string &marker_library) {
    dup2(out_fd, STDOUT_FILENO);
    dup2(out_fd, STDERR_FILENO);
    close(out_fd);
    std::string preload = marker_library;
    if (const char *old = getenv("LD_PRELOAD")) {
        preload += ":";
        preload += old;
    }
    setenv("LD_PRELOAD", preload.c_str(), 1);
    // An AddressSanitizer build of the game would refuse a preload library loaded before its
    // runtime; the marker library has no instrumentation, so the order does not matter.
    std::string asan = "verify_asan_link_order=0";
    if (const char *old = getenv("ASAN_OPTIONS")) {
        asan = std::string(old) + ":" + asan;
    }
    setenv("ASAN_OPTIONS", asan.c_str(), 1);
    setenv("ZNK_BENCH_QUIT_AFTER", std::to_string(frames_before_quit).c_str(), 1);
    // Without a sound device the game runs silent; the dummy driver keeps that quick and sure.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    execl("./zarnok", "zarnok", static_cast<char *>(nullptr));
    _exit(127);
}

// Reads the child's lines until its output closes or the time is up.
static void collect_lines(int fd, session_marks &m) {
    std::string pending;
    const long long deadline = m.launched + static_cast<long long>(session_timeout_ms) * 1000000LL;
    for (;;) {
        const long long left_ms = (deadline - bench_now_ns()) / 1000000LL;
        if (left_ms <= 0) {
            return;
        }
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left_ms)) <= 0) {
            return;
        }
        char chunk[4096];
        const ssize_t got = read(fd, chunk, sizeof chunk);
        const long long at = bench_now_ns();
        if (got <= 0) {
            return;
        }
        pending.append(chunk, static_cast<size_t>(got));
        size_t nl;
        while ((nl = pending.find('\n')) != std::string::npos) {
            read_line(pending.substr(0, nl).c_str(), at, m);
            pending.erase(0, nl + 1);
        }
    }
}

static session_marks run_once(const std::string &marker_library, std::string &failure) {
    session_marks m;
    int fds[2];
    if (pipe(fds) != 0) {
        failure = "no pipe";
        return m;
    }
    m.launched = bench_now_ns();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        start_child(fds[1], marker_library);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        failure = "fork failed";
        return m;
    }
    collect_lines(fds[0], m);
    close(fds[0]);
    int status = 0;
    if (m.exit_line < 0) {
        // Stuck or failed: end this child of ours only.
        kill(pid, SIGKILL);
    }
    waitpid(pid, &status, 0);
    m.ended = bench_now_ns();
    if (m.initialized < 0 || m.first_swap < 0 || m.last_swap < 0 || m.exit_line < 0) {
        failure = "a run of ./zarnok did not complete (exit status " +
                  std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
        if (!m.other.empty()) {
            failure += "; it printed:\n" + m.other;
        }
    }
    return m;
}

static double ms_between(long long from, long long to) {
    return static_cast<double>(to - from) / 1e6;
}

session_figures run_game_sessions(const std::string &marker_library, int runs) {
    session_figures f;
    f.to_initialized.name = "start-up: launch to \"znk: initialized\"";
    f.to_first_frame.name = "start-up: launch to first frame shown";
    f.to_exit_line.name = "shut-down: loop end to \"znk: exit\"";
    f.to_process_end.name = "shut-down: loop end to process end";
    f.peak_rss_kb = 0;
    f.parts.push_back({"  of it: exec and library loading", {}});
    for (int i = 0; i < marked_calls; ++i) {
        f.parts.push_back({std::string("  of it: ") + call_names[i], {}});
    }
    if (access("./zarnok", X_OK) != 0) {
        f.failure = "./zarnok not found in the working directory";
        return f;
    }
    // One run first, unmeasured: it fills the file cache and the driver's shader cache.
    for (int i = 0; i <= runs; ++i) {
        const session_marks m = run_once(marker_library, f.failure);
        if (!f.failure.empty()) {
            return f;
        }
        if (i == 0) {
            continue;
        }
        f.to_initialized.ms.push_back(ms_between(m.launched, m.initialized));
        f.to_first_frame.ms.push_back(ms_between(m.launched, m.first_swap));
        f.to_exit_line.ms.push_back(ms_between(m.last_swap, m.exit_line));
        f.to_process_end.ms.push_back(ms_between(m.last_swap, m.ended));
        if (m.loaded >= 0) {
            f.parts[0].ms.push_back(ms_between(m.launched, m.loaded));
        }
        for (int c = 0; c < marked_calls; ++c) {
            if (m.call_ns[c] >= 0) {
                f.parts[static_cast<size_t>(c) + 1].ms.push_back(static_cast<double>(m.call_ns[c]) /
                                                                 1e6);
            }
        }
    }
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    f.peak_rss_kb = children.ru_maxrss;
    return f;
}
