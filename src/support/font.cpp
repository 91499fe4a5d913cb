// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Text drawing over SDL2_ttf.
#include "support/font.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "support/files.h"

namespace {

unsigned long kept_serial = 0;

// The alpha values of a 32-bit shape's pixels; empty for any other, read as all 256.
std::vector<Uint8> alphas_of(const SDL_Surface *shape) {
    std::vector<Uint8> out;
    const SDL_PixelFormat *f = shape->format;
    if (f->BytesPerPixel != 4 || f->Amask == 0 || SDL_MUSTLOCK(shape)) {
        return out;
    }
    bool seen[256] = {};
    for (int y = 0; y < shape->h; ++y) {
        const auto *row = reinterpret_cast<const Uint32 *>(
            static_cast<const Uint8 *>(shape->pixels) + static_cast<size_t>(y) * shape->pitch);
        for (int x = 0; x < shape->w; ++x) {
            seen[(row[x] & f->Amask) >> f->Ashift] = true;
        }
    }
    for (int a = 0; a < 256; ++a) {
        if (seen[a]) {
            out.push_back(static_cast<Uint8>(a));
        }
    }
    return out;
}

unsigned long draws = 0;

void drop_kept(std::vector<kept_text> &kept, size_t i) {
    SDL_FreeSurface(kept[i].shape);
    kept[i] = std::move(kept.back());
    kept.pop_back();
}

// The text's kept surface in whatever colour it holds, rendered in c on first use; null when
// it cannot be rendered.
kept_text *kept_text_for(SDL_Font *font, const char *text, Uint32 wrap, SDL_Color c) {
    std::vector<kept_text> &kept = *font->kept;
    for (kept_text &k : kept) {
        if (k.wrap == wrap && k.text == text) {
            k.used = ++draws;
            return &k;
        }
    }
    SDL_Surface *shape = TTF_RenderUTF8_Blended_Wrapped(font->ttf, text, c, wrap);
    if (!shape) {
        return nullptr;
    }
    if (kept.size() == kept_texts_max) {
        size_t oldest = 0;
        for (size_t i = 1; i < kept.size(); ++i) {
            oldest = kept[i].used < kept[oldest].used ? i : oldest;
        }
        drop_kept(kept, oldest);
    }
    kept.push_back(kept_text{wrap, text, shape, ++draws, c, ++kept_serial, alphas_of(shape)});
    return &kept.back();
}

// The text's surface in colour c, rendered on first use; null when it cannot be rendered.
SDL_Surface *kept_text_in(SDL_Font *font, const char *text, Uint32 wrap, SDL_Color c) {
    kept_text *found = kept_text_for(font, text, wrap, c);
    if (!found) {
        return nullptr;
    }
    const SDL_Color &now = found->colour;
    if (now.r != c.r || now.g != c.g || now.b != c.b) {
        recolour_text(found->shape, c);
        found->colour = c;
    }
    return found->shape;
}

Uint32 wrap_at(const SDL_Surface *dst, int x) {
    return x < dst->w ? static_cast<Uint32>(dst->w - x) : 0;
}

} // namespace

void recolour_text(SDL_Surface *shape, SDL_Color c) {
    if (!shape || shape->format->BytesPerPixel != 4 || SDL_LockSurface(shape) != 0) {
        return;
    }
    const Uint32 alpha = shape->format->Amask;
    const Uint32 colour = SDL_MapRGBA(shape->format, c.r, c.g, c.b, 0) & ~alpha;
    for (int y = 0; y < shape->h; ++y) {
        auto *row = reinterpret_cast<Uint32 *>(static_cast<Uint8 *>(shape->pixels) +
                                               static_cast<size_t>(y) * shape->pitch);
        for (int x = 0; x < shape->w; ++x) {
            row[x] = (row[x] & alpha) | colour;
        }
    }
    SDL_UnlockSurface(shape);
}

static SDL_Color colour_of(SDL_Surface *dst, Uint32 colour) {
    SDL_Color c{0, 0, 0, 255};
    SDL_GetRGB(colour, dst->format, &c.r, &c.g, &c.b);
    return c;
}

