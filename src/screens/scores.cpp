// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Scores kept: the last game's score, the best score of each level set and their file.
#include "screens/scores.h"

#include <algorithm>
#include <cstdio>

#include "screens/assets.h"
#include "screens/state.h"
#include "support/atomic_file.h"
#include "support/printable.h"
#include "support/settings.h"
#include "support/text.h"

struct set_row {
    const char *key;   // the file's name
    const char *title; // the menu's
};

static constexpr std::array<set_row, level_set_count> set_rows = {{
    {"zarnok", "New Zarnok Levels"},
    {"brannock", "Old Brannock Levels"},
}};

constexpr size_t scores_file_max = 4096;
constexpr size_t score_digits_max = whole_number_digits_max;

int last_game_score = -1;
score_table best_scores{};
// The set whose game is on, -1 between games and in --run play.
static int game_set = -1;
static bool game_on = false;

const char *level_set_title(int set) {
    return set_rows[static_cast<size_t>(set)].title;
}

const char *level_set_key(int set) {
    return set_rows[static_cast<size_t>(set)].key;
}

static void read_score_line(const std::string &text, const std::string &where, score_table &t,
                            std::vector<std::string> &warnings) {
    const size_t eq = text.find('=');
    const std::string name = trim(text.substr(0, eq == std::string::npos ? 0 : eq));
    const std::string value = eq == std::string::npos ? "" : trim(text.substr(eq + 1));
    for (size_t set = 0; set < set_rows.size(); ++set) {
        if (name != set_rows[set].key) {
            continue;
        }
        if (!whole_number(value, score_digits_max, t.best[set])) {
            warnings.push_back(where + "\"" + printable(value) + "\" is not a score; " + name +
                               " counts from 0");
        }
        return;
    }
    warnings.push_back(where + "not a \"set = score\" line of a known level set");
}

score_table parse_scores(const std::string &text, const std::string &file,
                         std::vector<std::string> &warnings) {
    score_table t{};
    if (text.find('\0') != std::string::npos) {
        warnings.push_back(file + ":1: binary data, not a score file; the best scores count "
                                  "from 0");
        return t;
    }
    for (const text_line &line : split_lines(text)) {
        const std::string row = trim(line.text);
        if (!row.empty() && row[0] != '#') {
            read_score_line(row, file + ":" + std::to_string(line.number) + ": ", t, warnings);
        }
    }
    return t;
}

std::string format_scores(const score_table &t) {
    std::string text = "# Zarnok's best score of each level set.\n";
    for (size_t set = 0; set < set_rows.size(); ++set) {
        text += std::string(set_rows[set].key) + " = " + std::to_string(t.best[set]) + "\n";
    }
    return text;
}

std::string scores_path() {
    const std::string base = xdg_directory("XDG_DATA_HOME", ".local/share");
    return base.empty() ? "" : base + "/zarnok/scores";
}

void load_scores() {
    best_scores = score_table{};
    last_game_score = -1;
    game_on = false;
    game_set = -1;
    const std::string path = scores_path();
    std::string text;
    std::string reason;
    bool missing = false;
    if (path.empty()) {
        return;
    }
    if (!read_text_file(path, scores_file_max, text, reason, missing)) {
        if (!missing) {
            fprintf(stderr, "Warning: cannot read %s: %s; it is replaced at the next best score\n",
                    printable(path).c_str(), reason.c_str());
        }
        return;
    }
    std::vector<std::string> warnings;
    best_scores = parse_scores(text, printable(path), warnings);
    for (const std::string &w : warnings) {
        fprintf(stderr, "Warning: %s; the file is replaced at the next best score\n", w.c_str());
    }
}

void begin_game() {
    last_game_score = -1;
    game_on = true;
    game_set = custom_level ? -1 : cur_levels;
}

static score_table better_of(const score_table &a, const score_table &b) {
    score_table t{};
    for (size_t set = 0; set < set_rows.size(); ++set) {
        t.best[set] = std::max(a.best[set], b.best[set]);
    }
    return t;
}

score_table merge_scores(const score_table &mine, const std::string &stored_text) {
    std::vector<std::string> ignored; // the damaged lines were named at start-up
    return better_of(mine, parse_scores(stored_text, "", ignored));
}

// The file's bests as it holds them now, zeros where it cannot be read.
static score_table stored_scores(const std::string &path) {
    std::string text;
    std::string reason;
    bool missing = false;
    read_text_file(path, scores_file_max, text, reason, missing);
    return merge_scores(score_table{}, text);
}

// The file read again and merged with the table, which becomes what the file holds. When the
// table beats it, the merge is done again under the lock beside the file and written, so two
// games at once never lose a best; otherwise nothing is written or made beside it.
static void save_scores(score_table &table) {
    static bool warned = false;
    const std::string path = scores_path();
    std::string reason = "no XDG_DATA_HOME or HOME to keep it in";
    const score_table before = path.empty() ? score_table{} : stored_scores(path);
    score_table merged = better_of(table, before);
    if (merged.best == before.best) {
        table = merged;
        return;
    }
    bool saved = false;
    const int lock = path.empty() ? -1 : lock_beside(path, reason);
    if (lock >= 0) {
        merged = better_of(table, stored_scores(path));
        saved = replace_file(path, format_scores(merged), reason);
        unlock_beside(lock);
    }
    table = merged;
    if (saved) {
        warned = false; // the next failure is news again
    } else if (!warned) {
        fprintf(stderr, "Warning: the best score is not saved (%s); the game plays on\n",
                printable(reason).c_str());
        warned = true;
    }
}

void end_game(int final_score) {
    if (!game_on) {
        return;
    }
    game_on = false;
    last_game_score = final_score;
    if (game_set < 0 || game_set >= level_set_count) {
        return;
    }
    int &best = best_scores.best[static_cast<size_t>(game_set)];
    best = std::max(best, final_score);
    // keep_scores = off: the menu shows the best of this run of the program, nothing is written.
    if (settings.keep_scores) {
        save_scores(best_scores);
    }
}
