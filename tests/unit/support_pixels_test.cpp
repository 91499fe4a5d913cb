// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Pixel access by depth, the mirrored keyed copy and the rectangle hit test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "screens/interface.h"
#include "support/pixelbuffer.h"

namespace {

using surface_ptr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The depth is fixed at 32 bits, so the format passed in must be a 32-bit one. The returned
// pointer owns the surface and frees it when it goes out of scope.
surface_ptr make_surface(int w, int h, Uint32 format) {
    return surface_ptr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format), SDL_FreeSurface);
}

// BGR24 stores each pixel as blue, green, red in memory. SDL may pad the rows, so code that walks
// them has to step by pitch and not by three times the width.
surface_ptr make_24bit(int w, int h) {
    return surface_ptr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_BGR24),
                       SDL_FreeSurface);
}

TEST(PixelAccess, Depth24StoresLeastSignificantByteFirst) {
    uint8_t row[16] = {};
    // Column 2 at three bytes a pixel starts at byte 6, so 03, 02 and 01 land in bytes 6 to 8. The
    // top byte 0xAA has no room in a 24-bit pixel, and the untouched neighbours on both sides show
    // that nothing spills over.
    setpixel(row, 2, 0, 0xAA010203u, 24, 16);
    EXPECT_EQ(row[6], 3);
    EXPECT_EQ(row[7], 2);
    EXPECT_EQ(row[8], 1);
    EXPECT_EQ(row[9], 0) << "bits 24 to 31 are not written";
    EXPECT_EQ(row[5], 0);
}

TEST(PixelAccess, EveryDepthCodeRoundTrips) {
    for (uint8_t depth : {8, 1, 16, 2, 32, 4}) {
        // A depth code is given either in bits (8, 16, 32) or in bytes (1, 2, 4). Anything above 4
        // is read as bits: 16 gives 16 / 8 = 2 bytes, while 2 stays 2.
        const int bytes = depth > 4 ? depth / 8 : depth;
        // The cast makes the trace print a number; a uint8_t would be streamed as a character.
        SCOPED_TRACE(static_cast<int>(depth));
        surface_ptr s(SDL_CreateRGBSurfaceWithFormat(0, 4, 3, bytes * 8,
                                                     bytes == 1   ? SDL_PIXELFORMAT_INDEX8
                                                     : bytes == 2 ? SDL_PIXELFORMAT_RGB565
                                                                  : SDL_PIXELFORMAT_ABGR8888),
                      SDL_FreeSurface);
        ASSERT_TRUE(s);
        // Each value uses the full width of its pixel, so a write or read that drops a byte
        // changes the result.
        const uint32_t value = bytes == 1 ? 0x5Au : bytes == 2 ? 0xBEEFu : 0x12345678u;
        uint8_t rgb[3] = {7, 7, 7};
        // (3, 2) is the last pixel of the 4 by 3 surface, so both the column step and the pitch
        // take part in the address.
        setpixel(static_cast<uint8_t *>(s->pixels), 3, 2, value, depth, s->pitch);
        EXPECT_EQ(getpixel(s.get(), 3, 2, depth, s->pitch, rgb), value);
        // A new SDL surface is zeroed, so the left neighbour still reads 0 unless the write landed
        // too early.
        EXPECT_EQ(getpixel(s.get(), 2, 2, depth, s->pitch, rgb), 0u);
        EXPECT_EQ(rgb[0], 7) << "only 24-bit reads fill the colour array";
    }
}

TEST(PixelAccess, Depth24ReadsChannelsByTheFormatsShifts) {
    surface_ptr s = make_24bit(2, 1); // bytes blue, green, red
    auto *p = static_cast<uint8_t *>(s->pixels);
    p[3] = 30; // blue
    p[4] = 20; // green
    p[5] = 10; // red
    uint8_t rgb[3] = {};
    // Column 1 starts at byte 3. The colour array comes back as red, green, blue although memory
    // holds blue first, and the return value is the same colour packed in the surface's own
    // format.
    const uint32_t v = getpixel(s.get(), 1, 0, 24, s->pitch, rgb);
    EXPECT_EQ(rgb[0], 10);
    EXPECT_EQ(rgb[1], 20);
    EXPECT_EQ(rgb[2], 30);
    EXPECT_EQ(v, SDL_MapRGB(s->format, 10, 20, 30));
}

