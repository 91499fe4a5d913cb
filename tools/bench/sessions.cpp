// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Start-up, shut-down, CPU and memory of whole programs: runs ./zarnok or the bare floor program
// as a child under the swap marker and reads their progress lines; runs a timed demo play-back.
#include "bench.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <utility>

#include "screens/interface.h"

constexpr int session_timeout_ms = 30000;
constexpr int counted_timeout_ms = 600000; // under callgrind a program runs some 50 times slower
constexpr int timedemo_timeout_ms = 120000;
// Frames are numbered from the end of the logo's second (the bare program's like timer), so that
// the game's are the menu's and not the logo's.
constexpr int frames_before_quit = 100;
constexpr int cpu_count_from = 20; // past the first frames of the menu, which warm the caches

const char *const vector_copy_tunables =
    "glibc.cpu.x86_rep_movsb_threshold=1000000000:glibc.cpu.x86_rep_stosb_threshold=1000000000";
const char *const llvmpipe_threads = "2";

const char *const session_call_names[session_calls] = {"SDL_CreateWindow",
                                                       "SDL_SetWindowFullscreen", "Mix_CloseAudio",
                                                       "SDL_HideWindow", "SDL_DestroyWindow"};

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
    long long quit = -1;        // the quit event queued
    long long exit_line = -1;   // read time of "znk: exit"
    long long ended = -1;       // the child reaped
    long long loaded = -1;      // the marker library's constructor ran
    long long cpu_from = -1;    // thread CPU after swap cpu_count_from
    long long cpu_to = -1;      // and after swap frames_before_quit
    long long call_ns[session_calls] = {-1, -1, -1, -1, -1};
    long long call_end[session_calls] = {-1, -1, -1, -1, -1}; // the first return of each
    long long counted = -1;                                   // frames callgrind counted
    long peak_rss_kb = 0;
    int status = -1;
    std::string other; // anything else the program said, shown when a run fails
};

