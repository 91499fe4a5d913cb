// SPDX-FileCopyrightText: 2027 Zarnok maintainers
// SPDX-License-Identifier: Zlib
#include "support/releases.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

// Zero-initialised before any registering initialiser runs, whatever the order of files.
struct release_table {
    std::array<void (*)(), 16> at;
    int n;
};
release_table releases;

} // namespace

bool release_with_assets(void (*release)()) {
    if (releases.n == static_cast<int>(releases.at.size())) {
        fprintf(stderr, "zarnok: more releases than the table holds\n");
        abort();
    }
    releases.at[releases.n++] = release;
    return true;
}

void release_kept_assets() {
    for (int i = 0; i < releases.n; ++i) {
        releases.at[i]();
    }
}