TEST(PixelAccess, UnknownDepthCodeDoesNothing) {
    uint8_t row[8] = {};
    setpixel(row, 0, 0, 0xFFFFFFFFu, 12, 8);
    for (uint8_t b : row) {
        EXPECT_EQ(b, 0);
    }
    surface_ptr s = make_surface(2, 2, SDL_PIXELFORMAT_ABGR8888);
    // With every bit of the surface set, the 0 expected below can't have come from reading a
    // pixel.
    SDL_FillRect(s.get(), nullptr, 0xFFFFFFFFu);
    uint8_t rgb[3] = {};
    EXPECT_EQ(getpixel(s.get(), 0, 0, 12, s->pitch, rgb), 0u);
}

// A 24-bit source whose column c is coloured (c, 100, 200), with column 3 in the key colour.
surface_ptr striped_source(int w, int h) {
    surface_ptr src = make_24bit(w, h);
    for (int c = 0; c < w; ++c) {
        SDL_Rect col{c, 0, 1, h};
        // The red channel carries the column number, so a test can tell from a destination pixel
        // which source column landed there.
        const Uint32 v = c == 3 ? SDL_MapRGB(src->format, 255, 255, 255)
                                : SDL_MapRGB(src->format, static_cast<Uint8>(c), 100, 200);
        SDL_FillRect(src.get(), &col, v);
    }
    return src;
}

TEST(ReverseBlt, MirrorsColumnsSkipsColumnZeroAndTheKey) {
    surface_ptr src = striped_source(32, 16);
    surface_ptr dst = make_surface(64, 32, SDL_PIXELFORMAT_ABGR8888);
    // The stripes all have green 100 and blue 200, so this colour can't be mistaken for a copied
    // pixel.
    const Uint32 backdrop = SDL_MapRGB(dst->format, 1, 2, 3);
    SDL_FillRect(dst.get(), nullptr, backdrop);
    const SDL_Rect sr{0, 0, 32, 16};
    const SDL_Rect dr{10, 5, 32, 16};
    // Source column c lands at x0 + w - 1 - c. With x0 = 10 and w = 32, column 31 goes to 10,
    // column 3 to 38 and column 1 to 40; column 0 would go to 41 but is left out. Rows keep their
    // order, here 5 to 20.
    SDL_ReverseBlt(src.get(), &sr, dst.get(), &dr, SDL_MapRGB(src->format, 255, 255, 255));
    // This may stay uninitialised: a 32-bit read returns the pixel value and does not fill the
    // colour array.
    uint8_t rgb[3];
    auto at = [&](int x, int y) { return getpixel(dst.get(), x, y, 32, dst->pitch, rgb); };
    EXPECT_EQ(at(10, 5), SDL_MapRGB(dst->format, 31, 100, 200)) << "column 31 lands at x0";
    EXPECT_EQ(at(11, 20), SDL_MapRGB(dst->format, 30, 100, 200));
    EXPECT_EQ(at(40, 5), SDL_MapRGB(dst->format, 1, 100, 200)) << "column 1 at x0 + 30";
    EXPECT_EQ(at(41, 5), backdrop) << "column 0 is not copied";
    EXPECT_EQ(at(10 + 28, 5), backdrop) << "key-coloured column 3 leaves the destination";
    EXPECT_EQ(at(10, 21), backdrop) << "only h rows are written";
}

TEST(ReverseBlt, NarrowSourceWritesNothing) {
    surface_ptr src = striped_source(8, 4);
    surface_ptr dst = make_surface(8, 8, SDL_PIXELFORMAT_ABGR8888);
    SDL_FillRect(dst.get(), nullptr, 0);
    // Since column 0 is not copied, a region one column wide has as little to draw as an empty
    // one.
    for (int w : {0, 1}) {
        const SDL_Rect sr{0, 0, w, 4};
        const SDL_Rect dr{0, 0, w, 4};
        SDL_ReverseBlt(src.get(), &sr, dst.get(), &dr, 0xFFFFFF);
    }
    uint8_t rgb[3];
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            ASSERT_EQ(getpixel(dst.get(), x, y, 32, dst->pitch, rgb), 0u);
        }
    }
}

