// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The page's kept files in the browser's storage (tools/web/storage.js): each file replaced
// whole is written back, and when the storage holds another page's newer copy of a file this
// page has saved too, the two are merged here, as the game merges its own saves.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/scores.h"
#include "core/web.h"
#include "support/atomic_file.h"
#include "support/kept_files.h"

constexpr size_t stored_file_max = 4096;

void file_replaced(const std::string &path) {
    // clang-format off
    EM_ASM({
        if (typeof zarnokStorage === "object") {
            zarnokStorage.saved(UTF8ToString($0));
        }
    }, path.c_str());
    // clang-format on
}

// The best of each set in the stored copy and in the game's table, saved to path and shown.
static bool merge_stored_scores(const std::string &path, const char *stored_copy)
    ZNK_REQUIRES(game_lock) {
    std::string text;
    std::string reason;
    bool missing = false;
    if (!read_text_file(stored_copy, stored_file_max, text, reason, missing)) {
        return false;
    }
    std::vector<std::string> warnings;
    const score_table stored = parse_scores(text, path, warnings);
    for (size_t set = 0; set < best_scores.best.size(); ++set) {
        best_scores.best[set] = std::max(best_scores.best[set], stored.best[set]);
    }
    if (!replace_file(path, format_scores(best_scores), reason)) {
        fprintf(stderr, "Warning: the best scores are not merged (%s)\n", reason.c_str());
    }
    return true;
}

// Merges the storage's copy of path (written to stored_copy) into the game's file and what the
// game shows: 1 when path is a file the game merges, 0 when this page's own copy stands.
extern "C" EMSCRIPTEN_KEEPALIVE int znk_merge_stored(const char *path, const char *stored_copy) {
    lock_hold hold(game_lock);
    if (path == scores_path()) {
        return merge_stored_scores(path, stored_copy) ? 1 : 0;
    }
    return 0;
}

bool storage_busy() {
    // clang-format off
    return EM_ASM_INT({
        return typeof zarnokStorage === "object" && zarnokStorage.busy() ? 1 : 0;
    }) != 0;
    // clang-format on
}
