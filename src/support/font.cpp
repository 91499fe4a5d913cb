// Text drawing over SDL2_ttf.
#include "support/font.h"

#include <cstdio>
#include <cstdlib>

#include "support/files.h"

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
    if (font->ttf) {
        TTF_CloseFont(font->ttf);
    }
    free(font);
}

int SDL_PrintText(SDL_Surface *dst, SDL_Font *font, int x, int y, Uint32 colour, const char *text) {
    if (!dst || !font || !font->ttf || !text) {
        return 1;
    }
    const Uint32 wrap = x < dst->w ? static_cast<Uint32>(dst->w - x) : 0;
    SDL_Surface *rendered =
        TTF_RenderUTF8_Blended_Wrapped(font->ttf, text, colour_of(dst, colour), wrap);
    if (!rendered) {
        return 1;
    }
    SDL_Rect at{x, y, rendered->w, rendered->h};
    SDL_BlitSurface(rendered, nullptr, dst, &at);
    SDL_FreeSurface(rendered);
    return 0;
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
