// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The small text readers the settings and score files share.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The most digits a whole number may have: nine always fit an int.
constexpr size_t whole_number_digits_max = 9;

// One line of a text file: its number, counted from 1, and its text without the newline.
struct text_line {
    int number;
    std::string text;
};
// text cut at each newline; a last line without one counts, and a newline at the very end
// starts no line of its own.
std::vector<text_line> split_lines(const std::string &text);

// text without the spaces, tabs and carriage returns at either end.
std::string trim(const std::string &text);

// text as a whole number of 1 to digits digits and nothing else (no sign, no space); digits
// above whole_number_digits_max count as that many, so the value never overflows. False, with
// value untouched, otherwise.
bool whole_number(const std::string &text, size_t digits, int &value);