SDL_Font *SDL_InitFont(const char *path, int size) {
    if (!path || size <= 0) {
        return nullptr;
    }
    // The first font opened starts the font library; shut-down stops it.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        fprintf(stderr, "TTF_Init failed: %s\n", SDL_GetError());
        return nullptr;
    }
    auto *record = static_cast<SDL_Font *>(malloc(sizeof(SDL_Font)));
    if (!record) {
        return nullptr;
    }
    // Through a checked stream, so that a FIFO or a device under the font's name is refused.
    SDL_RWops *stream = open_regular_stream(path, font_file_max);
    record->ttf = stream ? TTF_OpenFontRW(stream, 1, size) : nullptr;
    record->size = size;
    record->kept = nullptr;
    if (record->ttf) {
        record->kept = new (std::nothrow) std::vector<kept_text>;
    }
    if (!record->kept) {
        if (record->ttf) {
            TTF_CloseFont(record->ttf);
            record->ttf = nullptr;
        }
        fprintf(stderr, "TTF_OpenFont failed for %s: %s\n", path, SDL_GetError());
        free(record);
        return nullptr;
    }
    return record;
}

void SDL_FreeFont(SDL_Font *font) {
    if (!font) {
        return;
    }
    if (font->kept) {
        for (kept_text &k : *font->kept) {
            SDL_FreeSurface(k.shape);
        }
        delete font->kept;
    }
    if (font->ttf) {
        TTF_CloseFont(font->ttf);
    }
    free(font);
}

int SDL_PrintText(SDL_Surface *dst, SDL_Font *font, int x, int y, Uint32 colour, const char *text) {
    if (!dst || !font || !font->ttf || !text) {
        return 1;
    }
    SDL_Surface *rendered = kept_text_in(font, text, wrap_at(dst, x), colour_of(dst, colour));
    if (!rendered) {
        return 1;
    }
    SDL_Rect at{x, y, rendered->w, rendered->h};
    SDL_BlitSurface(rendered, nullptr, dst, &at);
    return 0;
}

SDL_Rect text_rect(const SDL_Surface *dst, SDL_Font *font, int x, int y, const char *text) {
    if (!dst || !font || !font->ttf || !text) {
        return SDL_Rect{x, y, 0, 0};
    }
    const kept_text *k = kept_text_for(font, text, wrap_at(dst, x), SDL_Color{255, 255, 255, 255});
    return k ? SDL_Rect{x, y, k->shape->w, k->shape->h} : SDL_Rect{x, y, 0, 0};
}

void set_text_draw(text_draw &t, const SDL_Surface *dst, SDL_Font *font, int x, int y,
                   Uint32 colour, const char *text) {
    t.font = font;
    t.colour = colour;
    t.x = x;
    t.y = y;
    snprintf(t.text, sizeof t.text, "%s", text ? text : "");
    // An empty text draws nothing, and is not laid out.
    t.at = t.text[0] != '\0' ? text_rect(dst, font, x, y, t.text) : SDL_Rect{x, y, 0, 0};
}

bool operator==(const text_draw &a, const text_draw &b) {
    return a.font == b.font && a.colour == b.colour && a.x == b.x && a.y == b.y &&
           strcmp(a.text, b.text) == 0;
}

