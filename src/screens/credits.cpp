// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The credits: an animated false-colour blend of the logo and background, the panel and texts.
#include "screens/interface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "level/level.h"
#include "screens/assets.h"
#include "screens/state.h"
#include "support/font.h"
#include "support/pixelbuffer.h"
#include "support/releases.h"
#include "support/settings.h"

constexpr int blend_max_w = front_w;
constexpr int blend_max_h = front_h;
constexpr int blend_max_pixels = blend_max_w * blend_max_h;
constexpr float alpha_step = 0.1f;
constexpr float alpha_wrap_above = 8.0f;

static const char *const credits_title = "Zarnok - Velmora";
static const char *const credits_motto = "\"One more jump to Velmora!\"";

// Blend factor of the next frame; it keeps cycling across visits.
static float alpha = 0.0f;

// One rand() per pixel, in the column-major order the blend has always drawn them (x outer,
// y inner): rand_parity[x * h + y] is that draw's lowest bit. The bytes are packed into
// parity_bits (bit i % 8 of byte i / 8), small enough to stay in cache while the blend walks
// the frame row by row, across the columns.
static uint8_t rand_parity[blend_max_pixels];
static uint8_t parity_bits[blend_max_pixels / 8 + 1];

// n / (d + 1) for n, d in 0..255 is (n * reciprocal[d]) >> 16 exactly: the rounding up in the
// reciprocal adds less than 255 / 65536 to a quotient whose fraction is at most 255 / 256.
static uint32_t reciprocal[256];
static bool reciprocal_ready = false;

// Per-frame channel arithmetic: blended[L][B] is the channel value for a logo channel L and a
// background channel B at the current blend factor.
static uint8_t blended[256][256];

// One picture opened for reading rows.
struct picture_reader {
    SDL_Surface *surface; // null: a missing or unlockable picture, read as black
    const uint8_t *pixels;
    int bytes;  // 3 or 4 for the direct path, else 0 (read through getpixel and SDL_GetRGB)
    int r_byte; // byte of each channel within a pixel on the direct path
    int g_byte;
    int b_byte;
};

// Rows are read in one of two layouts: that of a loaded 24-bit BMP (blue, green, red), or that
// of front's 32-bit format on a little-endian machine (red, green, blue, alpha), which the game
// converts its pictures to at load. A frame whose two pictures are both in the second layout
// reads them in place; any other reads the first, converting rows not already in it.
struct row_layout {
    int step;
    int r;
    int g;
    int b;
};
constexpr row_layout row_layouts[] = {{3, 2, 1, 0}, {4, 0, 1, 2}};
constexpr int loaded_layout = 0;
constexpr int frame_layout = 1;
constexpr int row_bytes_max = 4;

static uint8_t logo_row[blend_max_w * row_bytes_max];
static uint8_t bg_row[blend_max_w * row_bytes_max];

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

using lfg_poly = uint32_t[lfg_degree];

// a * b mod (x^31 - x^28 - 1), the generator's characteristic polynomial, into out.
static void poly_mul_mod(const lfg_poly &a, const lfg_poly &b, lfg_poly &out) {
    uint32_t prod[2 * lfg_degree - 1] = {};
    for (int i = 0; i < lfg_degree; ++i) {
        for (int j = 0; j < lfg_degree; ++j) {
            prod[i + j] += a[i] * b[j];
        }
    }
    for (int m = 2 * lfg_degree - 2; m >= lfg_degree; --m) {
        prod[m - lfg_lag] += prod[m];
        prod[m - lfg_degree] += prod[m];
    }
    for (int i = 0; i < lfg_degree; ++i) {
        out[i] = prod[i];
    }
}

// x^steps mod the polynomial, kept for the last steps asked: every frame jumps as far.
static lfg_poly jump_poly;
static int jump_poly_steps = -1;

static const lfg_poly &jump_poly_for(int steps) {
    if (steps == jump_poly_steps) {
        return jump_poly;
    }
    lfg_poly r = {1};
    lfg_poly base = {0, 1};
    for (int e = steps; e > 0; e >>= 1) {
        lfg_poly t;
        if (e & 1) {
            poly_mul_mod(r, base, t);
            std::copy(t, t + lfg_degree, r);
        }
        poly_mul_mod(base, base, t);
        std::copy(t, t + lfg_degree, base);
    }
    std::copy(r, r + lfg_degree, jump_poly);
    jump_poly_steps = steps;
    return jump_poly;
}