TEST(ReverseBlt, ClipsAtEveryEdgeOfTheDestination) {
    // A sprite hanging over all four edges writes only the pixels inside; under
    // AddressSanitizer a write past the buffer would abort this test.
    surface_ptr src = striped_source(32, 64);
    surface_ptr dst = make_surface(40, 40, SDL_PIXELFORMAT_ABGR8888);
    SDL_FillRect(dst.get(), nullptr, 0);
    const SDL_Rect sr{0, 0, 32, 64};
    // The first placement hangs over the left and top edges and the second over the right and
    // bottom. Their visible parts do not overlap (columns 0 to 10 and 25 to 39), so each corner
    // pixel checked below comes from one blit.
    for (SDL_Rect dr : {SDL_Rect{-20, -30, 32, 64}, SDL_Rect{25, 20, 32, 64}}) {
        SDL_ReverseBlt(src.get(), &sr, dst.get(), &dr, 0xFFFFFF);
    }
    uint8_t rgb[3];
    // From x0 = 25 the destination column 39 holds source column 31 - 14 = 17.
    EXPECT_EQ(getpixel(dst.get(), 39, 39, 32, dst->pitch, rgb),
              SDL_MapRGB(dst->format, 17, 100, 200));
    // From x0 = -20 the destination column 0 holds source column 31 - 20 = 11.
    EXPECT_EQ(getpixel(dst.get(), 0, 0, 32, dst->pitch, rgb),
              SDL_MapRGB(dst->format, 11, 100, 200));
}

TEST(ReverseBlt, NonTwentyFourBitSourceTakesColourFromThePixel) {
    // ARGB8888 and ABGR8888 hold red and blue in swapped places, so copying the raw 32-bit value
    // would give 70, 80, 90 instead of 90, 80, 70.
    surface_ptr src = make_surface(4, 1, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(src.get(), nullptr, SDL_MapRGB(src->format, 90, 80, 70));
    surface_ptr dst = make_surface(4, 1, SDL_PIXELFORMAT_ABGR8888);
    SDL_FillRect(dst.get(), nullptr, 0);
    const SDL_Rect sr{0, 0, 4, 1};
    const SDL_Rect dr{0, 0, 4, 1};
    SDL_ReverseBlt(src.get(), &sr, dst.get(), &dr, SDL_MapRGB(src->format, 255, 255, 255));
    uint8_t rgb[3];
    EXPECT_EQ(getpixel(dst.get(), 0, 0, 32, dst->pitch, rgb), SDL_MapRGB(dst->format, 90, 80, 70));
}

// The game's own fill stores what SDL_FillRect stores, inside, clipped at every edge, outside,
// empty, and over the whole surface; other depths are left to SDL.
TEST(FillRect, StoresWhatSdlStores) {
    const SDL_Rect boxes[] = {{20, 20, 540, 380}, {-5, 10, 30, 8}, {60, -3, 50, 20},
                              {600, 450, 90, 90}, {700, 10, 5, 5}, {10, 10, 0, 7},
                              {10, 10, -4, 7},    {0, 0, 640, 480}};
    for (Uint32 format : {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_BGR24}) {
        const int depth = SDL_BITSPERPIXEL(format);
        surface_ptr ours(SDL_CreateRGBSurfaceWithFormat(0, 640, 480, depth, format),
                         SDL_FreeSurface);
        surface_ptr sdl(SDL_CreateRGBSurfaceWithFormat(0, 640, 480, depth, format),
                        SDL_FreeSurface);
        const size_t bytes = static_cast<size_t>(ours->pitch) * ours->h;
        // The loop runs one step past the array on purpose: the last round passes a null box,
        // which stands for the whole surface.
        for (size_t b = 0; b <= std::size(boxes); ++b) {
            const SDL_Rect *box = b < std::size(boxes) ? &boxes[b] : nullptr;
            SCOPED_TRACE(box ? std::to_string(box->x) + "," + std::to_string(box->y) : "whole");
            // Both buffers start from the same non-zero bytes, so whatever a fill leaves alone
            // compares equal and a stray or missing write shows up in the comparison of the whole
            // buffer.
            memset(ours->pixels, 0x5a, bytes);
            memset(sdl->pixels, 0x5a, bytes);
            const Uint32 value = SDL_MapRGB(ours->format, 12, 34, 56);
            fill_rect(ours.get(), box, value);
            SDL_FillRect(sdl.get(), box, value);
            EXPECT_EQ(memcmp(ours->pixels, sdl->pixels, bytes), 0);
        }
    }
}

// Every byte value in every channel, so that no conversion can round one away.
surface_ptr make_loaded_picture(int w, int h, Uint32 format) {
    surface_ptr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, format), SDL_FreeSurface);
    auto *p = static_cast<uint8_t *>(s->pixels);
    for (int y = 0; y < h; ++y) {
        // x counts bytes here, not pixels, and the row padding is left alone.
        for (int x = 0; x < w * 3; ++x) {
            // Moving one byte along row y adds 7 + y, so the rows run at different rates and are
            // not shifted copies of each other. Byte 1 of row 1, for example, is 7 + 131 + 1 =
            // 139.
            p[y * s->pitch + x] = static_cast<uint8_t>((x * 7 + y * 131 + x * y) & 255);
        }
    }
    return s;
}

