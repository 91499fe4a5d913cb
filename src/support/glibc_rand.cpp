// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// glibc's rand() sequence (see glibc_rand.h).
#include "support/glibc_rand.h"

constexpr int lfg_degree = 31;
constexpr int lfg_separation = 3;
constexpr int discarded_draws = 10 * lfg_degree;

void glibc_srand(glibc_rand_state &s, unsigned seed) {
    // glibc replaces a seed of 0 by 1; the words are signed 32-bit, as in its state.
    int32_t word = seed == 0 ? 1 : static_cast<int32_t>(seed);
    s.x[0] = static_cast<uint32_t>(word);
    for (int i = 1; i < lfg_degree; ++i) {
        const int64_t hi = word / 127773;
        const int64_t lo = word % 127773;
        word = static_cast<int32_t>(16807 * lo - 2836 * hi);
        if (word < 0) {
            word += 2147483647;
        }
        s.x[i] = static_cast<uint32_t>(word);
    }
    s.front = lfg_separation;
    s.rear = 0;
    for (int i = 0; i < discarded_draws; ++i) {
        glibc_rand(s);
    }
}

int glibc_rand(glibc_rand_state &s) {
    s.x[s.front] += s.x[s.rear];
    const int drawn = static_cast<int>(s.x[s.front] >> 1);
    s.front = s.front + 1 == lfg_degree ? 0 : s.front + 1;
    s.rear = s.rear + 1 == lfg_degree ? 0 : s.rear + 1;
    return drawn;
}
