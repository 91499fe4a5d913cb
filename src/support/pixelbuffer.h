// Pixel-level surface helpers: locking, pixel access by depth, mirrored keyed copy, hit test.
#pragma once

#include <SDL.h>

#include <cstdint>

// Pixel pointer of surface, or null when it must be locked and the lock fails.
uint8_t *lock(SDL_Surface *surface);
void unlock(SDL_Surface *surface);
// depth is bits (8, 16, 24, 32) or bytes (1, 2, 3, 4) per pixel; any other value does nothing.
void setpixel(uint8_t *pixels, unsigned x, unsigned y, uint32_t value, uint8_t depth,
              uint16_t pitch);
// Returns the raw pixel; at 24 bits per pixel rgb receives red, green, blue and the result is
// the value mapped in the surface's format.
uint32_t getpixel(SDL_Surface *surface, int x, int y, uint8_t depth, uint16_t pitch,
                  uint8_t rgb[3]);

// Copies the source's top-left src_rect.w x src_rect.h region mirrored left to right to
// dst_rect.x, dst_rect.y, skipping pixels equal to key (a value in the source's format).
// Source column 0 is not copied. Pixels that would land outside dst are skipped.
void SDL_ReverseBlt(SDL_Surface *src, const SDL_Rect *src_rect, SDL_Surface *dst,
                    const SDL_Rect *dst_rect, uint32_t key);
// Fills rect (the whole surface when null; clipped to the surface) with value, a pixel in the
// surface's format, as SDL_FillRect does. On 32-bit surfaces it stores row by row: SDL's own
// fill took 0.16 ms for the menu's 540 x 380 box, plain stores about 0.02 ms.
void fill_rect(SDL_Surface *dst, const SDL_Rect *rect, uint32_t value);
// The picture converted to format, for a picture that is only ever blitted without a colour
// key (or read by the credits blend, which reads any 24- or 32-bit layout): a blit between
// surfaces of one format copies rows, where from a loaded 24-bit picture it converts every
// pixel of every frame. The copy shows the same pixels. The original is freed; it is returned
// as it was when the conversion fails or there is nothing to convert.
SDL_Surface *convert_for_blits(SDL_Surface *picture, const SDL_PixelFormat *format);
// 1 when rectangle a (half-open, and wholly inside the 640x480 frame) meets rectangle b
// (closed on all four sides); the order matters.
int SDL_Colide(SDL_Rect a, SDL_Rect b);
