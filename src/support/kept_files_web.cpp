// SPDX-FileCopyrightText: 2027 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The page's side of the kept files: each file replaced whole is written back to the browser's
// storage (tools/web/storage.js).
#include "support/kept_files.h"

#include <emscripten.h>

void file_replaced(const std::string &path) {
    // clang-format off
    EM_ASM({
        if (typeof zarnokStorage === "object") {
            zarnokStorage.saved(UTF8ToString($0));
        }
    }, path.c_str());
    // clang-format on
}