size_t frame_bytes(const SDL_Surface *f) {
    // The cast comes before the multiplication so that it is done in size_t. The count includes
    // row padding, as both the fill and the comparison cover whole rows.
    return static_cast<size_t>(f->pitch) * f->h;
}

// Two 80x60 frames one drawing is made into two ways: filled alike first, then compared byte
// for byte.
struct two_frames {
    surface_ptr a = make_surface(80, 60, SDL_PIXELFORMAT_ABGR8888);
    surface_ptr b = make_surface(80, 60, SDL_PIXELFORMAT_ABGR8888);

    // It can be const because the surfaces' pointers stay the same; only the pixels behind them
    // change. The non-zero fill lets a test see pixels that should have been left alone.
    void fill() const {
        memset(a->pixels, 0x5a, frame_bytes(a.get()));
        memset(b->pixels, 0x5a, frame_bytes(b.get()));
    }
    bool same() const {
        // One size serves both frames, since they are created with the same dimensions and format
        // and so share a pitch.
        return memcmp(a->pixels, b->pixels, frame_bytes(a.get())) == 0;
    }
};

TEST(ConvertForBlits, BlitsTheSameBytesAsTheLoadedPicture) {
    for (Uint32 loaded : {SDL_PIXELFORMAT_BGR24, SDL_PIXELFORMAT_RGB24}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(loaded));
        surface_ptr picture = make_loaded_picture(96, 90, loaded);
        const two_frames frames;
        // A duplicate goes in because the original picture is still needed for the comparison. The
        // result is the one surface freed here, so the duplicate must not be used after the call.
        surface_ptr converted(
            convert_for_blits(SDL_DuplicateSurface(picture.get()), frames.a->format),
            SDL_FreeSurface);
        ASSERT_TRUE(converted);
        EXPECT_EQ(converted->format->format, frames.a->format->format);
        // Whole, at an offset, and clipped at each edge, over a frame with other pixels.
        const SDL_Rect places[] = {
            {0, 0, 96, 90}, {5, 7, 96, 90}, {-10, -4, 96, 90}, {60, 50, 96, 90}, {20, 10, 30, 20}};
        for (const SDL_Rect &place : places) {
            SCOPED_TRACE(std::to_string(place.x) + "," + std::to_string(place.y));
            frames.fill();
            // SDL_BlitSurface writes the clipped rectangle back into its destination argument, so
            // each blit gets its own copy of the place.
            SDL_Rect at_a = place;
            SDL_Rect at_b = place;
            // Starting at (3, 2) makes the source offset count as well. For the 96 by 90 places
            // the part reaches past the picture, to column 99, and SDL clips it on the source side
            // too.
            const SDL_Rect part{3, 2, place.w, place.h};
            SDL_BlitSurface(picture.get(), &part, frames.a.get(), &at_a);
            SDL_BlitSurface(converted.get(), &part, frames.b.get(), &at_b);
            EXPECT_TRUE(frames.same());
        }
    }
}

