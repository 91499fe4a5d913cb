// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The whole-number reader of the settings and score files at its edges: the digit bound, a
// bound past what an int holds, empty text and anything that is not a digit (a NUL too).
#include <gtest/gtest.h>

#include <string>

#include "support/text.h"

namespace {

TEST(WholeNumberTest, ReadsDigitsOnlyWithinItsBound) {
    struct row {
        std::string text;
        size_t digits;
        bool read;
        int value;
    };
    const row rows[] = {
        {"0", 1, true, 0},
        {"007", 3, true, 7},
        {"123456", 6, true, 123456},
        {"1234567", 6, false, 0},
        {"0000001", 6, false, 0}, // the bound counts leading zeros too
        {"999999999", 9, true, 999999999},
        // Above nine digits the bound is nine, so nothing wraps past INT_MAX.
        {"2147483647", 12, false, 0},
        {"9999999999", 20, false, 0},
        {"", 6, false, 0},
        {"-3", 6, false, 0},
        {"+3", 6, false, 0},
        {" 3", 6, false, 0},
        {"3 ", 6, false, 0},
        {"12x", 6, false, 0},
        {"1.5", 6, false, 0},
        {"0x10", 6, false, 0},
        {std::string(1, '1') + '\0' + '2', 6, false, 0},
    };
    for (const row &r : rows) {
        int value = -1;
        EXPECT_EQ(whole_number(r.text, r.digits, value), r.read) << '"' << r.text << '"';
        EXPECT_EQ(value, r.read ? r.value : -1) << '"' << r.text << "\": untouched unless read";
    }
}

} // namespace
