// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The benchmark's shared pieces: timing samples, the credits blend check, the program runs.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

// Monotonic clock in nanoseconds (CLOCK_MONOTONIC, the clock the swap marker stamps with).
long long bench_now_ns();

// One row of the table: its samples in milliseconds.
struct bench_figure {
    std::string name;
    std::vector<double> ms;
};

double median_of(std::vector<double> v);
// 99th percentile by nearest rank.
double p99_of(std::vector<double> v);
double max_of(const std::vector<double> &v);
double min_of(const std::vector<double> &v);

// Result of comparing the game's blend with the reference over one alpha cycle.
struct blend_check {
    int frames;           // frames compared
    int frames_differing; // frames with at least one differing pixel or rand() state
    long long pixels_differing;
    bool zero_alpha_equal; // the a = 0 frame, reported on its own
};
// Runs both blends from the same srand seed at every alpha of the credits cycle.
blend_check check_credits_blend(SDL_Surface *logo_pic, SDL_Surface *bg_pic);

// The calls the swap marker times: window creation and full-screen switch at start-up, the
// audio close, hiding and destroying the window at quit.
constexpr int session_calls = 5;
extern const char *const session_call_names[session_calls];
constexpr int call_hide_window = 3;
constexpr int call_destroy_window = 4;

// One run of a program under the swap marker, in milliseconds (-1: not seen).
struct session_run {
    double to_first_frame = -1; // launch to the return of the first buffer swap
    double quit_to_gone = -1;   // the quit queued to the window hidden or destroyed
    double quit_to_end = -1;    // the quit queued to the process reaped
    double cpu_per_frame = -1;  // the main thread's CPU per frame, start-up frames aside
    double exec = -1;           // launch to the marker library loaded
    double peak_rss_mb = -1;
    double calls[session_calls] = {-1, -1, -1, -1, -1};
};
// Runs a program (./zarnok or the bare floor program, with its arguments) in the working
// directory with the marker library preloaded; it is asked to quit after a fixed number of
// frames past the end of the logo's second (or the bare program's like timer): its CPU per
// frame is the menu's, not the logo's.
bool run_session(const std::vector<std::string> &argv, const std::string &marker_library,
                 session_run &out, std::string &failure);
// Which frames of a run callgrind counts: from frame from_frame, counted from the end of the
// logo's second (the bare program's like timer) or else from the first swap, for frames
// frames; keys (SDL key names, comma-separated) are pressed one per frame from frame 1 on.
// With vector_copy glibc's memcpy and memset copy on their vector loops whatever the size: on
// `rep movsb` (glibc's choice for large copies, as llvmpipe's texture upload) callgrind counts
// every byte moved as an instruction. The functions named in apart (by name, without the
// argument list) are counted apart, with all they call.
struct counted_frames {
    bool after_logo;
    int from_frame;
    int frames;
    std::string keys;
    bool vector_copy;
    std::vector<std::string> apart;
};
// The tunables that keep glibc's memcpy and memset off `rep movsb` and `rep stosb`.
extern const char *const vector_copy_tunables;
// llvmpipe's drawing threads in every program the benchmark starts (LP_NUM_THREADS): with the
// count left to the cores it sees, a machine with one core visible draws on the main thread.
extern const char *const llvmpipe_threads;
// Main-thread instructions per counted frame: the frames' count less what was counted apart,
// and that apart (-1: no count, the reason in failure).
struct frame_instructions {
    double per_frame = -1;
    double apart = 0;
};
// Runs the program under valgrind's callgrind with the marker library.
frame_instructions count_frame_instructions(const std::vector<std::string> &argv,
                                            const std::string &marker_library,
                                            const counted_frames &how, std::string &failure);
// Plays demo_path with program --timedemo; returns its frames per second.
double run_timedemo(const std::string &program, const std::string &demo_path, std::string &failure);

// Records a demo of level 1 into path through the game's own recorder, in this process, with
// scripted keys: walking right, jumping and shooting now and then. Needs the window, the
// pictures and the game state of the benchmark.
bool record_bench_demo(const std::string &path, int ticks, std::string &failure);

// One ratio of the verdict table: the game's figure over its floor, once per round.
struct ratio_row {
    std::string name;
    std::string floor;
    std::vector<double> game; // per round
    std::vector<double> base; // per round
    double limit = 0.0;       // at most this median ratio; 0: shown without a target
    // Instead of limit: at most 1 + the spread of its rounds (highest - lowest round ratio), so
    // a figure no dearer than its floor beyond the noise of the run itself.
    bool within_spread = false;
    std::vector<double> ratio = {}; // per round, where not game over base (empty: it is)
};
// A spread needs this many rounds; with fewer such a row is shown without a target.
constexpr size_t spread_rounds_min = 5;
std::vector<double> ratios_of(const ratio_row &r);
// The row's target as a ratio in this run; 0 for none.
double limit_of(const ratio_row &r);
// 0 when every row with a target has figures and its median ratio is within it, else 3.
int verdict_status(const std::vector<ratio_row> &rows);
