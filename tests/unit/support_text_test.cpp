// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The whole-number reader of the settings and score files at its edges: the digit bound, a
// bound past what an int holds, empty text and anything that is not a digit (a NUL too); and
// text made printable.
#include <gtest/gtest.h>

#include <string>

#include "support/printable.h"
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

// Text from a file or the command line as it reaches the terminal: every control byte, raw or
// as UTF-8, and every byte that is not UTF-8 escaped; valid UTF-8 kept; a long text cut.
TEST(PrintableTest, EscapesControlsAndBadUtf8AndCutsLongText) {
    const struct {
        std::string text;
        std::string printed;
    } rows[] = {
        {"plain level.zlv", "plain level.zlv"},
        {"a\tb\nc\rd", "a\\x09b\\x0ac\\x0dd"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"del\x7f", "del\\x7f"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},
        {"back\\slash", "back\\x5cslash"},
        // C1 controls: raw bytes (not UTF-8 either) and as UTF-8 (U+009B, the CSI).
        {"\x9b"
         "31m",
         "\\x9b31m"},
        {"\xc2\x9b"
         "31m",
         "\\xc2\\x9b31m"},
        {"\xc2\x85", "\\xc2\\x85"},
        {"\xc2\xa0 \xc3\x84pfel \xe2\x82\xac \xf0\x9f\x8e\xae",
         "\xc2\xa0 \xc3\x84pfel \xe2\x82\xac \xf0\x9f\x8e\xae"},
        {"cut \xc3", "cut \\xc3"},
        {"\xc0\xaf overlong", "\\xc0\\xaf overlong"},
        {"\xed\xa0\x80 surrogate", "\\xed\\xa0\\x80 surrogate"},
        {"\xf4\x90\x80\x80 too high", "\\xf4\\x90\\x80\\x80 too high"},
        {"\xff\xfe", "\\xff\\xfe"},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(printable(r.text), r.printed) << r.printed;
    }
    // A 60,000-byte name: its first bytes, then how long it was.
    const std::string name(60000, 'n');
    EXPECT_EQ(printable(name), std::string(printable_max, 'n') + "... (cut, 60000 bytes in all)");
    // The cut falls after a whole character, never inside one.
    const std::string wide = std::string(printable_max - 1, 'w') + "\xc3\x84" + "tail";
    EXPECT_EQ(printable(wide).substr(printable_max - 1, 2), "\xc3\x84");
    EXPECT_EQ(printable(std::string(printable_max, 'x')), std::string(printable_max, 'x'));
}

} // namespace
