// The credits: an animated false-colour blend of the logo and background, the panel and texts.
#include "screens/interface.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/game.h"
#include "level/level.h"
#include "support/font.h"
#include "support/pixelbuffer.h"

constexpr int blend_max_w = front_w;
constexpr int blend_max_h = front_h;
constexpr int blend_max_pixels = blend_max_w * blend_max_h;
constexpr float alpha_step = 0.1f;
constexpr float alpha_wrap_above = 8.0f;

static const char *const credits_title = "Zarnok - Velmora";
static const char *const credits_motto = "\"Through brick and sand, onward to Velmora!\"";

// Blend factor of the next frame; it keeps cycling across visits.
static float alpha = 0.0f;

// One rand() per pixel, in the column-major order the blend has always drawn them (x outer,
// y inner): rand_parity[x * h + y] is that draw's lowest bit.
static uint8_t rand_parity[blend_max_pixels];

// quotient[n][d] = n / (d + 1): the random offset's division, which needs no per-frame work.
static uint8_t quotient[256][256];
static bool quotient_ready = false;

// Per-frame channel arithmetic: blended[L][B] is the channel value for a logo channel L and a
// background channel B at the current blend factor.
static uint8_t blended[256][256];

// One picture's rows as red, green and blue planes, black outside the picture.
struct picture_reader {
    SDL_Surface *surface; // null: a missing or unlockable picture, read as black
    const uint8_t *pixels;
    int bytes;   // 3 or 4 for the direct path, else 0 (read through getpixel and SDL_GetRGB)
    int r_byte;  // byte of each channel within a pixel on the direct path
    int g_byte;
    int b_byte;
};

struct rgb_row {
    uint8_t r[blend_max_w];
    uint8_t g[blend_max_w];
    uint8_t b[blend_max_w];
};

static rgb_row logo_row;
static rgb_row bg_row;

#ifdef __GLIBC__
// glibc's rand() is random(): an additive generator x[n] = x[n-3] + x[n-31] (mod 2^32) that
// returns x[n] >> 1, its state behind a lock taken on every call. A whole frame of draws
// through rand() costs more than the rest of the blend, so the frame's draws are computed from
// that same state, reached with setstate(), and the state is written back advanced by as many
// draws. The sequence is rand()'s own, so srand() still seeds it.
constexpr int lfg_degree = 31;
constexpr int lfg_lag = 3;
constexpr int lfg_type = 3; // glibc's TYPE_3, the default 128-byte state
constexpr int lfg_max_types = 5;
// The first draws of every frame go through rand() itself and are compared with the model; on
// any difference the model is never used again.
constexpr int model_check_draws = 40;

static bool rand_model_usable = true;
static int32_t scratch_state[lfg_degree + 1] = {lfg_type};
static uint32_t lfg_values[lfg_degree + blend_max_pixels];

// Fills rand_parity[0..n) exactly as n rand() calls would, leaving rand()'s state as they
// would. False when it cannot, with nothing drawn.
static bool draw_parities_from_state(int n) {
    if (!rand_model_usable || n <= model_check_draws) {
        return false;
    }
    char *live = setstate(reinterpret_cast<char *>(scratch_state));
    if (!live) {
        return false;
    }
    // Word 0 holds the generator type and the position of its rear pointer.
    auto *word = reinterpret_cast<int32_t *>(live);
    if (word[0] % lfg_max_types != lfg_type) {
        setstate(live);
        rand_model_usable = false;
        return false;
    }
    const int rear = word[0] / lfg_max_types;
    const int head = (rear + lfg_lag) % lfg_degree;
    // lfg_values[k] sits at state slot (head + k) % 31, oldest first.
    for (int k = 0; k < lfg_degree; ++k) {
        lfg_values[k] = static_cast<uint32_t>(word[1 + (head + k) % lfg_degree]);
    }
    setstate(live);
    for (int i = 0; i < model_check_draws; ++i) {
        lfg_values[lfg_degree + i] = lfg_values[i] + lfg_values[i + lfg_degree - lfg_lag];
        const int drawn = rand();
        rand_parity[i] = static_cast<uint8_t>(drawn & 1);
        if (drawn != static_cast<int>(lfg_values[lfg_degree + i] >> 1)) {
            rand_model_usable = false;
            for (int j = i + 1; j < n; ++j) {
                rand_parity[j] = static_cast<uint8_t>(rand() & 1);
            }
            return true;
        }
    }
    for (int i = model_check_draws; i < n; ++i) {
        const uint32_t v = lfg_values[i] + lfg_values[i + lfg_degree - lfg_lag];
        lfg_values[lfg_degree + i] = v;
        rand_parity[i] = static_cast<uint8_t>((v >> 1) & 1);
    }
    // Away from the live state while it is rewritten, so setstate reads the new position.
    setstate(reinterpret_cast<char *>(scratch_state));
    for (int m = n; m < n + lfg_degree; ++m) {
        word[1 + (head + m) % lfg_degree] = static_cast<int32_t>(lfg_values[m]);
    }
    word[0] = lfg_max_types * ((rear + n) % lfg_degree) + lfg_type;
    setstate(live);
    return true;
}
#else
static bool draw_parities_from_state(int) {
    return false;
}
#endif