TEST(ConvertForBlits, NothingToConvertKeepsThePicture) {
    surface_ptr frame = make_surface(4, 4, SDL_PIXELFORMAT_ABGR8888);
    SDL_Surface *same = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ABGR8888);
    // When the format already matches, the same pointer comes back, so there is still one surface
    // and it is freed once.
    EXPECT_EQ(convert_for_blits(same, frame->format), same);
    SDL_FreeSurface(same);
    EXPECT_EQ(convert_for_blits(nullptr, frame->format), nullptr);
}

// A loaded picture with white (the key) sprinkled over it.
surface_ptr make_keyed_picture(int w, int h, Uint32 format) {
    surface_ptr s = make_loaded_picture(w, h, format);
    const Uint32 white = SDL_MapRGB(s->format, 255, 255, 255);
    for (int y = 0; y < h; ++y) {
        // The key falls on every seventh column, and the start shifts from row to row: column 0 in
        // row 0, 5 in row 1, 3 in row 2. This puts key pixels at differing distances from the
        // edges.
        for (int x = (y * 5) % 7; x < w; x += 7) {
            // The depth is fixed at 24, so the format passed in must be a 24-bit one.
            setpixel(static_cast<uint8_t *>(s->pixels), x, y, white, 24, s->pitch);
        }
    }
    return s;
}

// Whole, at an offset, and clipped at each edge of an 80x60 frame.
constexpr SDL_Point sprite_places[] = {{0, 0}, {5, 7}, {-10, -4}, {60, 50}, {70, -20}, {-30, 40}};

TEST(ConvertForBlits, AKeyedPictureKeepsItsKeyAndDrawsTheSamePixels) {
    surface_ptr picture = make_keyed_picture(32, 40, SDL_PIXELFORMAT_BGR24);
    const Uint32 key = SDL_MapRGB(picture->format, 255, 255, 255);
    // The key has to be set before the picture is duplicated below, because the duplicate takes
    // its colour key from it.
    SDL_SetColorKey(picture.get(), SDL_TRUE, key);
    const two_frames frames;
    surface_ptr converted(convert_for_blits(SDL_DuplicateSurface(picture.get()), frames.a->format),
                          SDL_FreeSurface);
    ASSERT_TRUE(converted);
    Uint32 kept = 0;
    ASSERT_EQ(SDL_GetColorKey(converted.get(), &kept), 0);
    // The key must be translated along with the pixels: white is 0xFFFFFF in the 24-bit picture
    // but 0xFFFFFFFF in the opaque 32-bit format.
    EXPECT_EQ(kept, SDL_MapRGB(converted->format, 255, 255, 255));
    for (const SDL_Point &p : sprite_places) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        frames.fill();
        // SDL takes just the position from a destination rectangle, so the size can stay 0.
        SDL_Rect at_a{p.x, p.y, 0, 0};
        SDL_Rect at_b{p.x, p.y, 0, 0};
        SDL_BlitSurface(picture.get(), nullptr, frames.a.get(), &at_a);
        SDL_BlitSurface(converted.get(), nullptr, frames.b.get(), &at_b);
        EXPECT_TRUE(frames.same());
    }
}

