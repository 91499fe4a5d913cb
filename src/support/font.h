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
// Where SDL_PrintText(dst, font, x, y, colour, text) draws, before clipping: the rectangle of
// the text's picture, empty when it cannot be drawn.
SDL_Rect text_rect(const SDL_Surface *dst, SDL_Font *font, int x, int y, const char *text);
// A text as a frame draws it, kept to tell whether the next frame draws it alike.
struct text_draw {
    SDL_Font *font;
    Uint32 colour;
    int x, y;
    char text[1024]; // the longest line a screen draws, the intro's, fits
    SDL_Rect at;     // where it lands, as text_rect gives it
};
void set_text_draw(text_draw &t, const SDL_Surface *dst, SDL_Font *font, int x, int y,
                   Uint32 colour, const char *text);
bool operator==(const text_draw &a, const text_draw &b);
void print_text_draw(SDL_Surface *dst, const text_draw &t);
// Texts drawn by SDL_PrintText are rendered once per font, text and wrap width and kept (at
// most a few dozen, the least recently drawn dropped first, a font's own when it is freed).
size_t kept_text_count();
// Gives a blended text surface (one colour, the shape in alpha) the colour c, as rendering it
// in c would have.
void recolour_text(SDL_Surface *shape, SDL_Color c);
// Draws text stretched into the rectangle x, y, w, h.
void SDL_PrintTextScaled(SDL_Surface *dst, SDL_Font *font, int x, int y, int w, int h,
                         Uint32 colour, const char *text);