// Moves the window w (31 consecutive values, oldest first) on by steps values without making
// them one by one: x[n + steps] is the combination of the window that x^steps reduces to.
static void lfg_jump(uint32_t *w, int steps) {
    lfg_poly r;
    const lfg_poly &jump = jump_poly_for(steps);
    std::copy(jump, jump + lfg_degree, r);
    uint32_t next[lfg_degree];
    for (int k = 0; k < lfg_degree; ++k) {
        uint32_t v = 0;
        for (int j = 0; j < lfg_degree; ++j) {
            v += r[j] * w[j];
        }
        next[k] = v;
        // r = x * r mod the polynomial, for the following value.
        const uint32_t top = r[lfg_degree - 1];
        for (int j = lfg_degree - 1; j > 0; --j) {
            r[j] = r[j - 1];
        }
        r[0] = top;
        r[lfg_degree - lfg_lag] += top;
    }
    std::copy(next, next + lfg_degree, w);
}

// Makes values v[31 + i] for i in [from, to) and their draws' lowest bits. Three running
// sums, so each new value waits only on a register, not on a store three values back.
static void lfg_run(uint32_t *v, int from, int to, uint8_t *parity) {
    int i = from;
    uint32_t a0 = v[i + 28];
    uint32_t a1 = v[i + 29];
    uint32_t a2 = v[i + 30];
    for (; i + 3 <= to; i += 3) {
        a0 += v[i];
        a1 += v[i + 1];
        a2 += v[i + 2];
        v[i + 31] = a0;
        v[i + 32] = a1;
        v[i + 33] = a2;
        parity[i] = static_cast<uint8_t>((a0 >> 1) & 1);
        parity[i + 1] = static_cast<uint8_t>((a1 >> 1) & 1);
        parity[i + 2] = static_cast<uint8_t>((a2 >> 1) & 1);
    }
    for (; i < to; ++i) {
        const uint32_t x = v[i] + v[i + 28];
        v[i + 31] = x;
        parity[i] = static_cast<uint8_t>((x >> 1) & 1);
    }
}

// Draws n values as n rand() calls would, leaving rand()'s state as they would; with
// need_parity their lowest bits go to rand_parity. False when it cannot, with nothing drawn.
static bool draw_from_state(int n, bool need_parity) {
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
    // The state after all n draws: the window of the last 31 values, lfg_values[n .. n + 30].
    const uint32_t *last = nullptr;
    if (need_parity) {
        lfg_run(lfg_values, model_check_draws, n, rand_parity);
        last = lfg_values + n;
    } else {
        lfg_jump(lfg_values + model_check_draws, n - model_check_draws);
        last = lfg_values + model_check_draws;
    }
    // Away from the live state while it is rewritten, so setstate reads the new position.
    setstate(reinterpret_cast<char *>(scratch_state));
    for (int k = 0; k < lfg_degree; ++k) {
        word[1 + (head + n + k) % lfg_degree] = static_cast<int32_t>(last[k]);
    }
    word[0] = lfg_max_types * ((rear + n) % lfg_degree) + lfg_type;
    setstate(live);
    return true;
}
#else
static bool draw_from_state(int, bool) {
    return false;
}
#endif

// Eight draws' bits to a byte at a time: the multiply moves the low bit of byte b to bit 56 + b.
static void pack_parity_bits(int n) {
    const int whole = n / 8;
    for (int j = 0; j < whole; ++j) {
        uint64_t bytes;
        memcpy(&bytes, rand_parity + 8 * j, 8);
        parity_bits[j] = static_cast<uint8_t>((bytes * 0x0102040810204080ull) >> 56);
    }
    if (whole * 8 < n) {
        uint8_t last = 0;
        for (int i = whole * 8; i < n; ++i) {
            last = static_cast<uint8_t>(last | (rand_parity[i] << (i - whole * 8)));
        }
        parity_bits[whole] = last;
    }
}

// One rand() per pixel of an n-pixel frame, kept in rand_parity when the offsets need them.
static void draw_frame_rands(int n, bool need_parity) {
    if (!draw_from_state(n, need_parity)) {
        for (int i = 0; i < n; ++i) {
            rand_parity[i] = static_cast<uint8_t>(rand() & 1);
        }
    }
    if (need_parity) {
        pack_parity_bits(n);
    }
}

