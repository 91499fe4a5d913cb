// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Resource and level files opened without ever waiting: regular files only, within a size bound.
#include "support/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Bytes of the BMP file header and of the longest info-header field read (the height).
constexpr int bmp_header_bytes = 26;

SDL_RWops *open_regular_stream(const char *path, int64_t limit) {
    const int fd = open_regular_file(path, limit);
    if (fd < 0) {
        SDL_SetError("%s", last_file_error());
        return nullptr;
    }
    FILE *file = fdopen(fd, "rb");
    if (!file) {
        SDL_SetError("%s", strerror(errno));
        close(fd);
        return nullptr;
    }
    SDL_RWops *stream = SDL_RWFromFP(file, SDL_TRUE);
    if (!stream) {
        fclose(file);
    }
    return stream;
}

static int32_t little_endian(const Uint8 *bytes, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | bytes[i];
    }
    if (count == 2) {
        return static_cast<int16_t>(value);
    }
    return static_cast<int32_t>(value);
}

// False when the header declares a picture too large to use. Anything that is not a
// recognisable header is left to the BMP loader to refuse with its own reason.
static bool picture_size_usable(SDL_RWops *stream) {
    Uint8 header[bmp_header_bytes];
    const size_t got = SDL_RWread(stream, header, 1, sizeof header);
    SDL_RWseek(stream, 0, RW_SEEK_SET);
    if (got < 22 || header[0] != 'B' || header[1] != 'M') {
        return true;
    }
    int64_t width = 0;
    int64_t height = 0;
    if (little_endian(header + 14, 4) == 12) { // the old OS/2 header has 16-bit sides
        width = little_endian(header + 18, 2);
        height = little_endian(header + 20, 2);
    } else if (got == sizeof header) {
        width = little_endian(header + 18, 4);
        height = little_endian(header + 22, 4);
    }
    // A negative height marks a picture stored top-down.
    width = width < 0 ? -width : width;
    height = height < 0 ? -height : height;
    if (width > picture_side_max || height > picture_side_max) {
        SDL_SetError(
            "picture of %lld x %lld pixels is larger than the %lld x %lld the game can use",
            static_cast<long long>(width), static_cast<long long>(height),
            static_cast<long long>(picture_side_max), static_cast<long long>(picture_side_max));
        return false;
    }
    return true;
}

SDL_Surface *load_picture_file(const char *path) {
    SDL_RWops *stream = open_regular_stream(path, picture_file_max);
    if (!stream) {
        return nullptr;
    }
    if (!picture_size_usable(stream)) {
        SDL_RWclose(stream);
        return nullptr;
    }
    return SDL_LoadBMP_RW(stream, 1);
}

void open_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // open takes the lowest free descriptor, which is this one.
        const int opened = open("/dev/null", O_RDWR);
        if (opened >= 0 && opened != fd) {
            close(opened);
        }
    }
}