static void draw_parities(int n) {
    if (draw_parities_from_state(n)) {
        return;
    }
    for (int i = 0; i < n; ++i) {
        rand_parity[i] = static_cast<uint8_t>(rand() & 1);
    }
}

static void fill_quotients() {
    if (quotient_ready) {
        return;
    }
    for (int n = 0; n < 256; ++n) {
        for (int d = 0; d < 256; ++d) {
            quotient[n][d] = static_cast<uint8_t>(n / (d + 1));
        }
    }
    quotient_ready = true;
}

// The same single-precision steps, per channel, as blending one pixel at a time: the logo's
// part truncated and cut to a byte, plus the background's part, truncated and cut to a byte.
static void fill_blend_table(float a) {
    const float keep = 1.0f - a;
    int logo_part[256];
    float bg_part[256];
    for (int v = 0; v < 256; ++v) {
        logo_part[v] = static_cast<int>(static_cast<float>(v) * a) & 255;
        bg_part[v] = static_cast<float>(v) * keep;
    }
    for (int l = 0; l < 256; ++l) {
        const float t = static_cast<float>(logo_part[l]);
        uint8_t *out = blended[l];
        for (int b = 0; b < 256; ++b) {
            out[b] = static_cast<uint8_t>(static_cast<int>(t + bg_part[b]) & 255);
        }
    }
}

static picture_reader open_reader(SDL_Surface *picture) {
    picture_reader rd{nullptr, nullptr, 0, 0, 0, 0};
    if (!picture) {
        return rd;
    }
    rd.pixels = lock(picture);
    if (!rd.pixels) {
        return rd;
    }
    rd.surface = picture;
    const SDL_PixelFormat *f = picture->format;
    // At 3 bytes the channels sit at their shift's byte, as getpixel reads them; at 4 bytes
    // the same holds for 8-bit channels on a little-endian machine.
    const bool byte_channels = f->Rshift % 8 == 0 && f->Gshift % 8 == 0 && f->Bshift % 8 == 0;
    const bool direct32 = f->BytesPerPixel == 4 && !f->palette && f->Rloss == 0 &&
                          f->Gloss == 0 && f->Bloss == 0 && byte_channels &&
                          SDL_BYTEORDER == SDL_LIL_ENDIAN;
    if (f->BitsPerPixel == 24 || direct32) {
        rd.bytes = f->BytesPerPixel;
        rd.r_byte = f->Rshift / 8;
        rd.g_byte = f->Gshift / 8;
        rd.b_byte = f->Bshift / 8;
    }
    return rd;
}

static void close_reader(const picture_reader &rd) {
    if (rd.surface) {
        unlock(rd.surface);
    }
}

// Row y of the picture for columns 0..w-1; columns and rows the picture lacks read as black.
static void read_row(const picture_reader &rd, int y, int w, rgb_row &row) {
    int inside = 0;
    if (rd.surface && y < rd.surface->h) {
        inside = rd.surface->w < w ? rd.surface->w : w;
    }
    if (inside > 0 && rd.bytes != 0) {
        const uint8_t *p = rd.pixels + static_cast<size_t>(y) * rd.surface->pitch;
        for (int x = 0; x < inside; ++x, p += rd.bytes) {
            row.r[x] = p[rd.r_byte];
            row.g[x] = p[rd.g_byte];
            row.b[x] = p[rd.b_byte];
        }
    } else if (inside > 0) {
        SDL_Surface *s = rd.surface;
        const uint8_t bpp = s->format->BitsPerPixel;
        const uint16_t pitch = static_cast<uint16_t>(s->pitch);
        for (int x = 0; x < inside; ++x) {
            uint8_t rgb[3] = {0, 0, 0};
            const uint32_t v = getpixel(s, x, y, bpp, pitch, rgb);
            SDL_GetRGB(v, s->format, &row.r[x], &row.g[x], &row.b[x]);
        }
    }
    for (int x = inside; x < w; ++x) {
        row.r[x] = 0;
        row.g[x] = 0;
        row.b[x] = 0;
    }
}

