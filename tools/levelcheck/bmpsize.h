// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The sides of a BMP picture read from its header alone: the hit tests need the sizes of the
// sprites, not their pixels, so the checker never decodes a picture. With them, the play core's
// sprite table filled from the game's pictures (picture_sizes.cpp, which needs the play core).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct bmp_size {
    int w;
    int h;
};

// The file header and the info header up to its height field.
constexpr size_t bmp_size_header_bytes = 26;
// As the game refuses any larger picture before loading it.
constexpr int bmp_side_max = 4096;

// Width and height from the first n bytes of a BMP file: the "BM" file header followed by a
// Windows info header (40 bytes or one of its longer versions, which all keep the sides at the
// same place). A negative height is a picture stored top-down, as tall as its magnitude. False,
// with the reason in why, for a short header, another magic, another info header (the game's
// pictures never carry the old OS/2 one) or a side that is zero or over bmp_side_max.
bool bmp_size_of_header(const uint8_t *bytes, size_t n, bmp_size &out, std::string &why);

// The same for the file at path; why also tells when the file cannot be read.
bool bmp_size_of_file(const std::string &path, bmp_size &out, std::string &why);

// Fills the play core's sprite_table from the headers of the game's pictures in the resource
// directory resources: the hero's by slot, the shot, and the drawn frames of each enemy set
// (the two never shown are not read). False, with each picture that cannot be used reported on
// standard error and the table left as it was, when one is missing or broken: without a
// sprite's size nothing of it could hit, and any level would look finished.
bool note_picture_sizes(const char *resources);
