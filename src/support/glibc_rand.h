// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// glibc's rand() sequence, for a C library whose rand() is another (the web's): the same seed
// then gives the same game, so a demo recorded on the desktop plays back in the page.
#pragma once

#include <cstdint>

// glibc's default generator (random()'s TYPE_3): x[n] = x[n-3] + x[n-31] (mod 2^32), each draw
// x[n] >> 1, seeded by a Lehmer sequence and 310 draws thrown away.
struct glibc_rand_state {
    uint32_t x[31];
    int front; // the slot that takes the next sum
    int rear;
};

void glibc_srand(glibc_rand_state &s, unsigned seed);
int glibc_rand(glibc_rand_state &s);
