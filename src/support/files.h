// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Resource and level files opened without ever waiting: regular files only, within a size bound.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "support/regular_file.h"

// The largest file of each kind the game reads, in bytes. A picture's file holds at most the
// largest usable picture at 32 bits per pixel and its headers; the others are far above what
// the game ships (a 1 KB effect, a 750 KB font, a 72-second soundtrack).
constexpr int64_t picture_side_max = 4096;
constexpr int64_t picture_file_max = picture_side_max * picture_side_max * 4 + (1 << 20);
constexpr int64_t font_file_max = 32 << 20;
constexpr int64_t sound_file_max = 16 << 20;
constexpr int64_t music_file_max = 64 << 20;
// open_regular_file as an SDL stream that closes the file when it is closed; null with the reason
// in SDL_GetError().
SDL_RWops *open_regular_stream(const char *path, int64_t limit);

// A BMP picture, refused before loading when its header declares more than picture_side_max
// pixels in either direction. Null with the reason in SDL_GetError().
SDL_Surface *load_picture_file(const char *path);

// Makes sure descriptors 0, 1 and 2 are open, onto /dev/null where they are not, so that no
// file or connection opened later takes the place of standard input, output or error.
void open_standard_descriptors();