static void fill_reciprocals() {
    if (reciprocal_ready) {
        return;
    }
    for (uint32_t d = 0; d < 256; ++d) {
        reciprocal[d] = 65536u / (d + 1) + 1;
    }
    reciprocal_ready = true;
}

static int quotient(uint8_t n, uint8_t d) {
    return static_cast<int>((n * reciprocal[d]) >> 16);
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
    const bool direct32 = f->BytesPerPixel == 4 && !f->palette && f->Rloss == 0 && f->Gloss == 0 &&
                          f->Bloss == 0 && byte_channels && SDL_BYTEORDER == SDL_LIL_ENDIAN;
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

static bool in_layout(const picture_reader &rd, const row_layout &l) {
    return rd.bytes == l.step && rd.r_byte == l.r && rd.g_byte == l.g && rd.b_byte == l.b;
}

// Row y of the picture for columns 0..w-1 in layout l. A row of a picture in that layout that
// covers the frame's width is read in place; any other is converted into row, with black where
// the picture has no pixel.
static const uint8_t *row_at(const picture_reader &rd, int y, int w, const row_layout &l,
                             uint8_t *row) {
    int inside = 0;
    if (rd.surface && y < rd.surface->h) {
        inside = rd.surface->w < w ? rd.surface->w : w;
    }
    const uint8_t *src =
        inside > 0 ? rd.pixels + static_cast<size_t>(y) * rd.surface->pitch : nullptr;
    if (inside == w && in_layout(rd, l)) {
        return src;
    }
    if (rd.bytes != 0) {
        for (int x = 0; x < inside; ++x, src += rd.bytes) {
            row[l.step * x + l.r] = src[rd.r_byte];
            row[l.step * x + l.g] = src[rd.g_byte];
            row[l.step * x + l.b] = src[rd.b_byte];
        }
    } else {
        SDL_Surface *s = rd.surface;
        for (int x = 0; x < inside; ++x) {
            uint8_t rgb[3] = {0, 0, 0};
            const uint32_t v =
                getpixel(s, x, y, s->format->BitsPerPixel, static_cast<uint16_t>(s->pitch), rgb);
            uint8_t *px = row + l.step * x;
            SDL_GetRGB(v, s->format, &px[l.r], &px[l.g], &px[l.b]);
        }
    }
    memset(row + l.step * inside, 0, static_cast<size_t>(l.step) * (w - inside));
    return row;
}

// front's format as three per-channel tables: for a format without a palette a mapped colour
// is the OR of its mapped channels.
struct channel_maps {
    Uint32 r[256];
    Uint32 g[256];
    Uint32 b[256];
};

static void fill_channel_maps(const SDL_PixelFormat *f, channel_maps &m) {
    for (int v = 0; v < 256; ++v) {
        const Uint8 c = static_cast<Uint8>(v);
        m.r[v] = SDL_MapRGB(f, c, 0, 0);
        m.g[v] = SDL_MapRGB(f, 0, c, 0);
        m.b[v] = SDL_MapRGB(f, 0, 0, c);
    }
}

struct blend_frame {
    int w;
    int h;
    channel_maps maps;
};

// One row of the blend. k_odd and k_even are the truncated cosine and sine of the factor, each
// -1, 0 or 1, fixed per instance so that a zero part costs nothing; layout is the rows' layout.
template <int k_odd, int k_even, int layout>
static void blend_row(const blend_frame &fr, int y, int x0, int x1, const uint8_t *lp,
                      const uint8_t *bp, Uint32 *out) {
    // Locals, so the stores into out cannot make the compiler reload them.
    const int h = fr.h;
    const Uint32 *map_r = fr.maps.r;
    const Uint32 *map_g = fr.maps.g;
    const Uint32 *map_b = fr.maps.b;
    constexpr row_layout l = row_layouts[layout];
    lp += l.step * x0;
    bp += l.step * x0;
    int draw = x0 * h + y; // this pixel's draw: x * h + y
    for (int x = x0; x < x1; ++x, lp += l.step, bp += l.step, draw += h) {
        const uint8_t l_r = lp[l.r];
        const uint8_t l_b = lp[l.b];
        const uint8_t b_g = bp[l.g];
        Uint32 p = map_r[blended[l_r][bp[l.r]]] | map_g[blended[lp[l.g]][b_g]] |
                   map_b[blended[l_b][bp[l.b]]];
        if (k_odd != 0 || k_even != 0) {
            // Odd draws subtract, even ones add, chosen by a mask rather than a jump since the
            // draws are random. Whole-pixel arithmetic: a borrow or carry may cross channels.
            const int odd_part = k_odd == 0 ? 0 : k_odd * quotient(l_b, l_r);
            const int even_part = k_even == 0 ? 0 : k_even * quotient(l_r, b_g);
            const Uint32 odd = (parity_bits[draw >> 3] >> (draw & 7)) & 1;
            const Uint32 pick_odd = 0u - odd;
            p += (static_cast<Uint32>(-odd_part) & pick_odd) |
                 (static_cast<Uint32>(even_part) & ~pick_odd);
        }
        out[x] = p;
    }
}

using blend_row_fn = void (*)(const blend_frame &, int, int, int, const uint8_t *, const uint8_t *,
                              Uint32 *);

// Indexed by the layout, k_odd + 1 and k_even + 1.
template <int layout>
static constexpr blend_row_fn blend_rows_in[3][3] = {
    {blend_row<-1, -1, layout>, blend_row<-1, 0, layout>, blend_row<-1, 1, layout>},
    {blend_row<0, -1, layout>, blend_row<0, 0, layout>, blend_row<0, 1, layout>},
    {blend_row<1, -1, layout>, blend_row<1, 0, layout>, blend_row<1, 1, layout>},
};

static blend_row_fn blend_row_for(int layout, int k_odd, int k_even) {
    return layout == frame_layout ? blend_rows_in<frame_layout>[k_odd + 1][k_even + 1]
                                  : blend_rows_in<loaded_layout>[k_odd + 1][k_even + 1];
}

// The columns of row y outside the hole: [0, w) or the parts left and right of it.
struct row_spans {
    int n;
    int from[2];
    int to[2];
};

static row_spans spans_of(int y, int w, const SDL_Rect &hole) {
    if (hole.w <= 0 || y < hole.y || y >= hole.y + hole.h) {
        return row_spans{1, {0, 0}, {w, 0}};
    }
    row_spans s{0, {0, 0}, {0, 0}};
    if (hole.x > 0) {
        s.from[s.n] = 0;
        s.to[s.n++] = hole.x;
    }
    if (hole.x + hole.w < w) {
        s.from[s.n] = hole.x + hole.w;
        s.to[s.n++] = w;
    }
    return s;
}

namespace {

// The two pictures hold few distinct pairs of a logo pixel and a background pixel (the game's
// own about 13,000 of 307,200 pixels), and a pair's blended colour depends on the pair and the
// factor alone: outside the factors whose offsets need the draws, each frame blends every pair
// once and gives each pixel its pair's colour. Each channel's distinct (logo, background) values
// are fewer still, so the channel arithmetic runs once per channel pair.
constexpr size_t pairs_max = 65535;
constexpr uint32_t no_entry = 0xffffffffu;

struct picture_id {
    const SDL_Surface *surface;
    const void *pixels;
    Uint32 format;
    int w, h, pitch;
};

bool operator==(const picture_id &a, const picture_id &b) {
    return a.surface == b.surface && a.pixels == b.pixels && a.format == b.format && a.w == b.w &&
           a.h == b.h && a.pitch == b.pitch;
}

picture_id id_of(const SDL_Surface *s) {
    if (!s) {
        return picture_id{nullptr, nullptr, 0, 0, 0, 0};
    }
    return picture_id{s, s->pixels, s->format->format, s->w, s->h, s->pitch};
}

struct pair_palette {
    picture_id logo{}, bg{};
    int w = 0, h = 0;
    bool made = false;
    bool usable = false;
    std::vector<uint16_t> index;           // each pixel's pair, row after row
    std::vector<uint8_t> channel_logo[3];  // each channel's distinct pairs of values
    std::vector<uint8_t> channel_bg[3];    //
    std::vector<uint16_t> pair_channel[3]; // each pair's entry in each channel's list
    std::vector<Uint32> channel_colour[3]; // this frame's mapped value of each entry
    std::vector<Uint32> colour;            // this frame's colour of each pair
    // The same once more for runs of four pixels from a column that is a multiple of four: the
    // pictures repeat, so there are hardly more distinct runs than pairs (the game's about
    // 25,000), and a run is painted as one 16-byte copy.
    bool runs_usable = false;
    std::vector<uint32_t> run_at;    // each run's place in run_colour, in bytes, row after row
    std::vector<uint16_t> run_pairs; // the four pairs of each distinct run
    std::vector<Uint32> run_colour;  // this frame's four colours of each distinct run
};

constexpr int run_px = 4;

pair_palette palette;

// Numbers the runs of four pixels' pairs; without them (too many) each pixel is painted alone.
// keys and values are a table as large as number_pairs uses, to be reused.
void number_runs(std::vector<uint64_t> &keys, std::vector<uint16_t> &values) {
    pair_palette &p = palette;
    const int runs_per_row = p.w / run_px;
    p.run_at.assign(static_cast<size_t>(runs_per_row) * p.h, 0);
    p.run_pairs.clear();
    p.runs_usable = false;
    const size_t slots = keys.size();
    std::fill(keys.begin(), keys.end(), ~uint64_t{0});
    size_t runs = 0;
    for (int y = 0; y < p.h; ++y) {
        const uint16_t *index = p.index.data() + static_cast<size_t>(y) * p.w;
        for (int r = 0; r < runs_per_row; ++r) {
            uint64_t key = 0;
            for (int i = 0; i < run_px; ++i) {
                key = key << 16 | index[run_px * r + i];
            }
            size_t slot = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 47) & (slots - 1);
            while (keys[slot] != key && keys[slot] != ~uint64_t{0}) {
                slot = (slot + 1) & (slots - 1);
            }
            if (keys[slot] != key) {
                if (runs == pairs_max) {
                    p.run_at = {};
                    p.run_pairs = {};
                    return;
                }
                keys[slot] = key;
                values[slot] = static_cast<uint16_t>(runs++);
                p.run_pairs.insert(p.run_pairs.end(), index + run_px * r, index + run_px * (r + 1));
            }
            p.run_at[static_cast<size_t>(y) * runs_per_row + r] =
                static_cast<uint32_t>(values[slot]) * run_px * sizeof(Uint32);
        }
    }
    p.run_colour.assign(runs * run_px, 0);
    p.runs_usable = true;
}

// Numbers the pairs of the pictures' pixels, in the layout l; false when there are too many.
bool number_pairs(const picture_reader &lr, const picture_reader &br, int w, int h,
                  const row_layout &l) {
    pair_palette &p = palette;
    p.index.assign(static_cast<size_t>(w) * h, 0);
    for (int c = 0; c < 3; ++c) {
        p.channel_logo[c].clear();
        p.channel_bg[c].clear();
        p.pair_channel[c].clear();
    }
    // Open addressing on the 48-bit pair; twice as many slots as pairs at most.
    constexpr size_t slots = 131072;
    std::vector<uint64_t> keys(slots, ~uint64_t{0});
    std::vector<uint16_t> values(slots, 0);
    std::vector<uint32_t> channel_entry[3];
    for (auto &e : channel_entry) {
        e.assign(65536, no_entry);
    }
    size_t pairs = 0;
    const int offs[3] = {l.r, l.g, l.b};
    for (int y = 0; y < h; ++y) {
        const uint8_t *lg = row_at(lr, y, w, l, logo_row);
        const uint8_t *bk = row_at(br, y, w, l, bg_row);
        for (int x = 0; x < w; ++x, lg += l.step, bk += l.step) {
            uint64_t key = 0;
            for (int c = 0; c < 3; ++c) {
                key = key << 16 | static_cast<uint64_t>(lg[offs[c]]) << 8 | bk[offs[c]];
            }
            size_t slot = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 47);
            while (keys[slot] != key && keys[slot] != ~uint64_t{0}) {
                slot = (slot + 1) & (slots - 1);
            }
            if (keys[slot] != key) {
                if (pairs == pairs_max) {
                    return false;
                }
                keys[slot] = key;
                values[slot] = static_cast<uint16_t>(pairs++);
                for (int c = 0; c < 3; ++c) {
                    const uint32_t v = static_cast<uint32_t>(lg[offs[c]]) << 8 | bk[offs[c]];
                    if (channel_entry[c][v] == no_entry) {
                        channel_entry[c][v] = static_cast<uint32_t>(p.channel_logo[c].size());
                        p.channel_logo[c].push_back(lg[offs[c]]);
                        p.channel_bg[c].push_back(bk[offs[c]]);
                    }
                    p.pair_channel[c].push_back(static_cast<uint16_t>(channel_entry[c][v]));
                }
            }
            p.index[static_cast<size_t>(y) * w + x] = values[slot];
        }
    }
    for (int c = 0; c < 3; ++c) {
        p.channel_colour[c].assign(p.channel_logo[c].size(), 0);
    }
    p.colour.assign(pairs, 0);
    number_runs(keys, values);
    return true;
}

