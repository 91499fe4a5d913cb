// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// BMP picture sides from the header (bmpsize.h).
#include "bmpsize.h"

#include <vector>

#include "support/regular_file.h"

namespace {

// The Windows info headers: the first, the two with colour masks, version 4 and version 5.
constexpr uint32_t info_header_sizes[] = {40, 52, 56, 108, 124};

uint32_t little_endian_32(const uint8_t *bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

bool known_info_header(uint32_t size) {
    for (uint32_t known : info_header_sizes) {
        if (size == known) {
            return true;
        }
    }
    return false;
}

} // namespace

bool bmp_size_of_header(const uint8_t *bytes, size_t n, bmp_size &out, std::string &why) {
    if (n < bmp_size_header_bytes) {
        why = "its header is cut short at " + std::to_string(n) + " bytes";
        return false;
    }
    if (bytes[0] != 'B' || bytes[1] != 'M') {
        why = "it is not a BMP picture";
        return false;
    }
    const uint32_t info = little_endian_32(bytes + 14);
    if (!known_info_header(info)) {
        why = "its info header of " + std::to_string(info) + " bytes is not a Windows one";
        return false;
    }
    // Widened first: the magnitude of the most negative height does not fit in 32 bits.
    const int64_t width = static_cast<int32_t>(little_endian_32(bytes + 18));
    int64_t height = static_cast<int32_t>(little_endian_32(bytes + 22));
    height = height < 0 ? -height : height;
    if (width <= 0 || height == 0 || width > bmp_side_max || height > bmp_side_max) {
        why = "its sides " + std::to_string(width) + " x " + std::to_string(height) +
              " are not those of a picture the game can use";
        return false;
    }
    out = bmp_size{static_cast<int>(width), static_cast<int>(height)};
    return true;
}

bool bmp_size_of_file(const std::string &path, bmp_size &out, std::string &why) {
    // A regular file only, so that a FIFO in place of a picture is refused instead of waited on.
    std::vector<uint8_t> header;
    if (!read_regular_file(path.c_str(), any_size, bmp_size_header_bytes, header)) {
        why = last_file_error();
        return false;
    }
    return bmp_size_of_header(header.data(), header.size(), out, why);
}
