// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The page's rand() is glibc's sequence: the model draws what glibc's own rand() draws after
// the same srand(), for small, large, zero and top-bit seeds, over many draws.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/glibc_rand.h"

#ifdef __GLIBC__
TEST(GlibcRand, DrawsWhatGlibcDrawsForEverySeed) {
    for (unsigned seed : {0u, 1u, 2u, 1000u, 123456789u, 2147483647u, 2147483648u, 4294967295u}) {
        SCOPED_TRACE(seed);
        glibc_rand_state model{};
        glibc_srand(model, seed);
        srand(seed);
        for (int i = 0; i < 50000; ++i) {
            const int expected = rand();
            ASSERT_EQ(glibc_rand(model), expected) << "draw " << i;
        }
    }
}
#endif