// The palette for these pictures and this frame size, numbered on first use; false when they
// hold too many pairs for it.
bool palette_for(const picture_reader &lr, const picture_reader &br, SDL_Surface *logo_pic,
                 SDL_Surface *bg_pic, int w, int h, const row_layout &l) {
    pair_palette &p = palette;
    const picture_id logo_id = id_of(logo_pic);
    const picture_id bg_id = id_of(bg_pic);
    if (!p.made || !(p.logo == logo_id) || !(p.bg == bg_id) || p.w != w || p.h != h) {
        p.logo = logo_id;
        p.bg = bg_id;
        p.w = w;
        p.h = h;
        p.made = true;
        p.usable = number_pairs(lr, br, w, h, l);
        if (!p.usable) {
            p.index = {};
        }
    }
    return p.usable;
}

// This frame's colour of every pair: the channel arithmetic of fill_blend_table, once per
// channel pair, then each pair's three mapped channels.
void colour_pairs(float a, const channel_maps &maps) {
    pair_palette &p = palette;
    const float keep = 1.0f - a;
    float logo_part[256];
    float bg_part[256];
    for (int v = 0; v < 256; ++v) {
        logo_part[v] = static_cast<float>(static_cast<int>(static_cast<float>(v) * a) & 255);
        bg_part[v] = static_cast<float>(v) * keep;
    }
    const Uint32 *map[3] = {maps.r, maps.g, maps.b};
    for (int c = 0; c < 3; ++c) {
        const uint8_t *lv = p.channel_logo[c].data();
        const uint8_t *bv = p.channel_bg[c].data();
        Uint32 *out = p.channel_colour[c].data();
        const size_t n = p.channel_logo[c].size();
#pragma GCC unroll 4
        for (size_t i = 0; i < n; ++i) {
            out[i] = map[c][static_cast<int>(logo_part[lv[i]] + bg_part[bv[i]]) & 255];
        }
    }
    const uint16_t *ir = p.pair_channel[0].data();
    const uint16_t *ig = p.pair_channel[1].data();
    const uint16_t *ib = p.pair_channel[2].data();
    const Uint32 *cr = p.channel_colour[0].data();
    const Uint32 *cg = p.channel_colour[1].data();
    const Uint32 *cb = p.channel_colour[2].data();
    Uint32 *colour = p.colour.data();
    const size_t n = p.colour.size();
#pragma GCC unroll 4
    for (size_t i = 0; i < n; ++i) {
        colour[i] = cr[ir[i]] | cg[ig[i]] | cb[ib[i]];
    }
    const uint16_t *members = p.run_pairs.data();
    Uint32 *run = p.run_colour.data();
    const size_t run_values = p.run_colour.size();
#pragma GCC unroll 8
    for (size_t i = 0; i < run_values; ++i) {
        run[i] = colour[members[i]];
    }
}

