// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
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
// Source column 0 is not copied. Pixels that would land outside dst's clip rectangle are
// skipped, as SDL's blits skip them.
void SDL_ReverseBlt(SDL_Surface *src, const SDL_Rect *src_rect, SDL_Surface *dst,
                    const SDL_Rect *dst_rect, uint32_t key);
// Mirrored sprites drawn from copies made once at load: reversing a sprite pixel by pixel on
// every draw cost about as much as all the tiles of a frame. A kept copy holds the picture's
// columns cols - 1 down to 1, every row, in the picture's own format: what SDL_ReverseBlt reads
// from a region cols wide. The copies live until free_mirrored_copies.
void keep_mirrored_copy(SDL_Surface *picture, int cols);
void free_mirrored_copies();
// Draws what SDL_ReverseBlt(picture, {0, 0, cols, rows}, dst, {x, y}, key) draws, from the
// kept copy when there is one for these columns, else through SDL_ReverseBlt itself.
void blit_mirrored(SDL_Surface *picture, int cols, int rows, SDL_Surface *dst, int x, int y,
                   uint32_t key);
// Draws picture at x, y blended over dst with opacity alpha (0 to 255), skipping pixels equal
// to key (a value in the picture's format): a see-through copy of a sprite. Mirrored, it draws
// the pixels the map view's mirrored hero has (blit_mirrored of a region w - 1 by h - 1).
// Pixels outside dst's clip rectangle are dropped.
void blit_translucent(SDL_Surface *picture, bool mirrored, SDL_Surface *dst, int x, int y,
                      uint32_t key, uint8_t alpha);
// Fills rect (the whole surface when null; clipped to the surface) with value, a pixel in the
// surface's format, as SDL_FillRect does. On 32-bit surfaces it stores one row and copies it to
// the others: SDL's own fill took 0.16 ms for the menu's 540 x 380 box, plain stores about
// 0.02 ms (and 0.8 M instructions), row copies a tenth of that.
void fill_rect(SDL_Surface *dst, const SDL_Rect *rect, uint32_t value);
// The picture converted to format: a blit between surfaces of one format copies rows (or
// compares raw values against the key), where from a loaded 24-bit picture it converts every
// pixel of every frame. The copy shows the same pixels; a colour key is kept, as the same
// colour in the new format. The original is freed; it is returned as it was when the
// conversion fails or there is nothing to convert.
SDL_Surface *convert_for_blits(SDL_Surface *picture, const SDL_PixelFormat *format);
// Layers: a screen's still part drawn once into a surface like the frame, and copied into the
// frame while nothing it shows changes. A layer can stand in for a picture only where the picture
// is copied, unblended and unkeyed, over the whole of an unclipped frame: elsewhere the frame
// keeps what it held before, which a layer cannot know.
bool covers_whole_frame(SDL_Surface *picture, SDL_Surface *frame);
// The layer in frame's size and format: kept when it already is, else made (again), without
// blending. Null when it cannot be made.
SDL_Surface *layer_like(SDL_Surface *&layer, const SDL_Surface *frame);
// Drawing only what changed. A screen that keeps its frame knows what it drew there last, and
// the frame still holds that while nothing else drew into it: the next frame differs only where
// a piece moved, came, went or changed colour, so only those rectangles are drawn again, each
// with every piece that meets it, in the order of the whole frame and clipped to it. What the
// frame holds then is byte for byte the frame drawn whole.
constexpr int changed_rects_max = 32;
struct changed_rects {
    int n = 0;
    bool whole = false; // more than fit: the whole frame is to be drawn
    SDL_Rect at[changed_rects_max];
};
// Adds r, cut to the w x h frame (nothing when that leaves it empty); one that meets a
// rectangle already there is merged with it into the rectangle around both.
void add_changed(changed_rects &c, const SDL_Rect &r, int w, int h);
// The frame a screen drew into last, and whether that drawing was whole and unclipped.
struct kept_frame {
    const SDL_Surface *surface = nullptr;
    const void *pixels = nullptr; // a new surface at the same address has other pixels
    bool held = false;
    unsigned long era = 0; // forget_kept_frames ends every hold of an earlier era
};
// Whether frame, unclipped, still holds what the screen drew into it last.
bool frame_held(const kept_frame &k, const SDL_Surface *frame);
void hold_frame(kept_frame &k, const SDL_Surface *frame);
// Something else drew into the frames (another screen, a test): no screen may take what it
// drew there last for what they hold.
void forget_kept_frames();
// Copies picture to x, y of dst row by row, as SDL_BlitSurface copies a picture of dst's format
// without blending, key or modulation (clipped alike); false, with nothing drawn, for any other
// picture. A frame's 720 tiles spent more in the blit's set-up than in their pixels.
bool copy_picture(SDL_Surface *picture, SDL_Surface *dst, int x, int y);
// The rectangle where a picture drawn with its top-left corner at x, y lands (before clipping).
SDL_Rect picture_rect(const SDL_Surface *picture, int x, int y);
// A checksum of the pixels of a 32-bit surface, row by row, eight bytes at a time (FNV-1a's
// step over 64-bit words, folded to 32 bits): any one changed pixel changes it. Byte by byte it
// cost a million instructions a frame in play-back. The surface must be locked if it needs it.
uint32_t pixels_checksum(const SDL_Surface *surface);
