// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Merging two copies of one kept file: scores, kept runs and best totals.
#include "core/kept_merge.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/demo.h"
#include "core/game.h"
#include "screens/best_runs.h"
#include "screens/scores.h"
#include "support/atomic_file.h"
#include "support/regular_file.h"

// merge_kept_copy compares the path with those of this game's scores, totals and runs, and the
// match picks the merge. Each merge reads the other copy first and returns false, with nothing
// changed, when that fails. What it takes over goes into both best_scores or best_runs and the
// file at path.
constexpr size_t kept_text_max = 4096;

static bool read_copy(const std::string &path, std::string &text) {
    std::string reason;
    bool missing = false;
    return read_text_file(path, kept_text_max, text, reason, missing);
}

// A failed write only warns: the merge still counts as done, and memory may then be ahead of the
// file.
static void save(const std::string &path, const std::string &text) {
    std::string reason;
    if (!replace_file(path, text, reason)) {
        fprintf(stderr, "Warning: %s is not merged (%s)\n", printable(path).c_str(),
                printable(reason).c_str());
    }
}

static bool merge_scores_copy(const std::string &path, const std::string &other_copy) {
    std::string text;
    if (!read_copy(other_copy, text)) {
        return false;
    }
    // Memory is merged first and the file written from it, so scores held only in memory reach the
    // file too.
    best_scores = merge_scores(best_scores, text);
    save(path, format_scores(best_scores));
    return true;
}

// The lower of two best totals, 0 counting as none.
static uint32_t better_total(uint32_t a, uint32_t b) {
    // A plain minimum would let "none" win: 0 and 900 give 900, 700 and 900 give 700.
    return a == 0 ? b : (b == 0 ? a : std::min(a, b));
}

static bool merge_totals_copy(const std::string &path, const std::string &other_copy) {
    std::string text;
    if (!read_copy(other_copy, text)) {
        return false;
    }
    std::vector<std::string> warnings;
    const totals_table other = parse_totals(text, path, warnings);
    for (size_t p = 0; p < other.size(); ++p) {
        for (size_t set = 0; set < other[p].size(); ++set) {
            best_runs.totals[p][set] = better_total(best_runs.totals[p][set], other[p][set]);
        }
    }
    save(path, format_totals(best_runs.totals));
    return true;
}

// Each copy of a kept run was proven by the game that kept it: the faster stays, and of two as
// fast this game's own.
static bool merge_run_copy(const std::string &path, const std::string &other_copy, int set,
                           int number) {
    std::vector<uint8_t> bytes;
    if (!read_whole_file(other_copy.c_str(), demo_file_max, bytes)) {
        return false;
    }
    demo other;
    std::string error;
    // An empty run must not get through: its 0 ticks would beat any real run, then read as no run.
    if (!parse_demo(bytes.data(), bytes.size(), other, error) || !other.complete ||
        other.entries.empty()) {
        return false;
    }
    // Levels count from 1, the array from 0: level 3 is at index 2.
    best_run &mine = best_runs.level[static_cast<size_t>(set)][static_cast<size_t>(number - 1)];
    const auto ticks = static_cast<uint32_t>(other.entries.size());
    // Against 500 ticks held, 499 replaces the run and 500 does not.
    if (mine.ticks == 0 || ticks < mine.ticks) {
        save(path, std::string(bytes.begin(), bytes.end()));
        mine.ticks = ticks;
    }
    return true;
}

bool merge_kept_copy(const std::string &path, const std::string &other_copy) {
    // Without this, an empty path could match a kept path that is itself empty.
    if (path.empty()) {
        return false;
    }
    if (path == scores_path()) {
        return merge_scores_copy(path, other_copy);
    }
    if (path == totals_path()) {
        return merge_totals_copy(path, other_copy);
    }
    const std::string runs = runs_directory();
    // File names are built and compared, never parsed, so set and n stay in range.
    for (int set = 0; set < level_set_count && !runs.empty(); ++set) {
        for (int n = 1; n <= levels_per_set; ++n) {
            if (path == runs + "/" + run_file_name(this_demo_program(), set, n)) {
                return merge_run_copy(path, other_copy, set, n);
            }
        }
    }
    return false;
}