// Columns from to to of row y: the runs that lie wholly inside as 16-byte copies, the pixels
// before and after them one by one.
void paint_span(Uint32 *row, int y, int from, int to) {
    const pair_palette &p = palette;
    const Uint32 *colour = p.colour.data();
    const uint16_t *index = p.index.data() + static_cast<size_t>(y) * p.w;
    int x = from;
    if (p.runs_usable) {
        const int first_run = (from + run_px - 1) / run_px;
        const int end_run = to / run_px;
        for (; x < first_run * run_px && x < to; ++x) {
            row[x] = colour[index[x]];
        }
        const auto *runs = reinterpret_cast<const uint8_t *>(p.run_colour.data());
        const uint32_t *at = p.run_at.data() + static_cast<size_t>(y) * (p.w / run_px);
        auto *out = reinterpret_cast<uint8_t *>(row);
#pragma GCC unroll 8
        for (int r = first_run; r < end_run; ++r) {
            memcpy(out + 16 * r, runs + at[r], 16);
        }
        x = std::max(x, end_run * run_px);
    }
    for (; x < to; ++x) {
        row[x] = colour[index[x]];
    }
}

void paint_pairs(uint8_t *out, int pitch, const SDL_Rect &hole) {
    const pair_palette &p = palette;
    for (int y = 0; y < p.h; ++y) {
        auto *row = reinterpret_cast<Uint32 *>(out + static_cast<size_t>(y) * pitch);
        const row_spans spans = spans_of(y, p.w, hole);
        for (int s = 0; s < spans.n; ++s) {
            paint_span(row, y, spans.from[s], spans.to[s]);
        }
    }
}

} // namespace

