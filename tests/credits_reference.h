// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The credits blend written the slow, obvious way: column by column, getpixel on both pictures,
// SDL_MapRGB, rand(), cosf and sinf and setpixel for every pixel. The credits test holds the
// game's blend to it and the benchmark measures against it.
#pragma once

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "support/pixelbuffer.h"

// Red, green and blue of the picture at x, y: black outside it, without it or without its
// pixels, and read through the pixel value at depths other than 24 bits.
inline void reference_rgb(SDL_Surface *s, int x, int y, uint8_t out[3]) {
    out[0] = out[1] = out[2] = 0;
    if (!s || !s->pixels || x >= s->w || y >= s->h) {
        return;
    }
    const uint8_t bpp = s->format->BitsPerPixel;
    const uint32_t v = getpixel(s, x, y, bpp, static_cast<uint16_t>(s->pitch), out);
    if (bpp != 24) {
        SDL_GetRGB(v, s->format, &out[0], &out[1], &out[2]);
    }
}

inline void reference_credits_blend(SDL_Surface *dst, SDL_Surface *logo_pic, SDL_Surface *bg_pic,
                                    float a) {
    uint8_t *out = lock(dst);
    // Locked so that a run-length encoded picture has its pixels to read.
    if (logo_pic) {
        lock(logo_pic);
    }
    if (bg_pic) {
        lock(bg_pic);
    }
    const uint8_t depth = dst->format->BitsPerPixel;
    const uint16_t pitch = static_cast<uint16_t>(dst->pitch);
    for (int x = 0; x < dst->w; ++x) {
        for (int y = 0; y < dst->h; ++y) {
            uint8_t l[3];
            uint8_t b[3];
            reference_rgb(logo_pic, x, y, l);
            reference_rgb(bg_pic, x, y, b);
            uint8_t ch[3];
            for (int c = 0; c < 3; ++c) {
                const int t = static_cast<int>(static_cast<float>(l[c]) * a) & 255;
                const float s = static_cast<float>(t) + static_cast<float>(b[c]) * (1.0f - a);
                ch[c] = static_cast<uint8_t>(static_cast<int>(s) & 255);
            }
            uint32_t p = SDL_MapRGB(dst->format, ch[0], ch[1], ch[2]);
            if (rand() & 1) {
                const int k = static_cast<int>(cosf(a));
                p -= static_cast<uint32_t>((k * l[2]) / (l[0] + 1));
            } else {
                const int k = static_cast<int>(sinf(a));
                p += static_cast<uint32_t>((k * l[0]) / (b[1] + 1));
            }
            setpixel(out, static_cast<unsigned>(x), static_cast<unsigned>(y), p, depth, pitch);
        }
    }
    if (bg_pic) {
        unlock(bg_pic);
    }
    if (logo_pic) {
        unlock(logo_pic);
    }
    unlock(dst);
}