void credits_blend(SDL_Surface *dst, SDL_Surface *logo_pic, SDL_Surface *bg_pic, float a) {
    if (!dst || dst->w > blend_max_w || dst->h > blend_max_h) {
        return;
    }
    const SDL_PixelFormat *df = dst->format;
    if (df->BytesPerPixel != 4 || df->palette) {
        return;
    }
    uint8_t *out = lock(dst);
    if (!out) {
        return;
    }
    const int w = dst->w;
    const int h = dst->h;
    // The truncated cosine and sine are 0 for every a but a few; then no offset is added and
    // the draws only need to be made.
    const int k_odd = static_cast<int>(cosf(a));
    const int k_even = static_cast<int>(sinf(a));
    const bool offsets = k_odd != 0 || k_even != 0;
    draw_parities(w * h);
    fill_quotients();
    fill_blend_table(a);
    // For a format without a palette a mapped colour is the OR of its mapped channels.
    Uint32 map_r[256];
    Uint32 map_g[256];
    Uint32 map_b[256];
    for (int v = 0; v < 256; ++v) {
        const Uint8 c = static_cast<Uint8>(v);
        map_r[v] = SDL_MapRGB(df, c, 0, 0);
        map_g[v] = SDL_MapRGB(df, 0, c, 0);
        map_b[v] = SDL_MapRGB(df, 0, 0, c);
    }

    const picture_reader lr = open_reader(logo_pic);
    const picture_reader br = open_reader(bg_pic);
    for (int y = 0; y < h; ++y) {
        read_row(lr, y, w, logo_row);
        read_row(br, y, w, bg_row);
        auto *row = reinterpret_cast<Uint32 *>(out + static_cast<size_t>(y) * dst->pitch);
        for (int x = 0; x < w; ++x) {
            const uint8_t lr_c = logo_row.r[x];
            const uint8_t lb_c = logo_row.b[x];
            Uint32 p = map_r[blended[lr_c][bg_row.r[x]]] |
                       map_g[blended[logo_row.g[x]][bg_row.g[x]]] |
                       map_b[blended[lb_c][bg_row.b[x]]];
            if (offsets) {
                // Whole-pixel arithmetic: a borrow or carry may cross channels.
                if (rand_parity[x * h + y]) {
                    p -= static_cast<Uint32>(k_odd * quotient[lb_c][lr_c]);
                } else {
                    p += static_cast<Uint32>(k_even * quotient[lr_c][bg_row.g[x]]);
                }
            }
            row[x] = p;
        }
    }
    close_reader(lr);
    close_reader(br);
    unlock(dst);
}

float credits_next_alpha(float a) {
    const float n = a + alpha_step;
    return n > alpha_wrap_above ? 0.0f : n;
}

float credits_alpha() {
    return alpha;
}

static void draw_mirrored_enemy() {
    SDL_Surface *enemy = evil_gfx[0].gfx[0];
    if (!enemy) {
        return;
    }
    const Uint32 key = white_key(enemy);
    const SDL_Rect src{0, 0, enemy->w, enemy->h};
    const SDL_Rect at{520 - enemy->w, 315, enemy->w, enemy->h};
    SDL_ReverseBlt(enemy, &src, front, &at, key);
}

void render_credits() {
    credits_in();
    // Leaving: this frame draws nothing; the menu is drawn from the next one.
    if (cur_scr == scr_menu) {
        return;
    }
    credits_blend(front, logo, bg, alpha);
    alpha = credits_next_alpha(alpha);
    SDL_Rect panel{100, 300, 440, 100};
    SDL_FillRect(front, &panel, 0);
    blit_keyed(hgfx[4], 125, 315);
    draw_mirrored_enemy();
    SDL_PrintText(front, font, 170, 310, SDL_MapRGB(front->format, 255, 255, 255), credits_title);
    SDL_PrintText(front, cfont, 170, 340, random_colour(), credits_motto);
}