void credits_blend_around(SDL_Surface *dst, SDL_Surface *logo_pic, SDL_Surface *bg_pic, float a,
                          const SDL_Rect *hole) {
    if (!dst || dst->w > blend_max_w || dst->h > blend_max_h) {
        return;
    }
    if (dst->format->BytesPerPixel != 4 || dst->format->palette) {
        return;
    }
    uint8_t *out = lock(dst);
    if (!out) {
        return;
    }
    static blend_frame fr;
    fr.w = dst->w;
    fr.h = dst->h;
    SDL_Rect inside{0, 0, 0, 0};
    const SDL_Rect whole{0, 0, fr.w, fr.h};
    if (hole && !SDL_IntersectRect(hole, &whole, &inside)) {
        inside = SDL_Rect{0, 0, 0, 0};
    }
    // Both truncate to 0 for every a but a few; then the draws only need to be made.
    const int k_odd = static_cast<int>(cosf(a));
    const int k_even = static_cast<int>(sinf(a));
    const bool offsets = k_odd != 0 || k_even != 0;
    draw_frame_rands(fr.w * fr.h, offsets);
    // The maps follow from the format alone (it has no palette).
    static Uint32 maps_format = SDL_PIXELFORMAT_UNKNOWN;
    if (dst->format->format != maps_format) {
        fill_channel_maps(dst->format, fr.maps);
        maps_format = dst->format->format;
    }

    const picture_reader lr = open_reader(logo_pic);
    const picture_reader br = open_reader(bg_pic);
    const int layout =
        in_layout(lr, row_layouts[frame_layout]) && in_layout(br, row_layouts[frame_layout])
            ? frame_layout
            : loaded_layout;
    const row_layout &l = row_layouts[layout];
    if (!offsets && palette_for(lr, br, logo_pic, bg_pic, fr.w, fr.h, l)) {
        colour_pairs(a, fr.maps);
        paint_pairs(out, dst->pitch, inside);
    } else {
        fill_reciprocals();
        fill_blend_table(a);
        const blend_row_fn blend_one_row = blend_row_for(layout, k_odd, k_even);
        for (int y = 0; y < fr.h; ++y) {
            const uint8_t *lg = row_at(lr, y, fr.w, l, logo_row);
            const uint8_t *bk = row_at(br, y, fr.w, l, bg_row);
            auto *row = reinterpret_cast<Uint32 *>(out + static_cast<size_t>(y) * dst->pitch);
            const row_spans spans = spans_of(y, fr.w, inside);
            for (int s = 0; s < spans.n; ++s) {
                blend_one_row(fr, y, spans.from[s], spans.to[s], lg, bk, row);
            }
        }
    }
    close_reader(lr);
    close_reader(br);
    unlock(dst);
}