// The kept copy draws exactly what the pixel-by-pixel mirror draws: from a loaded and from a
// converted picture, a region one column short (all rows, or all but the last), placed whole
// and clipped.
TEST(MirroredCopy, DrawsWhatTheReversedBlitDraws) {
    const two_frames frames;
    surface_ptr loaded = make_keyed_picture(32, 40, SDL_PIXELFORMAT_BGR24);
    surface_ptr converted(convert_for_blits(SDL_DuplicateSurface(loaded.get()), frames.a->format),
                          SDL_FreeSurface);
    for (SDL_Surface *picture : {loaded.get(), converted.get()}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(picture->format->format));
        // The key is a packed pixel value, so it has to be worked out anew for each picture's
        // format.
        const Uint32 key = SDL_MapRGB(picture->format, 255, 255, 255);
        // The copy is kept for a width of 31 out of 32, the same width the blits in the loop ask
        // for. A request for a different width does not use it.
        keep_mirrored_copy(picture, picture->w - 1);
        for (int rows : {picture->h, picture->h - 1}) {
            for (const SDL_Point &p : sprite_places) {
                SCOPED_TRACE(std::to_string(rows) + " rows at " + std::to_string(p.x) + "," +
                             std::to_string(p.y));
                frames.fill();
                const SDL_Rect from{0, 0, picture->w - 1, rows};
                const SDL_Rect to{p.x, p.y, picture->w - 1, rows};
                // This is the reference drawing, made pixel by pixel into frame a; blit_mirrored
                // then has to produce the same bytes in frame b, including the pixels both leave
                // alone.
                SDL_ReverseBlt(picture, &from, frames.a.get(), &to, key);
                blit_mirrored(picture, picture->w - 1, rows, frames.b.get(), p.x, p.y, key);
                EXPECT_TRUE(frames.same());
            }
        }
        // Another width has no copy and goes the slow way, to the same pixels.
        frames.fill();
        const SDL_Rect from{0, 0, picture->w, picture->h};
        const SDL_Rect to{3, 4, picture->w, picture->h};
        SDL_ReverseBlt(picture, &from, frames.a.get(), &to, key);
        blit_mirrored(picture, picture->w, picture->h, frames.b.get(), 3, 4, key);
        EXPECT_TRUE(frames.same());
    }
    // The copies are dropped while both pictures still exist, and later tests start without them.
    free_mirrored_copies();
}

// Fully opaque, the see-through drawing is the plain keyed drawing, plain or mirrored as the map
// view mirrors the hero, clipped at every edge; half opaque, each drawn pixel is the halfway
// colour and the key's pixels are left alone.
TEST(TranslucentBlit, OpaqueIsTheKeyedDrawingAndHalfIsHalfway) {
    const two_frames frames;
    surface_ptr loaded = make_keyed_picture(32, 40, SDL_PIXELFORMAT_BGR24);
    surface_ptr converted(convert_for_blits(SDL_DuplicateSurface(loaded.get()), frames.a->format),
                          SDL_FreeSurface);
    for (SDL_Surface *picture : {loaded.get(), converted.get()}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(picture->format->format));
        const Uint32 key = SDL_MapRGB(picture->format, 255, 255, 255);
        // SDL_BlitSurface takes the key from the surface itself, while the other two drawings are
        // handed it as an argument. Both need the same value for the frames to match.
        SDL_SetColorKey(picture, SDL_TRUE, key);
        for (const bool mirrored : {false, true}) {
            for (const SDL_Point &p : sprite_places) {
                SCOPED_TRACE(std::to_string(mirrored) + " at " + std::to_string(p.x) + "," +
                             std::to_string(p.y));
                frames.fill();
                if (mirrored) {
                    // The mirrored reference leaves out the last column and row, 31 by 39 of a 32
                    // by 40 picture. blit_translucent is told only that it should mirror, so it
                    // has to arrive at the same region itself.
                    blit_mirrored(picture, picture->w - 1, picture->h - 1, frames.a.get(), p.x, p.y,
                                  key);
                } else {
                    SDL_Rect at{p.x, p.y, picture->w, picture->h};
                    SDL_BlitSurface(picture, nullptr, frames.a.get(), &at);
                }
                blit_translucent(picture, mirrored, frames.b.get(), p.x, p.y, key, 255);
                EXPECT_TRUE(frames.same());
            }
        }
    }
    surface_ptr under = make_surface(4, 1, SDL_PIXELFORMAT_ABGR8888);
    surface_ptr over = make_24bit(4, 1);
    SDL_FillRect(under.get(), nullptr, SDL_MapRGB(under->format, 0, 100, 200));
    SDL_FillRect(over.get(), nullptr, SDL_MapRGB(over->format, 200, 0, 100));
    // Pixels 2 and 3 get the key colour, while 0 and 1 stay drawable.
    const SDL_Rect keyed{2, 0, 2, 1};
    SDL_FillRect(over.get(), &keyed, SDL_MapRGB(over->format, 255, 255, 255));
    // Each channel should end midway between the two colours: 0 and 200 give 100, 100 and 0 give
    // 50, 200 and 100 give 150.
    blit_translucent(over.get(), false, under.get(), 0, 0, SDL_MapRGB(over->format, 255, 255, 255),
                     128);
    const auto rgb_at = [&](int x) {
        Uint32 v;
        // The pixel is copied out with memcpy, which avoids reading the byte buffer through a
        // pointer of another type. The offset 4 * x is enough because the surface has a single
        // row.
        memcpy(&v, static_cast<Uint8 *>(under->pixels) + 4 * x, 4);
        SDL_Color c{};
        SDL_GetRGB(v, under->format, &c.r, &c.g, &c.b);
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    };
    EXPECT_EQ(rgb_at(0), "100,50,150");
    EXPECT_EQ(rgb_at(1), "100,50,150");
    EXPECT_EQ(rgb_at(2), "0,100,200") << "the key is not drawn";
}

