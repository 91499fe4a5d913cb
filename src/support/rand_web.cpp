// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The page's rand() and srand(): glibc's sequence in place of the web C library's own, which
// the linker then leaves out. The game, recorded play and the credits' model of the generator
// all read it through rand().
#include <cstdlib>

#include "support/glibc_rand.h"

namespace {
glibc_rand_state state = [] {
    glibc_rand_state s{};
    glibc_srand(s, 1); // rand() before any srand() is seeded with 1
    return s;
}();
} // namespace

extern "C" int rand(void) {
    return glibc_rand(state);
}

extern "C" void srand(unsigned seed) {
    glibc_srand(state, seed);
}