void credits_blend(SDL_Surface *dst, SDL_Surface *logo_pic, SDL_Surface *bg_pic, float a) {
    credits_blend_around(dst, logo_pic, bg_pic, a, nullptr);
}

void forget_credits_pictures() {
    palette = pair_palette{};
}
[[maybe_unused]] static const bool forget_credits_pictures_registered =
    release_with_assets(forget_credits_pictures);

float credits_next_alpha(float a) {
    const float n = a + alpha_step;
    return n > alpha_wrap_above ? 0.0f : n;
}

static SDL_Rect enemy_rect() {
    SDL_Surface *enemy = evil_gfx[0].gfx[0];
    return enemy ? SDL_Rect{520 - enemy->w, 315, enemy->w, enemy->h} : SDL_Rect{0, 0, 0, 0};
}

static void draw_mirrored_enemy() {
    SDL_Surface *enemy = evil_gfx[0].gfx[0];
    if (!enemy) {
        return;
    }
    const Uint32 key = white_key(enemy);
    const SDL_Rect src{0, 0, enemy->w, enemy->h};
    const SDL_Rect at = enemy_rect();
    SDL_ReverseBlt(enemy, &src, front, &at, key);
}

namespace {

constexpr SDL_Rect panel{100, 300, 440, 100};
constexpr int jump_x = 125;
constexpr int jump_y = 315;

// What the credits draw over the blend, in drawing order: the panel, the jumping hero, the
// mirrored enemy, the title, the motto and the way out.
struct over_blend {
    SDL_Surface *jump;
    SDL_Surface *enemy;
    text_draw title;
    text_draw motto;
    text_draw hint;
};

// The frame last drawn, and what it showed over the blend.
kept_frame kept;
over_blend shown;

void draw_over_blend(const over_blend &o) {
    SDL_Rect box = panel;
    fill_rect(front, &box, 0);
    blit_keyed(o.jump, jump_x, jump_y);
    draw_mirrored_enemy();
    print_text_draw(front, o.title);
    print_text_draw(front, o.motto);
    print_text_draw(front, o.hint);
}

// Each piece that meets r, clipped to it, over the panel's part of r: the blend outside the
// panel is this frame's already.
void redraw_within(const over_blend &o, const SDL_Rect &r) {
    SDL_Rect box{};
    if (SDL_IntersectRect(&panel, &r, &box)) {
        fill_rect(front, &box, 0);
    }
    SDL_SetClipRect(front, &r);
    const SDL_Rect jump_at = picture_rect(o.jump, jump_x, jump_y);
    if (SDL_HasIntersection(&jump_at, &r)) {
        blit_keyed(o.jump, jump_x, jump_y);
    }
    const SDL_Rect enemy_at = enemy_rect();
    if (SDL_HasIntersection(&enemy_at, &r)) {
        draw_mirrored_enemy();
    }
    for (const text_draw *t : {&o.title, &o.motto, &o.hint}) {
        if (SDL_HasIntersection(&t->at, &r)) {
            print_text_draw(front, *t);
        }
    }
    SDL_SetClipRect(front, nullptr);
}

bool inside_panel(const SDL_Rect &r) {
    return r.w <= 0 || r.h <= 0 ||
           (r.x >= panel.x && r.y >= panel.y && r.x + r.w <= panel.x + panel.w &&
            r.y + r.h <= panel.y + panel.h);
}

// A piece drawn again: both its places when it changed, and its place when any of it lies
// outside the panel, where this frame's blend went over it.
void add_piece(changed_rects &c, bool same, const SDL_Rect &was, const SDL_Rect &now) {
    if (!same) {
        add_changed(c, was, front_w, front_h);
    }
    if (!same || !inside_panel(now)) {
        add_changed(c, now, front_w, front_h);
    }
}

} // namespace

