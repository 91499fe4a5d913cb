// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Text made safe to print: escapes and the cut of a long text.
#include "support/printable.h"

#include <cstdio>

// The length of the UTF-8 character at text[at], 0 when the bytes there are not one (overlong
// forms, surrogates and values past U+10FFFF included).
static size_t utf8_length(const std::string &text, size_t at) {
    const auto byte = [&](size_t i) {
        return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
    };
    const unsigned lead = byte(at);
    size_t length = 0;
    unsigned low = 0x80; // the second byte's range
    unsigned high = 0xbf;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        low = lead == 0xe0 ? 0xa0 : low;
        high = lead == 0xed ? 0x9f : high;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        low = lead == 0xf0 ? 0x90 : low;
        high = lead == 0xf4 ? 0x8f : high;
    } else {
        return 0;
    }
    if (byte(at + 1) < low || byte(at + 1) > high) {
        return 0;
    }
    for (size_t i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xbf) {
            return 0;
        }
    }
    return length;
}

static void escape(std::string &out, unsigned char byte) {
    char escaped[8];
    snprintf(escaped, sizeof escaped, "\\x%02x", byte);
    out += escaped;
}

std::string printable(const std::string &text) {
    std::string out;
    size_t at = 0;
    while (at < text.size() && at < printable_max) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const size_t length = utf8_length(text, at);
        // U+0080 to U+009F, the C1 controls, are 0xc2 0x80 to 0xc2 0x9f.
        const bool c1 =
            length == 2 && byte == 0xc2 && static_cast<unsigned char>(text[at + 1]) < 0xa0;
        if (length == 0 || byte < 0x20 || byte == 0x7f || byte == '\\' || c1) {
            const size_t n = c1 ? 2 : 1;
            for (size_t i = 0; i < n; ++i) {
                escape(out, static_cast<unsigned char>(text[at + i]));
            }
            at += n;
            continue;
        }
        out.append(text, at, length);
        at += length;
    }
    if (at < text.size()) {
        out += "... (cut, " + std::to_string(text.size()) + " bytes in all)";
    }
    return out;
}
