// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The small text readers the settings and score files share.
#pragma once

#include <cstddef>
#include <string>

// The most digits a whole number may have: nine always fit an int.
constexpr size_t whole_number_digits_max = 9;

// text without the spaces, tabs and carriage returns at either end.
std::string trim(const std::string &text);

// text as a whole number of 1 to digits digits and nothing else (no sign, no space); digits
// above whole_number_digits_max count as that many, so the value never overflows. False, with
// value untouched, otherwise.
bool whole_number(const std::string &text, size_t digits, int &value);