void render_credits() {
    credits_in();
    // Leaving: this frame draws nothing; the menu is drawn from the next one.
    if (cur_scr == scr_menu) {
        return;
    }
    // The panel covers its part of the blend at once.
    // Calm effects: the same draws, so what follows is unchanged, into a still picture.
    credits_blend_around(front, logo, bg, settings.calm_effects ? calm_credits_mix : alpha, &panel);
    alpha = credits_next_alpha(alpha);
    over_blend now{hgfx[4], evil_gfx[0].gfx[0], {}, {}, {}};
    set_text_draw(now.title, front, font, 170, 310, SDL_MapRGB(front->format, 255, 255, 255),
                  credits_title);
    set_text_draw(now.motto, front, cfont, 170, 340,
                  calm_colour(calm_slot_credits_motto, random_colour()), credits_motto);
    // How to leave, in the panel's free space below the motto.
    set_text_draw(now.hint, front, font, 170, 374, SDL_MapRGB(front->format, 190, 190, 190),
                  device_hints.credits);
    const bool same_pictures = now.jump == shown.jump && now.enemy == shown.enemy;
    const bool whole_frame = front->w == front_w && front->h == front_h;
    if (!frame_held(kept, front) || !same_pictures || !whole_frame) {
        draw_over_blend(now);
    } else {
        changed_rects changed;
        add_piece(changed, true, picture_rect(now.jump, jump_x, jump_y),
                  picture_rect(now.jump, jump_x, jump_y));
        add_piece(changed, true, enemy_rect(), enemy_rect());
        add_piece(changed, now.title == shown.title, shown.title.at, now.title.at);
        add_piece(changed, now.motto == shown.motto, shown.motto.at, now.motto.at);
        add_piece(changed, now.hint == shown.hint, shown.hint.at, now.hint.at);
        if (changed.whole) {
            draw_over_blend(now);
        } else {
            for (int i = 0; i < changed.n; ++i) {
                redraw_within(now, changed.at[i]);
            }
        }
    }
    shown = now;
    hold_frame(kept, front);
}
