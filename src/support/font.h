// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Text drawing over SDL2_ttf: open a font at a point size, draw UTF-8 text into a surface.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <vector>

// A text drawn once and kept: the same few lines are drawn on every frame, and laying them out
// again cost more than the rest of the top bar. A blended text is one colour throughout with
// the shape in its alpha, so a kept text takes any colour by rewriting its colour bits.
struct kept_text {
    Uint32 wrap;
    std::string text;
    SDL_Surface *shape;
    unsigned long used;        // when last drawn, to pick the one to drop
    SDL_Color colour;          // the colour it holds now
    unsigned long serial;      // this text among all ever kept
    std::vector<Uint8> alphas; // the alpha values its pixels hold, each once
};
// Each screen draws a handful of texts with a font; a changing score line adds one per value.
constexpr size_t kept_texts_max = 48;

struct SDL_Font {
    TTF_Font *ttf;
    int size; // point size the font was opened at
    // The texts SDL_PrintText drew with the font, rendered once per text and wrap width (at
    // most kept_texts_max, the least recently drawn dropped first); freed with the font.
    std::vector<kept_text> *kept;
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
// Draws t as SDL_PrintText does. Where every pixel of dst under it holds one value (a text on a
// filled box), each text pixel is looked up by its alpha in a table of SDL's own blit of the
// colour over that value, made once per colour and value, instead of recolouring the text and
// blending it pixel by pixel.
void print_text_draw(SDL_Surface *dst, const text_draw &t);
// The same where the caller has just filled every pixel under the text with fill and drawn
// nothing there since (a text on a filled box): those pixels are not read first.
void print_text_over_fill(SDL_Surface *dst, const text_draw &t, Uint32 fill);
// Gives a blended text surface (one colour, the shape in alpha) the colour c, as rendering it
// in c would have.
void recolour_text(SDL_Surface *shape, SDL_Color c);
// Draws text stretched into the rectangle x, y, w, h.
void SDL_PrintTextScaled(SDL_Surface *dst, SDL_Font *font, int x, int y, int w, int h,
                         Uint32 colour, const char *text);
