// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The small text readers the settings and score files share.
#include "support/text.h"

#include <algorithm>

// Walks text once, start marking the head of the next line; blank lines are kept, so the numbers
// match the file.
std::vector<text_line> split_lines(const std::string &text) {
    std::vector<text_line> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.push_back(
            text_line{static_cast<int>(lines.size()) + 1, text.substr(start, end - start)});
        // With "a\nb", start goes 0, 2, then 4, past the size of 3, which ends the loop.
        start = end + 1;
    }
    return lines;
}

std::string trim(const std::string &text) {
    const char *space = " \t\r";
    const size_t first = text.find_first_not_of(space);
    // Blank text must leave here: substr would throw on npos.
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

bool whole_number(const std::string &text, size_t digits, int &value) {
    // Bounding the length first keeps v from overflowing below; leading zeros count as digits.
    if (text.empty() || text.size() > std::min(digits, whole_number_digits_max)) {
        return false;
    }
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        v = v * 10 + (c - '0');
    }
    value = v;
    return true;
}
