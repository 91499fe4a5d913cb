// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Pixel access by depth, the mirrored colour-keyed copy and the conversion of pictures for
// blits.
#include "support/pixelbuffer.h"

#include "support/releases.h"

#include <algorithm>
#include <cstring>

// Reads, writes, blends, mirrors and fills SDL surface pixels directly in memory. The per-pixel
// copies lock both surfaces, go through getpixel and setpixel, and test the destination's clip
// rectangle themselves, because neither accessor checks bounds. Mirrored sprites pass from
// keep_mirrored_copy into a fixed table that blit_mirrored searches, with SDL_ReverseBlt as the
// slower path when no copy is found. For partial redraws, hold_frame stamps a frame with the
// current era, frame_held compares that stamp later, and forget_kept_frames moves the era on. The
// table and the era are plain file-level state with no lock of their own.
static size_t row_offset(unsigned y, uint16_t pitch) {
    return static_cast<size_t>(y) * pitch;
}

// A surface that needs no locking gives its pixel pointer straight away. Pair a successful call
// with unlock, which makes the same SDL_MUSTLOCK test.
uint8_t *lock(SDL_Surface *surface) {
    if (!surface) {
        return nullptr;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        return nullptr;
    }
    return static_cast<uint8_t *>(surface->pixels);
}

