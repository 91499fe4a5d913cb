// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The check that the game's credits blend gives the reference blend's pixels.
#include "bench.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/game.h"
#include "credits_reference.h"
#include "screens/interface.h"
#include "support/pixelbuffer.h"

static long long count_differing(SDL_Surface *a, SDL_Surface *b) {
    long long n = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto *ra = reinterpret_cast<const uint32_t *>(static_cast<uint8_t *>(a->pixels) +
                                                            static_cast<size_t>(y) * a->pitch);
        const auto *rb = reinterpret_cast<const uint32_t *>(static_cast<uint8_t *>(b->pixels) +
                                                            static_cast<size_t>(y) * b->pitch);
        for (int x = 0; x < a->w; ++x) {
            n += ra[x] != rb[x];
        }
    }
    return n;
}

blend_check check_credits_blend(SDL_Surface *logo_pic, SDL_Surface *bg_pic) {
    blend_check result{0, 0, 0, false};
    // The game's blend draws into front itself, as the credits screen does.
    SDL_Surface *game = front;
    SDL_Surface *ref =
        SDL_CreateRGBSurfaceWithFormat(0, front->w, front->h, 32, front->format->format);
    if (!ref) {
        result.frames_differing = -1;
        return result;
    }
    // The whole cycle of the credits animation, 0 included; the seed changes every frame.
    float a = 0.0f;
    unsigned seed = 20261221;
    do {
        srand(seed);
        credits_blend(game, logo_pic, bg_pic, a);
        const int game_next = rand();
        srand(seed);
        reference_credits_blend(ref, logo_pic, bg_pic, a);
        const int ref_next = rand();
        const long long differing = count_differing(game, ref);
        // The draw after the frame shows that both took the same number of rand() values.
        const bool equal = differing == 0 && game_next == ref_next;
        if (a == 0.0f) {
            result.zero_alpha_equal = equal;
        } else {
            ++result.frames;
            result.frames_differing += equal ? 0 : 1;
            result.pixels_differing += differing;
        }
        a = credits_next_alpha(a);
        ++seed;
    } while (a != 0.0f);
    SDL_FreeSurface(ref);
    return result;
}