namespace {

// What SDL's blit of a text in colour c makes of a pixel `under` of the destination, for each of
// the 256 alpha values of the text's pixels: taken from SDL's blit itself, once per colour and
// value, so each pixel of a text over one value is a lookup instead of a recolouring and a
// blended blit.
struct blend_table {
    bool made;
    Uint32 shape_format, dst_format;
    SDL_BlendMode mode;
    Uint8 alpha_mod, r_mod, g_mod, b_mod;
    SDL_Color c;
    Uint32 under;
    unsigned long text; // the kept text's serial: the entries made are its alphas'
    Uint32 out[256];
};

constexpr int table_worth_px = 2048;
// A screen draws a few texts a frame; a text's colour may change every frame.
constexpr int blend_tables_kept = 4;
blend_table tables[blend_tables_kept];
int next_table = 0;
SDL_Surface *table_src = nullptr; // 256 x 1, one text pixel of each alpha
SDL_Surface *table_dst = nullptr; // 256 x 1, the value under them

bool same_source(const blend_table &b, const blend_table &want) {
    return b.made && b.shape_format == want.shape_format && b.dst_format == want.dst_format &&
           b.mode == want.mode && b.alpha_mod == want.alpha_mod && b.r_mod == want.r_mod &&
           b.g_mod == want.g_mod && b.b_mod == want.b_mod && b.c.r == want.c.r &&
           b.c.g == want.c.g && b.c.b == want.c.b && b.under == want.under && b.text == want.text;
}

SDL_Surface *surface_256(SDL_Surface *&s, Uint32 format) {
    if (s && s->format->format != format) {
        SDL_FreeSurface(s);
        s = nullptr;
    }
    if (!s) {
        s = SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, format);
    }
    return s;
}

// The entries for the alpha values the text holds (all 256 when the list is empty); the others
// are left as under, and never read for this text.
const Uint32 *blends_over(const kept_text &k, const SDL_Surface *dst, SDL_Color c, Uint32 under) {
    SDL_Surface *shape = k.shape;
    blend_table want{};
    want.shape_format = shape->format->format;
    want.dst_format = dst->format->format;
    SDL_GetSurfaceBlendMode(shape, &want.mode);
    SDL_GetSurfaceAlphaMod(shape, &want.alpha_mod);
    SDL_GetSurfaceColorMod(shape, &want.r_mod, &want.g_mod, &want.b_mod);
    want.c = c;
    want.under = under;
    want.text = k.serial;
    for (const blend_table &b : tables) {
        if (same_source(b, want)) {
            return b.out;
        }
    }
    SDL_Surface *src = surface_256(table_src, want.shape_format);
    SDL_Surface *out = surface_256(table_dst, want.dst_format);
    if (!src || !out || SDL_MUSTLOCK(src) || SDL_MUSTLOCK(out)) {
        return nullptr;
    }
    auto *sp = static_cast<Uint32 *>(src->pixels);
    auto *dp = static_cast<Uint32 *>(out->pixels);
    const int n = k.alphas.empty() ? 256 : static_cast<int>(k.alphas.size());
    const auto alpha_at = [&](int i) {
        return k.alphas.empty() ? i : k.alphas[static_cast<size_t>(i)];
    };
    // An 8-bit alpha channel is the colour's value with the alpha in its bits.
    const SDL_PixelFormat *f = src->format;
    const bool alpha_byte = f->Aloss == 0 && f->Amask == (Uint32{255} << f->Ashift);
    const Uint32 base = SDL_MapRGBA(f, c.r, c.g, c.b, 0);
    for (int i = 0; i < n; ++i) {
        const int a = alpha_at(i);
        sp[i] = alpha_byte ? base | static_cast<Uint32>(a) << f->Ashift
                           : SDL_MapRGBA(f, c.r, c.g, c.b, static_cast<Uint8>(a));
        dp[i] = under;
    }
    SDL_SetSurfaceBlendMode(src, want.mode);
    SDL_SetSurfaceAlphaMod(src, want.alpha_mod);
    SDL_SetSurfaceColorMod(src, want.r_mod, want.g_mod, want.b_mod);
    SDL_Rect from{0, 0, n, 1};
    SDL_Rect to{0, 0, n, 1};
    if (SDL_BlitSurface(src, &from, out, &to) != 0) {
        return nullptr;
    }
    blend_table &t = tables[next_table];
    next_table = (next_table + 1) % blend_tables_kept;
    t = want;
    std::fill(t.out, t.out + 256, under);
    for (int i = 0; i < n; ++i) {
        t.out[alpha_at(i)] = dp[i];
    }
    t.made = true;
    return t.out;
}

