// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Two copies of one kept file, saved by two games at once (two tabs of the page sharing the
// browser's storage), merged into one: the better of each best score, the faster kept run, the
// better best total of each set.
#pragma once

#include <string>

// Merges other_copy, another game's copy of the kept file at path, into that file and into
// what this game holds and shows. False when path is not a file that merges (this game's own
// copy then stands) or other_copy cannot be read.
bool merge_kept_copy(const std::string &path, const std::string &other_copy);
