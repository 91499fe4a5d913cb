// The straightforward credits blend, and the check that the game's blend gives the same pixels.
#include "bench.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/game.h"
#include "screens/interface.h"
#include "support/pixelbuffer.h"

// Red, green, blue of one picture pixel the plain way; positions outside the picture are black,
// as the game treats them.
static void read_rgb(SDL_Surface *picture, const uint8_t *pixels, int x, int y, uint8_t rgb[3]) {
    rgb[0] = rgb[1] = rgb[2] = 0;
    if (!picture || !pixels || x >= picture->w || y >= picture->h) {
        return;
    }
    const uint8_t bpp = picture->format->BitsPerPixel;
    const uint32_t v = getpixel(picture, x, y, bpp, static_cast<uint16_t>(picture->pitch), rgb);
    if (bpp != 24) {
        SDL_GetRGB(v, picture->format, &rgb[0], &rgb[1], &rgb[2]);
    }
}

void reference_credits_blend(SDL_Surface *dst, SDL_Surface *logo_pic, SDL_Surface *bg_pic,
                             float a) {
    uint8_t *out = lock(dst);
    const uint8_t *lp = logo_pic ? lock(logo_pic) : nullptr;
    const uint8_t *bp = bg_pic ? lock(bg_pic) : nullptr;
    const uint8_t depth = dst->format->BitsPerPixel;
    const uint16_t pitch = static_cast<uint16_t>(dst->pitch);
    for (int x = 0; x < dst->w; ++x) {
        for (int y = 0; y < dst->h; ++y) {
            uint8_t l[3];
            uint8_t b[3];
            read_rgb(logo_pic, lp, x, y, l);
            read_rgb(bg_pic, bp, x, y, b);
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
