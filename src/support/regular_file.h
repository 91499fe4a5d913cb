// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Files opened without ever waiting: regular files only, within a size bound. Plain POSIX, so
// the play core and the tools can use it without SDL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Level files are read one record at most, so any regular file serves.
constexpr int64_t any_size = INT64_MAX;

// Opens path read-only when it is a regular file of at most limit bytes; otherwise -1, with the
// reason in last_file_error(). A FIFO or a device is refused without being waited on.
int open_regular_file(const char *path, int64_t limit);

// Reads a regular file of at most limit bytes, its first read_max bytes at most (the rest of a
// file that grew after the check is left); false with the reason in last_file_error().
bool read_regular_file(const char *path, int64_t limit, size_t read_max, std::vector<uint8_t> &out);
// The same, whole.
bool read_whole_file(const char *path, int64_t limit, std::vector<uint8_t> &out);

// Why the last open_regular_file or read of this thread failed.
const char *last_file_error();
