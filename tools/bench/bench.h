// The benchmark's shared pieces: timing samples, the credits blend check, the game sessions.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

// Monotonic clock in nanoseconds (CLOCK_MONOTONIC, the clock the swap marker stamps with).
long long bench_now_ns();

// One row of the table: its samples in milliseconds and what it is measured against.
struct bench_figure {
    std::string name;
    std::vector<double> ms;
};

double median_of(std::vector<double> v);
// 99th percentile by nearest rank.
double p99_of(std::vector<double> v);
double max_of(const std::vector<double> &v);

// Result of comparing the game's blend with the reference over one alpha cycle.
struct blend_check {
    int frames;           // frames compared
    int frames_differing; // frames with at least one differing pixel or rand() state
    long long pixels_differing;
    bool zero_alpha_equal; // the a = 0 frame, reported on its own
};
// Runs both blends from the same srand seed at every alpha of the credits cycle.
blend_check check_credits_blend(SDL_Surface *logo_pic, SDL_Surface *bg_pic);

// Start-up and shut-down of the real program, run as a child in the working directory.
struct session_figures {
    bench_figure to_initialized; // launch to "znk: initialized"
    bench_figure to_first_frame; // launch to the return of the first buffer swap
    bench_figure to_exit_line;   // the last frame's swap to "znk: exit"
    bench_figure to_process_end; // the last frame's swap to the process's end
    // Where the time goes: loading the program, and the window and audio calls that wait.
    std::vector<bench_figure> parts;
    long peak_rss_kb = 0; // largest peak resident size of the children; 0 when none ran
    std::string failure;  // empty when every run completed
};
// Runs ./zarnok runs times with the swap marker library preloaded.
session_figures run_game_sessions(const std::string &marker_library, int runs);