static void read_call(const char *line, session_marks &m) {
    char name[64];
    long long from = 0;
    long long to = 0;
    if (sscanf(line, "znk-bench: call %63s %lld %lld", name, &from, &to) != 3) {
        return;
    }
    for (int i = 0; i < session_calls; ++i) {
        if (strcmp(name, session_call_names[i]) == 0) {
            // A call made twice counts in full.
            m.call_ns[i] = (m.call_ns[i] < 0 ? 0 : m.call_ns[i]) + (to - from);
            m.call_end[i] = m.call_end[i] < 0 ? to : m.call_end[i];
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
        m.first_swap = n == 1 ? ns : m.first_swap;
    } else if (sscanf(line, "znk-bench: cpu %lld %lld", &n, &ns) == 2) {
        (n == cpu_count_from ? m.cpu_from : m.cpu_to) = ns;
    } else if (sscanf(line, "znk-bench: counted %lld %lld", &n, &ns) == 2) {
        m.counted = n;
    } else if (sscanf(line, "znk-bench: quit %lld", &ns) == 1) {
        m.quit = ns;
    } else if (sscanf(line, "znk-bench: loaded %lld", &ns) == 1) {
        m.loaded = ns;
    } else if (strncmp(line, "znk-bench: call ", 16) == 0) {
        read_call(line, m);
    } else {
        m.other += line;
        m.other += '\n';
    }
}

static void prepend_env(const char *name, const std::string &value, const char *separator) {
    std::string v = value;
    if (const char *old = getenv(name)) {
        v += separator;
        v += old;
    }
    setenv(name, v.c_str(), 1);
}

using env_list = std::vector<std::pair<std::string, std::string>>;

static void start_child(int out_fd, const std::vector<std::string> &argv,
                        const std::string &marker_library, const env_list &env) {
    dup2(out_fd, STDOUT_FILENO);
    dup2(out_fd, STDERR_FILENO);
    close(out_fd);
    if (!marker_library.empty()) {
        prepend_env("LD_PRELOAD", marker_library, ":");
        // An AddressSanitizer build of the game would refuse a preload library loaded before
        // its runtime; the marker library has no instrumentation, so the order does not matter.
        prepend_env("ASAN_OPTIONS", "verify_asan_link_order=0", ":");
        setenv("ZNK_BENCH_QUIT_AFTER", std::to_string(frames_before_quit).c_str(), 1);
        setenv("ZNK_BENCH_CPU_FROM", std::to_string(cpu_count_from).c_str(), 1);
        setenv("ZNK_BENCH_FROM_TIMER_MS", std::to_string(logo_delay_ms).c_str(), 1);
    }
    for (const auto &v : env) {
        setenv(v.first.c_str(), v.second.c_str(), 1);
    }
    // Without a sound device the game runs silent; the dummy driver keeps that quick and sure.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LP_NUM_THREADS", llvmpipe_threads, 1);
    std::vector<char *> args;
    for (const std::string &a : argv) {
        args.push_back(const_cast<char *>(a.c_str()));
    }
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
}

// Reads the child's lines until its output closes or the time is up.
static void collect_lines(int fd, int timeout_ms, session_marks &m) {
    std::string pending;
    const long long deadline = m.launched + static_cast<long long>(timeout_ms) * 1000000LL;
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

static session_marks run_child(const std::vector<std::string> &argv,
                               const std::string &marker_library, int timeout_ms,
                               std::string &failure, const env_list &env = {}) {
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
        start_child(fds[1], argv, marker_library, env);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        failure = "fork failed";
        return m;
    }
    collect_lines(fds[0], timeout_ms, m);
    close(fds[0]);
    if (m.exit_line < 0) {
        // Stuck or failed: end this child of ours only.
        kill(pid, SIGKILL);
    }
    int status = 0;
    rusage used{};
    wait4(pid, &status, 0, &used);
    m.ended = bench_now_ns();
    m.peak_rss_kb = used.ru_maxrss;
    m.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (m.exit_line < 0) {
        failure = "a run of " + argv[0] + " did not complete (exit status " +
                  std::to_string(m.status) + ")";
        if (!m.other.empty()) {
            failure += "; it printed:\n" + m.other;
        }
    }
    return m;
}

static double ms_between(long long from, long long to) {
    return from < 0 || to < 0 ? -1.0 : static_cast<double>(to - from) / 1e6;
}

bool run_session(const std::vector<std::string> &argv, const std::string &marker_library,
                 session_run &out, std::string &failure) {
    const session_marks m = run_child(argv, marker_library, session_timeout_ms, failure);
    if (!failure.empty()) {
        return false;
    }
    if (m.first_swap < 0 || m.quit < 0 || m.cpu_from < 0 || m.cpu_to < 0) {
        failure = argv[0] + " ran without the swap marker's lines; it printed:\n" + m.other;
        return false;
    }
    out = session_run{};
    out.to_first_frame = ms_between(m.launched, m.first_swap);
    out.exec = ms_between(m.launched, m.loaded);
    // Gone from the screen: hidden, or destroyed when it is not hidden first.
    long long gone = -1;
    for (int i : {3, 4}) {
        if (m.call_end[i] >= 0 && (gone < 0 || m.call_end[i] < gone)) {
            gone = m.call_end[i];
        }
    }
    out.quit_to_gone = ms_between(m.quit, gone);
    out.quit_to_end = ms_between(m.quit, m.ended);
    out.cpu_per_frame = ms_between(m.cpu_from, m.cpu_to) / (frames_before_quit - cpu_count_from);
    out.peak_rss_mb = static_cast<double>(m.peak_rss_kb) / 1024.0;
    for (int i = 0; i < session_calls; ++i) {
        out.calls[i] = m.call_ns[i] < 0 ? -1.0 : static_cast<double>(m.call_ns[i]) / 1e6;
    }
    return true;
}

// The summary line ends "; N frames in S s, F fps".
double run_timedemo(const std::string &program, const std::string &demo_path,
                    std::string &failure) {
    const session_marks m =
        run_child({program, "--timedemo", demo_path}, "", timedemo_timeout_ms, failure);
    if (!failure.empty()) {
        return -1.0;
    }
    const size_t at = m.other.find(" frames in ");
    const size_t start = at == std::string::npos ? at : m.other.rfind("; ", at);
    unsigned frames = 0;
    double seconds = 0.0;
    double fps = 0.0;
    if (start == std::string::npos || m.status != 0 ||
        sscanf(m.other.c_str() + start, "; %u frames in %lf s, %lf fps", &frames, &seconds, &fps) !=
            3 ||
        fps <= 0.0) {
        failure = "the timed demo did not play to its end (exit status " +
                  std::to_string(m.status) + "); it printed:\n" + m.other;
        return -1.0;
    }
    return fps;
}

// The program's directory on PATH, or empty.
static std::string on_path(const char *name) {
    const char *path = getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t from = 0;
    while (from <= dirs.size()) {
        const size_t to = std::min(dirs.find(':', from), dirs.size());
        const std::string candidate = dirs.substr(from, to - from) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        from = to + 1;
    }
    return "";
}

// A callgrind dump's function name table: "fn=(7) name" names 7, a later "fn=(7)" refers to it.
static std::string dump_name(const std::string &rest, std::vector<std::string> &names) {
    if (rest.empty() || rest[0] != '(') {
        return rest;
    }
    const size_t close = rest.find(')');
    if (close == std::string::npos) {
        return rest;
    }
    const size_t id = static_cast<size_t>(atol(rest.c_str() + 1));
    if (names.size() <= id) {
        names.resize(id + 1);
    }
    if (close + 1 < rest.size()) {
        names[id] = rest.substr(close + 2);
    }
    return names[id];
}

static bool named_apart(const std::string &fn, const std::vector<std::string> &apart) {
    for (const std::string &a : apart) {
        if (fn.compare(0, a.size() + 1, a + "(") == 0) {
            return true;
        }
    }
    return false;
}

// The main thread's instruction total of the dump the marker asked for: callgrind writes it as
// PREFIX.1-01 (first dump, thread 1) with "summary: N". The calls into the functions named apart
// from functions not named are summed too: the cost line after each "calls=" is the call's
// inclusive cost, the only event being instructions.
static long long read_main_thread_dump(const std::string &dir,
                                       const std::vector<std::string> &apart,
                                       long long &apart_total, std::string &failure) {
    long long total = -1;
    apart_total = 0;
    DIR *d = opendir(dir.c_str());
    if (!d) {
        failure = "no callgrind output in " + dir;
        return -1;
    }
    std::vector<std::string> files;
    while (dirent *e = readdir(d)) {
        files.push_back(e->d_name);
    }
    closedir(d);
    for (const std::string &name : files) {
        const std::string path = dir + "/" + name;
        const size_t tail = name.size() >= 5 ? name.size() - 5 : 0;
        if (name.compare(tail, 5, ".1-01") == 0) {
            std::ifstream in(path);
            std::string line;
            std::vector<std::string> names;
            bool asked = false;
            bool caller_apart = false;
            bool callee_apart = false;
            bool cost_of_call = false;
            while (std::getline(in, line)) {
                asked = asked || line.find("Client Request") != std::string::npos;
                if (cost_of_call) {
                    cost_of_call = false;
                    long long cost = 0;
                    char first[32];
                    if (callee_apart && !caller_apart &&
                        sscanf(line.c_str(), "%31s %lld", first, &cost) == 2) {
                        apart_total += cost;
                    }
                } else if (line.compare(0, 3, "fn=") == 0) {
                    caller_apart = named_apart(dump_name(line.substr(3), names), apart);
                } else if (line.compare(0, 4, "cfn=") == 0) {
                    callee_apart = named_apart(dump_name(line.substr(4), names), apart);
                } else if (line.compare(0, 6, "calls=") == 0) {
                    cost_of_call = true;
                } else if (asked && line.compare(0, 9, "summary: ") == 0) {
                    total = atoll(line.c_str() + 9);
                }
            }
        }
        if (name != "." && name != "..") {
            unlink(path.c_str());
        }
    }
    rmdir(dir.c_str());
    if (total < 0) {
        failure = "callgrind wrote no count of the main thread's frames";
    }
    return total;
}

frame_instructions count_frame_instructions(const std::vector<std::string> &argv,
                                            const std::string &marker_library,
                                            const counted_frames &how, std::string &failure) {
    frame_instructions out;
    const std::string valgrind = on_path("valgrind");
    if (valgrind.empty()) {
        failure = "valgrind is not installed: no instruction counts";
        return out;
    }
    char pattern[] = "/tmp/zarnok-bench-cg-XXXXXX";
    if (!mkdtemp(pattern)) {
        failure = "no directory for callgrind's output";
        return out;
    }
    const std::string dir = pattern;
    std::vector<std::string> args = {valgrind, "--tool=callgrind", "--separate-threads=yes",
                                     "--dump-instr=no", "--callgrind-out-file=" + dir + "/cg.%p"};
    args.insert(args.end(), argv.begin(), argv.end());
    env_list env = {
        {"ZNK_BENCH_FROM_TIMER_MS", how.after_logo ? std::to_string(logo_delay_ms) : "0"},
        {"ZNK_BENCH_COUNT_FRAMES", std::to_string(how.frames)},
        {"ZNK_BENCH_CPU_FROM", std::to_string(how.from_frame)},
        {"ZNK_BENCH_KEYS", how.keys}};
    if (how.vector_copy) {
        env.emplace_back("GLIBC_TUNABLES", vector_copy_tunables);
    }
    const session_marks m = run_child(args, marker_library, counted_timeout_ms, failure, env);
    long long apart = 0;
    if (!failure.empty() || m.counted != how.frames) {
        if (failure.empty()) {
            failure = argv[0] + " under callgrind counted no frames; it printed:\n" + m.other;
        }
        read_main_thread_dump(dir, how.apart, apart, failure);
        return out;
    }
    const long long total = read_main_thread_dump(dir, how.apart, apart, failure);
    if (total < 0) {
        return out;
    }
    const double frames = static_cast<double>(how.frames);
    out.apart = static_cast<double>(apart) / frames;
    out.per_frame = static_cast<double>(total - apart) / frames;
    return out;
}
