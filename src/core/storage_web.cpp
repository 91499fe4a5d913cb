// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The page's kept files in the browser's storage (tools/web/storage.js): when the storage holds
// another page's newer copy of a file this page has saved too, the two are merged
// (core/kept_merge.h). Each file replaced whole is written back by support/kept_files_web.cpp.
#include <emscripten.h>

#include <string>

#include "core/game.h"
#include "core/kept_merge.h"
#include "core/web.h"

// Merges the storage's copy of path (written to stored_copy) into the game's file and what the
// game shows: 1 when path is a file the game merges, 0 when this page's own copy stands.
extern "C" EMSCRIPTEN_KEEPALIVE int znk_merge_stored(const char *path, const char *stored_copy) {
    return merge_kept_copy(path, stored_copy) ? 1 : 0;
}

bool storage_busy() {
    // clang-format off
    return EM_ASM_INT({
        return typeof zarnokStorage === "object" && zarnokStorage.busy() ? 1 : 0;
    }) != 0;
    // clang-format on
}
