// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Text from a file, the command line or the environment made safe to print on a terminal. Plain
// C++, so the play core and the tools use it without SDL.
#pragma once

#include <cstddef>
#include <string>

// The most bytes of a text printed; a longer one is cut there.
constexpr size_t printable_max = 256;

// text as it may be printed: control bytes (C0, DEL and the C1 controls, raw or as UTF-8),
// backslashes and bytes that are not valid UTF-8 written as \xNN, valid UTF-8 kept. A text of
// more than printable_max bytes is cut after them (at a whole character) with a note of its
// length: "... (cut, 60000 bytes in all)".
std::string printable(const std::string &text);
