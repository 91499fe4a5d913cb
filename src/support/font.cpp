// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Text drawing over SDL2_ttf.
#include "support/font.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/files.h"

namespace {

// Texts drawn once and kept: the same few lines are drawn on every frame, and laying them out
// again cost more than the rest of the top bar. A blended text is one colour throughout with
// the shape in its alpha, so a kept text takes any colour by rewriting its colour bits.
struct kept_text {
    TTF_Font *ttf;
    Uint32 wrap;
    std::string text;
    SDL_Surface *shape;
    unsigned long used; // when last drawn, to pick the one to drop
    SDL_Color colour;   // the colour it holds now
};

// Each screen draws a handful of texts; a changing score line adds one per value.
constexpr size_t kept_texts_max = 48;
// Never destroyed: kept surfaces are freed with their font (SDL_FreeFont); a vector torn down
// at exit would drop the last pointers to those of a font a program never closed.
std::vector<kept_text> &kept = *new std::vector<kept_text>;
unsigned long draws = 0;

void drop_kept(size_t i) {
    SDL_FreeSurface(kept[i].shape);
    kept[i] = std::move(kept.back());
    kept.pop_back();
}

// The text's kept surface in whatever colour it holds, rendered in c on first use; null when
// it cannot be rendered.
kept_text *kept_text_for(TTF_Font *ttf, const char *text, Uint32 wrap, SDL_Color c) {
    for (kept_text &k : kept) {
        if (k.ttf == ttf && k.wrap == wrap && k.text == text) {
            k.used = ++draws;
            return &k;
        }
    }
    SDL_Surface *shape = TTF_RenderUTF8_Blended_Wrapped(ttf, text, c, wrap);
    if (!shape) {
        return nullptr;
    }
    if (kept.size() == kept_texts_max) {
        size_t oldest = 0;
        for (size_t i = 1; i < kept.size(); ++i) {
            oldest = kept[i].used < kept[oldest].used ? i : oldest;
        }
        drop_kept(oldest);
    }
    kept.push_back(kept_text{ttf, wrap, text, shape, ++draws, c});
    return &kept.back();
}

// The text's surface in colour c, rendered on first use; null when it cannot be rendered.
SDL_Surface *kept_text_in(TTF_Font *ttf, const char *text, Uint32 wrap, SDL_Color c) {
    kept_text *found = kept_text_for(ttf, text, wrap, c);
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

size_t kept_text_count() {
    return kept.size();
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
    if (!record->ttf) {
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
    for (size_t i = kept.size(); i-- > 0;) {
        if (kept[i].ttf == font->ttf) {
            drop_kept(i);
        }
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
    SDL_Surface *rendered = kept_text_in(font->ttf, text, wrap_at(dst, x), colour_of(dst, colour));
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
    const kept_text *k =
        kept_text_for(font->ttf, text, wrap_at(dst, x), SDL_Color{255, 255, 255, 255});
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

void print_text_draw(SDL_Surface *dst, const text_draw &t) {
    SDL_PrintText(dst, t.font, t.x, t.y, t.colour, t.text);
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