TEST(PixelsChecksum, EveryPixelByteCountsAndPaddingDoesNot) {
    // 13 pixels of 3 bytes: the row ends past the last whole eight bytes, and rows are padded.
    surface_ptr s = make_24bit(13, 4);
    // The padding check below relies on this: without padding, byte 39 would be the first pixel
    // byte of row 1.
    ASSERT_GT(s->pitch, 39);
    auto *p = static_cast<uint8_t *>(s->pixels);
    const uint32_t before = pixels_checksum(s.get());
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < 39; ++x) {
            uint8_t &b = p[y * s->pitch + x];
            // Flipping the lowest bit is the smallest change a byte can have. The second flip
            // restores it, so each byte is tested against the same starting picture.
            b ^= 1;
            EXPECT_NE(pixels_checksum(s.get()), before) << x << "," << y;
            b ^= 1;
        }
    }
    p[39] ^= 0xff; // padding
    EXPECT_EQ(pixels_checksum(s.get()), before);
    p[39] ^= 0xff;
    // Two pixels swapped are another picture.
    p[0] = 1;
    const uint32_t one = pixels_checksum(s.get());
    // Bytes 0 and 8 hold the same place in neighbouring groups of eight, so a checksum that merely
    // added up such groups would not notice the swap.
    std::swap(p[0], p[8]);
    EXPECT_NE(pixels_checksum(s.get()), one);
}

TEST(Colide, FirstRectangleIsHalfOpenSecondIsClosed) {
    // The order of the two rectangles matters, because a ends at x + w - 1 while b still counts x
    // + w. With a at 10 and b at 15, both 5 wide, a stops at 14 and misses; with a at 20, b
    // reaches 20 and hits.
    struct colide_case {
        SDL_Rect a, b;
        int hit;
    };
    // The four edge cases expect 0 although the rectangles overlap: a first rectangle that touches
    // the border of the 640 by 480 area does not count as a hit.
    const colide_case cases[] = {
        {{10, 10, 5, 5}, {15, 10, 5, 5}, 0}, // a's last column is 14
        {{20, 10, 5, 5}, {15, 10, 5, 5}, 1}, // b reaches column 20
        {{10, 20, 5, 5}, {10, 15, 5, 5}, 1}, // b reaches row 20
        {{10, 10, 5, 5}, {10, 15, 5, 5}, 0},
        {{0, 10, 5, 5}, {0, 10, 5, 5}, 0},      // a touches the left edge
        {{10, 0, 5, 5}, {10, 0, 5, 5}, 0},      // a touches the top edge
        {{630, 10, 10, 5}, {630, 10, 5, 5}, 0}, // a reaches x 640
        {{10, 470, 5, 10}, {10, 470, 5, 5}, 0}, // a reaches y 480
        {{100, 100, 30, 60}, {110, 120, 30, 60}, 1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SDL_Colide(c.a, c.b), c.hit) << c.a.x << "," << c.a.y << " " << c.a.w << "x"
                                               << c.a.h << " vs " << c.b.x << "," << c.b.y;
    }
}

} // namespace