void unlock(SDL_Surface *surface) {
    if (surface && SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
}

// Works on the bare pixel pointer, so the caller must have locked the surface and checked x and y
// against its size.
void setpixel(uint8_t *pixels, unsigned x, unsigned y, uint32_t value, uint8_t depth,
              uint16_t pitch) {
    uint8_t *p = pixels + row_offset(y, pitch);
    switch (depth) {
    case 8:
    case 1:
        p[x] = static_cast<uint8_t>(value);
        break;
    case 16:
    case 2: {
        // Copied with memcpy so that no aligned or typed access to the pixel bytes is needed.
        const uint16_t v = static_cast<uint16_t>(value);
        memcpy(p + 2 * static_cast<size_t>(x), &v, 2);
        break;
    }
    case 24:
    case 3:
        p += 3 * static_cast<size_t>(x);
        // Low byte first: a red channel with shift 16 lands in p[2], the same byte getpixel finds
        // through Rshift / 8.
        p[0] = static_cast<uint8_t>(value);
        p[1] = static_cast<uint8_t>(value >> 8);
        p[2] = static_cast<uint8_t>(value >> 16);
        break;
    case 32:
    case 4:
        memcpy(p + 4 * static_cast<size_t>(x), &value, 4);
        break;
    default:
        break;
    }
}

// Reads surface->pixels itself, so the surface must already be locked and x, y must lie inside it.
// rgb is written at 24 bits alone; at other depths callers decode the returned value with
// SDL_GetRGB.
uint32_t getpixel(SDL_Surface *surface, int x, int y, uint8_t depth, uint16_t pitch,
                  uint8_t rgb[3]) {
    const uint8_t *p = static_cast<const uint8_t *>(surface->pixels) + row_offset(y, pitch);
    switch (depth) {
    case 8:
    case 1:
        return p[x];
    case 16:
    case 2: {
        uint16_t v;
        memcpy(&v, p + 2 * static_cast<size_t>(x), 2);
        return v;
    }
    case 24:
    case 3: {
        const SDL_PixelFormat *f = surface->format;
        p += 3 * static_cast<size_t>(x);
        rgb[0] = p[f->Rshift / 8];
        rgb[1] = p[f->Gshift / 8];
        rgb[2] = p[f->Bshift / 8];
        return SDL_MapRGB(f, rgb[0], rgb[1], rgb[2]);
    }
    case 32:
    case 4: {
        uint32_t v;
        memcpy(&v, p + 4 * static_cast<size_t>(x), 4);
        return v;
    }
    default:
        return 0;
    }
}

// Weighted mean of the two channels, with 127 added so that the division rounds to nearest. Over
// 200, under 100, alpha 128: (25600 + 12700 + 127) / 255 = 150. Alpha 255 gives exactly over,
// alpha 0 exactly under.
static uint8_t blend_channel(uint8_t over, uint8_t under, uint8_t alpha) {
    return static_cast<uint8_t>((over * alpha + under * (255 - alpha) + 127) / 255);
}

void blit_translucent(SDL_Surface *picture, bool mirrored, SDL_Surface *dst, int x, int y,
                      uint32_t key, uint8_t alpha) {
    if (!picture || !dst || picture->w <= 1) {
        return;
    }
    uint8_t *src_pixels = lock(picture);
    uint8_t *dst_pixels = lock(dst);
    if (src_pixels && dst_pixels) {
        const uint8_t src_bpp = picture->format->BitsPerPixel;
        const uint8_t dst_bpp = dst->format->BitsPerPixel;
        const auto src_pitch = static_cast<uint16_t>(picture->pitch);
        const auto dst_pitch = static_cast<uint16_t>(dst->pitch);
        // As the map view mirrors the hero: a region one column and one row short, whose
        // columns w - 2 down to 1 are copied.
        const int cols = mirrored ? picture->w - 2 : picture->w;
        // For a picture 10 wide, mirrored: 8 columns are drawn, source column 8 at x down to
        // source column 1 at x + 7. Columns 0 and 9 and the bottom row are left out. At a width of
        // 2 no column remains.
        const int rows = mirrored ? picture->h - 1 : picture->h;
        SDL_Rect clip{0, 0, dst->w, dst->h};
        // SDL keeps the clip rectangle inside the surface, so a dx, dy that passes the tests below
        // is also a valid, non-negative pixel position for getpixel and setpixel.
        SDL_GetClipRect(dst, &clip);
        for (int i = 0; i < cols; ++i) {
            const int c = mirrored ? picture->w - 2 - i : i;
            const int dx = x + i;
            for (int r = 0; r < rows && dx >= clip.x && dx < clip.x + clip.w; ++r) {
                const int dy = y + r;
                if (dy < clip.y || dy >= clip.y + clip.h) {
                    continue;
                }
                uint8_t over[3] = {0, 0, 0};
                const uint32_t v = getpixel(picture, c, r, src_bpp, src_pitch, over);
                // The key is compared with the raw value before any decoding, so it has to be in
                // the picture's format, not the destination's.
                if (v == key) {
                    continue;
                }
                // At 24 bits getpixel has already filled the channels; at other depths they are
                // still zero here.
                if (src_bpp != 24) {
                    SDL_GetRGB(v, picture->format, &over[0], &over[1], &over[2]);
                }
                uint8_t under[3] = {0, 0, 0};
                const uint32_t u = getpixel(dst, dx, dy, dst_bpp, dst_pitch, under);
                if (dst_bpp != 24) {
                    SDL_GetRGB(u, dst->format, &under[0], &under[1], &under[2]);
                }
                setpixel(dst_pixels, static_cast<unsigned>(dx), static_cast<unsigned>(dy),
                         SDL_MapRGB(dst->format, blend_channel(over[0], under[0], alpha),
                                    blend_channel(over[1], under[1], alpha),
                                    blend_channel(over[2], under[2], alpha)),
                         dst_bpp, dst_pitch);
            }
        }
    }
    unlock(dst);
    unlock(picture);
}

// Walks the source columns from right to left while the destination goes left to right, converting
// each pixel by colour so the two formats may differ. Of src_rect only w and h count, and of
// dst_rect only x and y.
void SDL_ReverseBlt(SDL_Surface *src, const SDL_Rect *src_rect, SDL_Surface *dst,
                    const SDL_Rect *dst_rect, uint32_t key) {
    if (!src || !src_rect || !dst || !dst_rect) {
        return;
    }
    // The region starts at the source's top-left corner; keep it inside the source.
    const int w = std::min(src_rect->w, src->w);
    const int h = std::min(src_rect->h, src->h);
    // Column 0 is left out, so a region one column wide has nothing to draw.
    if (w <= 1 || h <= 0) {
        return;
    }
    uint8_t *src_pixels = lock(src);
    uint8_t *dst_pixels = lock(dst);
    if (src_pixels && dst_pixels) {
        const uint8_t src_bpp = src->format->BitsPerPixel;
        const uint8_t dst_bpp = dst->format->BitsPerPixel;
        const uint16_t src_pitch = static_cast<uint16_t>(src->pitch);
        const uint16_t dst_pitch = static_cast<uint16_t>(dst->pitch);
        const bool rgb_from_value = src_bpp != 24;
        SDL_Rect clip{0, 0, dst->w, dst->h};
        SDL_GetClipRect(dst, &clip);
        for (int c = w - 1; c >= 1; --c) {
            // With w = 4, source columns 3, 2, 1 land at offsets 0, 1, 2. Since w is already cut
            // to the source, a wider request mirrors about the source's own right edge.
            const int dx = dst_rect->x + (w - 1 - c);
            // Sprites near the frame's edges reach past it; those pixels are dropped.
            if (dx < clip.x || dx >= clip.x + clip.w) {
                continue;
            }
            for (int r = 0; r < h; ++r) {
                const int dy = dst_rect->y + r;
                if (dy < clip.y || dy >= clip.y + clip.h) {
                    continue;
                }
                uint8_t rgb[3] = {0, 0, 0};
                const uint32_t v = getpixel(src, c, r, src_bpp, src_pitch, rgb);
                if (v == key) {
                    continue;
                }
                if (rgb_from_value) {
                    SDL_GetRGB(v, src->format, &rgb[0], &rgb[1], &rgb[2]);
                }
                setpixel(dst_pixels, static_cast<unsigned>(dx), static_cast<unsigned>(dy),
                         SDL_MapRGB(dst->format, rgb[0], rgb[1], rgb[2]), dst_bpp, dst_pitch);
            }
        }
    }
    unlock(src);
    unlock(dst);
}

void fill_rect(SDL_Surface *dst, const SDL_Rect *rect, uint32_t value) {
    if (!dst) {
        return;
    }
    if (dst->format->BytesPerPixel != 4) {
        SDL_FillRect(dst, rect, value);
        return;
    }
    SDL_Rect r{0, 0, dst->w, dst->h};
    // Past this test r is not empty when a rectangle was given, and it lies inside the surface, so
    // the raw stores below stay within its rows.
    if (rect && !SDL_IntersectRect(rect, &r, &r)) {
        return;
    }
    uint8_t *pixels = lock(dst);
    if (!pixels) {
        return;
    }
    // One row stored pixel by pixel, the others copied from it: the compiler leaves the store
    // loop scalar, about four instructions a pixel, where a row copy is a few per 32 bytes.
    auto *first =
        reinterpret_cast<uint32_t *>(pixels + static_cast<size_t>(r.y) * dst->pitch) + r.x;
    std::fill_n(first, r.w, value);
    const size_t row_bytes = static_cast<size_t>(r.w) * 4;
    for (int y = r.y + 1; y < r.y + r.h; ++y) {
        memcpy(pixels + static_cast<size_t>(y) * dst->pitch + static_cast<size_t>(r.x) * 4, first,
               row_bytes);
    }
    unlock(dst);
}

namespace {

// One entry of the table. picture serves as a lookup key by address and is not owned; copy is
// owned and freed by free_mirrored_copies. The copy is a snapshot: later changes to the picture's
// pixels do not reach it.
struct mirrored_copy {
    SDL_Surface *picture;
    int cols;
    SDL_Surface *copy;
};

// The hero's and the enemies' pictures, with room to spare.
constexpr int mirrored_max = 96;
mirrored_copy mirrored[mirrored_max];
int mirrored_count = 0;

// Matches the address and the column count together, so one picture can have several copies of
// different widths.
SDL_Surface *find_mirrored(const SDL_Surface *picture, int cols) {
    for (int i = 0; i < mirrored_count; ++i) {
        if (mirrored[i].picture == picture && mirrored[i].cols == cols) {
            return mirrored[i].copy;
        }
    }
    return nullptr;
}

} // namespace

// Failing to keep a copy is silent and harmless to the picture on screen: blit_mirrored finds no
// entry and reverses the pixels at draw time.
void keep_mirrored_copy(SDL_Surface *picture, int cols) {
    if (!picture || mirrored_count == mirrored_max || find_mirrored(picture, cols)) {
        return;
    }
    const int w = std::min(cols, picture->w);
    if (w <= 1 || picture->h <= 0) {
        return;
    }
    const SDL_PixelFormat *f = picture->format;
    // One column narrower than the region, because source column 0 is not part of a mirrored
    // sprite: cols = 4 gives a copy 3 wide.
    SDL_Surface *copy =
        SDL_CreateRGBSurfaceWithFormat(0, w - 1, picture->h, f->BitsPerPixel, f->format);
    if (!copy) {
        return;
    }
    if (f->palette) {
        // At palette depths the bytes copied below are indices, which mean the same colours only
        // under the same palette.
        SDL_SetSurfacePalette(copy, f->palette);
    }
    const uint8_t *from = lock(picture);
    uint8_t *to = lock(copy);
    if (from && to) {
        const int bytes = f->BytesPerPixel;
        for (int r = 0; r < picture->h; ++r) {
            const uint8_t *src_row = from + row_offset(r, static_cast<uint16_t>(picture->pitch));
            uint8_t *dst_row = to + row_offset(r, static_cast<uint16_t>(copy->pitch));
            for (int x = 0; x < w - 1; ++x) {
                // Raw bytes are moved without decoding, so a key value in the picture's format
                // matches the copy's pixels as well. For w = 4, copy columns 0, 1, 2 take source
                // columns 3, 2, 1.
                memcpy(dst_row + static_cast<size_t>(x) * bytes,
                       src_row + static_cast<size_t>(w - 1 - x) * bytes, bytes);
            }
        }
    }
    unlock(copy);
    unlock(picture);
    if (!from || !to) {
        SDL_FreeSurface(copy);
        return;
    }
    // Stores cols as asked for, not the clamped w, because blit_mirrored looks the copy up with
    // the caller's number.
    mirrored[mirrored_count++] = {picture, cols, copy};
}

// Frees the copies and leaves the pictures alone. Entries are found by picture address, so call
// this before that address can come to mean another picture.
void free_mirrored_copies() {
    for (int i = 0; i < mirrored_count; ++i) {
        SDL_FreeSurface(mirrored[i].copy);
        mirrored[i] = {};
    }
    mirrored_count = 0;
}

// The kept copy already lacks column 0 and runs in mirrored order, so a plain SDL blit from its
// left edge replaces the per-pixel loop.
void blit_mirrored(SDL_Surface *picture, int cols, int rows, SDL_Surface *dst, int x, int y,
                   uint32_t key) {
    SDL_Surface *copy = find_mirrored(picture, cols);
    // A null picture also comes this way, since no entry has one; SDL_ReverseBlt returns at once
    // on a null surface.
    if (!copy || !dst) {
        const SDL_Rect from{0, 0, cols, rows};
        const SDL_Rect to{x, y, cols, rows};
        SDL_ReverseBlt(picture, &from, dst, &to, key);
        return;
    }
    Uint32 current = 0;
    // SDL_GetColorKey fails while the copy has no key, so the first draw sets it and later draws
    // with the same key leave it alone.
    if (SDL_GetColorKey(copy, &current) != 0 || current != key) {
        SDL_SetColorKey(copy, SDL_TRUE, key);
    }
    // Rows are cut to the copy's height, as SDL_ReverseBlt cuts them to the source's.
    SDL_Rect from{0, 0, copy->w, std::min(rows, copy->h)};
    SDL_Rect to{x, y, from.w, from.h};
    if (from.h > 0) {
        SDL_UpperBlit(copy, &from, dst, &to);
    }
}

// The picture may be larger than the frame. Any blending, colour key or narrowed clip means some
// frame pixels could show through or stay as they were, and the answer is false.
bool covers_whole_frame(SDL_Surface *picture, SDL_Surface *frame) {
    if (!picture || !frame || picture->w < frame->w || picture->h < frame->h) {
        return false;
    }
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_Rect clip{};
    SDL_GetClipRect(frame, &clip);
    return SDL_GetSurfaceBlendMode(picture, &blend) == 0 && blend == SDL_BLENDMODE_NONE &&
           !SDL_HasColorKey(picture) && clip.x == 0 && clip.y == 0 && clip.w == frame->w &&
           clip.h == frame->h;
}

// Keeps the rectangles in c from overlapping one another, so no pixel belongs to two of them. Once
// whole is set, the list is no longer updated.
void add_changed(changed_rects &c, const SDL_Rect &r, int w, int h) {
    if (c.whole) {
        return;
    }
    const SDL_Rect frame{0, 0, w, h};
    SDL_Rect cut{};
    if (!SDL_IntersectRect(&r, &frame, &cut)) {
        return;
    }
    // Merged until it meets none of the others.
    for (int i = 0; i < c.n;) {
        if (SDL_HasIntersection(&cut, &c.at[i])) {
            SDL_UnionRect(&cut, &c.at[i], &cut);
            // The last entry fills the gap, and the scan restarts because the grown rectangle may
            // meet one it passed before. Given {0,0,10,10} and {12,5,20,20}, adding {5,15,10,10}
            // misses the first, joins the second as {5,5,27,20}, which now meets the first, and
            // ends as {0,0,32,25}.
            c.at[i] = c.at[--c.n];
            i = 0;
        } else {
            ++i;
        }
    }
    // Tested after merging, which may have freed slots, so whole is set only when a 33rd separate
    // rectangle is left over.
    if (c.n == changed_rects_max) {
        c.whole = true;
        return;
    }
    c.at[c.n++] = cut;
}

// Starts at 1 while a fresh kept_frame has era 0, so a frame that was not stamped by hold_frame
// does not match.
static unsigned long kept_era = 1;

// Ends every outstanding hold in one step, without needing to know which kept_frame objects exist.
void forget_kept_frames() {
    ++kept_era;
}
// The variable is there for its initialiser, which hands forget_kept_frames to release_with_assets
// during static initialisation.
[[maybe_unused]] static const bool forget_kept_frames_registered =
    release_with_assets(forget_kept_frames);

bool frame_held(const kept_frame &k, const SDL_Surface *frame) {
    if (!k.held || k.era != kept_era || !frame || k.surface != frame || k.pixels != frame->pixels) {
        return false;
    }
    SDL_Rect clip{};
    // SDL_GetClipRect takes a non-const surface though it just reads the rectangle, hence the
    // cast.
    SDL_GetClipRect(const_cast<SDL_Surface *>(frame), &clip);
    return clip.x == 0 && clip.y == 0 && clip.w == frame->w && clip.h == frame->h;
}

// Records the pointers and the era without looking at the clip or the contents, so call it once
// the frame is completely drawn. A null frame clears the hold.
void hold_frame(kept_frame &k, const SDL_Surface *frame) {
    k.surface = frame;
    k.pixels = frame ? frame->pixels : nullptr;
    k.held = frame != nullptr;
    k.era = kept_era;
}

bool copy_picture(SDL_Surface *picture, SDL_Surface *dst, int x, int y) {
    // Equal formats make the 4-byte test cover both surfaces, and refusing surfaces that need
    // locking lets the copy below use their pixels directly.
    if (!picture || !dst || picture->format->format != dst->format->format ||
        picture->format->BytesPerPixel != 4 || SDL_MUSTLOCK(picture) || SDL_MUSTLOCK(dst) ||
        SDL_HasColorKey(picture)) {
        return false;
    }
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    Uint8 alpha = 255;
    Uint8 r = 255;
    Uint8 g = 255;
    Uint8 b = 255;
    SDL_GetSurfaceBlendMode(picture, &blend);
    SDL_GetSurfaceAlphaMod(picture, &alpha);
    SDL_GetSurfaceColorMod(picture, &r, &g, &b);
    // Any of these would make SDL's blit change pixel values, which a row copy cannot do.
    if (blend != SDL_BLENDMODE_NONE || alpha != 255 || r != 255 || g != 255 || b != 255) {
        return false;
    }
    SDL_Rect clip{};
    SDL_GetClipRect(dst, &clip);
    const SDL_Rect at{x, y, picture->w, picture->h};
    SDL_Rect cut{};
    if (!SDL_IntersectRect(&at, &clip, &cut)) {
        // Wholly outside the clip counts as drawn: false would tell the caller to draw the picture
        // some other way.
        return true;
    }
    // The cut is in destination coordinates, so subtracting x and y gives the place in the
    // picture. At x = -8 with the clip starting at 0, cut.x is 0 and the copy starts 8 pixels, or
    // 32 bytes, into each source row.
    const auto *from = static_cast<const uint8_t *>(picture->pixels) +
                       static_cast<size_t>(cut.y - y) * picture->pitch +
                       static_cast<size_t>(cut.x - x) * 4;
    auto *to = static_cast<uint8_t *>(dst->pixels) + static_cast<size_t>(cut.y) * dst->pitch +
               static_cast<size_t>(cut.x) * 4;
    const size_t bytes = static_cast<size_t>(cut.w) * 4;
    for (int row = 0; row < cut.h; ++row) {
        memcpy(to, from, bytes);
        from += picture->pitch;
        to += dst->pitch;
    }
    return true;
}

SDL_Rect picture_rect(const SDL_Surface *picture, int x, int y) {
    return picture ? SDL_Rect{x, y, picture->w, picture->h} : SDL_Rect{x, y, 0, 0};
}

// The caller's pointer is updated in place and the caller owns the surface; frame must not be
// null. A remade layer has lost what was drawn in it and has to be drawn again.
SDL_Surface *layer_like(SDL_Surface *&layer, const SDL_Surface *frame) {
    if (layer && (layer->w != frame->w || layer->h != frame->h ||
                  layer->format->format != frame->format->format)) {
        SDL_FreeSurface(layer);
        // Cleared before the new surface is made, so a failure leaves null and not a freed
        // pointer.
        layer = nullptr;
    }
    if (!layer) {
        layer = SDL_CreateRGBSurfaceWithFormat(0, frame->w, frame->h, frame->format->BitsPerPixel,
                                               frame->format->format);
        if (layer) {
            // SDL gives a surface whose format has alpha a blending mode by default; a layer has
            // to replace the frame's pixels outright.
            SDL_SetSurfaceBlendMode(layer, SDL_BLENDMODE_NONE);
        }
    }
    return layer;
}

// On success the old pointer is dead, so the caller must go on with the returned one, for example
// picture = convert_for_blits(picture, format).
SDL_Surface *convert_for_blits(SDL_Surface *picture, const SDL_PixelFormat *format) {
    if (!picture || !format || picture->format->format == format->format) {
        return picture;
    }
    // The key goes over by colour: left on, SDL would turn it into the copy's alpha channel.
    Uint32 key = 0;
    const bool keyed = SDL_GetColorKey(picture, &key) == 0;
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    if (keyed) {
        SDL_GetRGB(key, picture->format, &r, &g, &b);
        SDL_SetColorKey(picture, SDL_FALSE, 0);
    }
    SDL_Surface *converted = SDL_ConvertSurface(picture, format, 0);
    if (!converted) {
        if (keyed) {
            // The key was taken off for the conversion; put it back so that the picture returned
            // is as it came.
            SDL_SetColorKey(picture, SDL_TRUE, key);
        }
        return picture;
    }
    if (keyed) {
        // The same colour generally has another pixel value in the new format, so the old key
        // number cannot be reused.
        SDL_SetColorKey(converted, SDL_TRUE, SDL_MapRGB(converted->format, r, g, b));
    }
    SDL_FreeSurface(picture);
    return converted;
}

// A null surface gives the folded starting value. Eight-byte words are read in the machine's byte
// order, so checksums compare only between machines of the same order.
uint32_t pixels_checksum(const SDL_Surface *surface) {
    uint64_t h = 14695981039346656037ull;
    if (!surface || !surface->pixels) {
        return static_cast<uint32_t>(h ^ (h >> 32));
    }
    // Counts the visible pixels, not the pitch, so padding bytes at the end of a row do not affect
    // the result.
    const size_t row_bytes = static_cast<size_t>(surface->w) * surface->format->BytesPerPixel;
    for (int y = 0; y < surface->h; ++y) {
        const auto *row = static_cast<const uint8_t *>(surface->pixels) +
                          row_offset(y, static_cast<uint16_t>(surface->pitch));
        size_t x = 0;
        for (; x + 8 <= row_bytes; x += 8) {
            uint64_t word;
            memcpy(&word, row + x, 8);
            h = (h ^ word) * 1099511628211ull;
        }
        // Takes the bytes left over after the last full word: a 32-bit surface 3 pixels wide has
        // 12 bytes a row, one word and then 4 single bytes.
        for (; x < row_bytes; ++x) {
            h = (h ^ row[x]) * 1099511628211ull;
        }
    }
    return static_cast<uint32_t>(h ^ (h >> 32));
}