// The text's pixels at at (clipped to dst's clip rectangle) when every pixel of dst there holds
// one value: false, with nothing drawn, when they do not or the surfaces are not of 32 bits.
// With known_under, the caller vouches that every such pixel holds *known_under.
bool print_over_one_value(SDL_Surface *dst, const kept_text &k, const SDL_Rect &at, SDL_Color c,
                          const Uint32 *known_under) {
    SDL_Surface *shape = k.shape;
    const SDL_PixelFormat *sf = shape->format;
    if (dst->format->BytesPerPixel != 4 || sf->BytesPerPixel != 4 || sf->Amask == 0 ||
        SDL_HasColorKey(shape) || SDL_MUSTLOCK(dst) || SDL_MUSTLOCK(shape)) {
        return false;
    }
    SDL_Rect clip{};
    SDL_GetClipRect(dst, &clip);
    SDL_Rect r{};
    if (!SDL_IntersectRect(&at, &clip, &r)) {
        return true; // nothing of it lands
    }
    // A table costs about as much as blending two thousand pixels.
    if (r.w * r.h < table_worth_px) {
        return false;
    }
    auto *pixels = static_cast<Uint8 *>(dst->pixels);
    const auto row_of = [&](int y) {
        return reinterpret_cast<Uint32 *>(pixels + static_cast<size_t>(y) * dst->pitch) + r.x;
    };
    const Uint32 under = known_under ? *known_under : row_of(r.y)[0];
    for (int y = r.y; !known_under && y < r.y + r.h; ++y) {
        const Uint32 *row = row_of(y);
        Uint32 differs = 0;
#pragma GCC unroll 8
        for (int x = 0; x < r.w; ++x) {
            differs |= row[x] ^ under;
        }
        if (differs != 0) {
            return false;
        }
    }
    const Uint32 *table = blends_over(k, dst, c, under);
    if (!table) {
        return false;
    }
    const int shift = sf->Ashift;
    for (int y = r.y; y < r.y + r.h; ++y) {
        const Uint8 *src = static_cast<const Uint8 *>(shape->pixels) +
                           static_cast<size_t>(y - at.y) * shape->pitch +
                           static_cast<size_t>(r.x - at.x) * 4;
        Uint32 *row = row_of(y);
        if (SDL_BYTEORDER == SDL_LIL_ENDIAN && shift % 8 == 0) {
            // The alpha byte read alone.
            const Uint8 *alpha = src + shift / 8;
#pragma GCC unroll 8
            for (int x = 0; x < r.w; ++x) {
                row[x] = table[alpha[4 * x]];
            }
        } else {
            const auto *px = reinterpret_cast<const Uint32 *>(src);
            for (int x = 0; x < r.w; ++x) {
                row[x] = table[(px[x] >> shift) & 255];
            }
        }
    }
    return true;
}

} // namespace

static void print_over(SDL_Surface *dst, const text_draw &t, const Uint32 *known_under) {
    if (!dst || !t.font || !t.font->ttf || t.text[0] == '\0') {
        return;
    }
    const SDL_Color c = colour_of(dst, t.colour);
    kept_text *k = kept_text_for(t.font, t.text, wrap_at(dst, t.x), c);
    if (!k) {
        return;
    }
    const SDL_Rect at{t.x, t.y, k->shape->w, k->shape->h};
    if (!print_over_one_value(dst, *k, at, c, known_under)) {
        SDL_PrintText(dst, t.font, t.x, t.y, t.colour, t.text);
    }
}

void print_text_draw(SDL_Surface *dst, const text_draw &t) {
    print_over(dst, t, nullptr);
}

void print_text_over_fill(SDL_Surface *dst, const text_draw &t, Uint32 fill) {
    print_over(dst, t, &fill);
}

void SDL_PrintTextScaled(SDL_Surface *dst, SDL_Font *font, int x, int y, int w, int h,
                         Uint32 colour, const char *text) {
    if (!dst || !font || !font->ttf || !text || w <= 0 || h <= 0) {
        return;
    }
    SDL_Surface *rendered = TTF_RenderUTF8_Blended(font->ttf, text, colour_of(dst, colour));
    if (!rendered) {
        return;
    }
    SDL_Rect at{x, y, w, h};
    SDL_BlitScaled(rendered, nullptr, dst, &at);
    SDL_FreeSurface(rendered);
}
