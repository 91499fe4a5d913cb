// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Text drawing over SDL2_ttf: open a font at a point size, draw UTF-8 text into a surface.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

struct SDL_Font {
    TTF_Font *ttf;
    int size; // point size the font was opened at
};

// Opens path at size points; null (with a message on standard error) when it cannot.
SDL_Font *SDL_InitFont(const char *path, int size);
void SDL_FreeFont(SDL_Font *font);
// Draws text with its top-left corner at x, y, wrapped at the destination's right edge.
// colour is a pixel value in the destination's format. Returns 0 when drawn, 1 when not.
int SDL_PrintText(SDL_Surface *dst, SDL_Font *font, int x, int y, Uint32 colour, const char *text);
// Texts drawn by SDL_PrintText are rendered once per font, text and wrap width and kept (at
// most a few dozen, the least recently drawn dropped first, a font's own when it is freed).
size_t kept_text_count();
// Gives a blended text surface (one colour, the shape in alpha) the colour c, as rendering it
// in c would have.
void recolour_text(SDL_Surface *shape, SDL_Color c);
// Draws text stretched into the rectangle x, y, w, h.
void SDL_PrintTextScaled(SDL_Surface *dst, SDL_Font *font, int x, int y, int w, int h,
                         Uint32 colour, const char *text);
