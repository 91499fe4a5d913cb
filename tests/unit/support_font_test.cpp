// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Text drawing: null handling, wrapping at the right edge, line breaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "support/font.h"

namespace {

// Draws text with SDL_PrintText onto a 640 x 480 surface in memory and judges the outcome by
// return code, by the number of lit pixel rows, or byte by byte against a direct SDL_ttf
// rendering. A fixture makes the frame and opens the font for each test. Rendered texts are kept
// between calls and counted over all fonts together, so the last test measures the count against
// its own starting value. The wrap width is whatever lies between the text's x and the frame's
// right edge.
constexpr const char *dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct FontTest : ::testing::Test {
    SDL_Surface *frame = nullptr;
    SDL_Font *font = nullptr;
    // The frame is made before the font is checked, because a failed assertion here skips the test
    // body but still runs TearDown, which frees both.
    void SetUp() override {
        frame = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ABGR8888);
        font = SDL_InitFont(dejavu, 12);
        ASSERT_NE(font, nullptr);
        SDL_FillRect(frame, nullptr, 0);
    }
    void TearDown() override {
        SDL_FreeFont(font);
        SDL_FreeSurface(frame);
    }
    // Rows of the frame holding any lit pixel.
    int lit_rows() const {
        int rows = 0;
        for (int y = 0; y < frame->h; ++y) {
            const auto *row = reinterpret_cast<const Uint32 *>(
                static_cast<const Uint8 *>(frame->pixels) + y * frame->pitch);
            for (int x = 0; x < frame->w; ++x) {
                // The mask drops the alpha byte, which is the top one in ABGR8888, so opaque black
                // counts as unlit.
                if ((row[x] & 0x00FFFFFFu) != 0) {
                    ++rows;
                    break;
                }
            }
        }
        return rows;
    }
    Uint32 white() const {
        return SDL_MapRGB(frame->format, 255, 255, 255);
    }
};

TEST_F(FontTest, MissingPiecesDrawNothing) {
    EXPECT_EQ(SDL_PrintText(nullptr, font, 0, 0, white(), "x"), 1);
    EXPECT_EQ(SDL_PrintText(frame, nullptr, 0, 0, white(), "x"), 1);
    EXPECT_EQ(SDL_PrintText(frame, font, 0, 0, white(), nullptr), 1);
    SDL_Font empty{nullptr, 12, nullptr};
    EXPECT_EQ(SDL_PrintText(frame, &empty, 0, 0, white(), "x"), 1);
    EXPECT_EQ(lit_rows(), 0);
    SDL_FreeFont(nullptr);
}

TEST_F(FontTest, OpeningFailsCleanly) {
    EXPECT_EQ(SDL_InitFont(nullptr, 12), nullptr);
    EXPECT_EQ(SDL_InitFont(dejavu, 0), nullptr);
    // The failure message goes to stderr, so it is captured to check that it names the path that
    // could not be opened.
    testing::internal::CaptureStderr();
    EXPECT_EQ(SDL_InitFont("no/such/font.ttf", 12), nullptr);
    EXPECT_NE(
        testing::internal::GetCapturedStderr().find("TTF_OpenFont failed for no/such/font.ttf"),
        std::string::npos);
}

// No pixels are left at x 640, yet the call must report 0, the result of a drawn text, and not the
// 1 of a missing piece.
TEST_F(FontTest, TextBeyondTheRightEdgeIsInvisibleButDrawn) {
    EXPECT_EQ(SDL_PrintText(frame, font, 640, 10, white(), "Score"), 0);
    EXPECT_EQ(lit_rows(), 0);
}

TEST_F(FontTest, WrapsAtTheRightEdgeAndAtNewlines) {
    ASSERT_EQ(SDL_PrintText(frame, font, 10, 10, white(), "Lives"), 0);
    // The height of one line is measured instead of written down, so the later checks do not
    // depend on the font's metrics.
    const int one_line = lit_rows();
    ASSERT_GT(one_line, 0);

    // Without clearing, rows lit by the previous text would be counted again.
    SDL_FillRect(frame, nullptr, 0);
    ASSERT_EQ(SDL_PrintText(frame, font, 10, 10, white(), "Lives\nLives"), 0);
    EXPECT_GE(lit_rows(), 2 * one_line);

    // At x 600 only 40 pixels are left: a long line breaks into several.
    SDL_FillRect(frame, nullptr, 0);
    ASSERT_EQ(SDL_PrintText(frame, font, 600, 10, white(), "Now Entering Level"), 0);
    EXPECT_GE(lit_rows(), 2 * one_line);
}

// A kept text, recoloured, is the same surface a fresh rendering in that colour would be, and
// draws the same pixels, over and over in changing colours, wrapped or not.
TEST_F(FontTest, KeptTextsDrawWhatAFreshRenderingDraws) {
    SDL_Surface *fresh = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ABGR8888);
    const char *texts[] = {"Score: 120 Lives: 10", "=)>", "A long line that wraps at the edge"};
    // The second colour comes back at the end, after black and another one, so a kept text must
    // also recolour correctly out of black and back to an earlier colour.
    const SDL_Color colours[] = {{255, 255, 255, 255},
                                 {3, 200, 255, 255},
                                 {0, 0, 0, 255},
                                 {254, 1, 255, 255},
                                 {3, 200, 255, 255}};
    const int xs[] = {25, 600};
    for (const char *text : texts) {
        for (int x : xs) {
            for (const SDL_Color &c : colours) {
                SCOPED_TRACE(std::string(text) + " at " + std::to_string(x) + " in " +
                             std::to_string(c.r) + "," + std::to_string(c.g));
                // A background that is not black lets black text and the blended glyph edges show
                // up in the comparison.
                SDL_FillRect(frame, nullptr, 0x11223344u);
                SDL_FillRect(fresh, nullptr, 0x11223344u);
                const Uint32 colour = SDL_MapRGB(frame->format, c.r, c.g, c.b);
                ASSERT_EQ(SDL_PrintText(frame, font, x, 30, colour, text), 0);
                // The same width the drawing should wrap at: 615 pixels for x 25, and 40 for x
                // 600.
                const Uint32 wrap = static_cast<Uint32>(fresh->w - x);
                SDL_Surface *r = TTF_RenderUTF8_Blended_Wrapped(font->ttf, text, c, wrap);
                ASSERT_NE(r, nullptr);
                SDL_Rect at{x, 30, r->w, r->h};
                SDL_BlitSurface(r, nullptr, fresh, &at);
                EXPECT_EQ(memcmp(frame->pixels, fresh->pixels,
                                 static_cast<size_t>(frame->pitch) * frame->h),
                          0);
                // The recolouring alone, on a surface rendered in another colour.
                SDL_Surface *other =
                    TTF_RenderUTF8_Blended_Wrapped(font->ttf, text, {9, 99, 199, 255}, wrap);
                recolour_text(other, c);
                for (int y = 0; y < r->h; ++y) { // the rows' padding aside
                    const size_t at_row = static_cast<size_t>(y) * r->pitch;
                    ASSERT_EQ(memcmp(static_cast<Uint8 *>(other->pixels) + at_row,
                                     static_cast<Uint8 *>(r->pixels) + at_row,
                                     static_cast<size_t>(r->w) * 4),
                              0)
                        << "row " << y;
                }
                SDL_FreeSurface(other);
                SDL_FreeSurface(r);
            }
        }
    }
    SDL_FreeSurface(fresh);
}

// A text drawn through its text_draw is the text SDL_PrintText draws: over one value (looked
// up by alpha), over pixels of more than one (blended), clipped, partly off the frame, in a
// colour again and in another, over values with and without alpha, a short text (blended: a
// table is not worth it) and a long one; and over a fill the caller vouches for.
TEST_F(FontTest, ATextDrawIsWhatSDLPrintTextDraws) {
    SDL_Surface *plain = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ABGR8888);
    struct text_case {
        const char *what;
        int x, y;
        Uint32 under;  // the frame's fill
        bool speckled; // a few pixels of another value under the text
        SDL_Rect clip; // w == 0: none
        const char *text = "Score: 120 Lives: 10 and a few more words to be drawn";
    };
    const text_case cases[] = {
        {"over black, as in a box", 100, 100, 0x00000000u, false, {0, 0, 0, 0}},
        {"over an opaque grey", 100, 100, 0xff808080u, false, {0, 0, 0, 0}},
        {"over a translucent value", 100, 100, 0x40102030u, false, {0, 0, 0, 0}},
        {"over more than one value", 100, 100, 0x00000000u, true, {0, 0, 0, 0}},
        {"clipped", 100, 100, 0x00000000u, false, {110, 104, 20, 5}},
        {"clipped where nothing lands", 100, 100, 0x00000000u, false, {0, 0, 10, 10}},
        {"partly off the right edge", 600, 100, 0x00000000u, false, {0, 0, 0, 0}},
        {"partly off the top and left", -7, -5, 0x00000000u, false, {0, 0, 0, 0}},
        {"partly off the bottom", 300, 470, 0xff000000u, false, {0, 0, 0, 0}},
        {"short", 100, 100, 0x00000000u, false, {0, 0, 0, 0}, "=)>"},
    };
    const SDL_Color colours[] = {{255, 255, 255, 255},
                                 {3, 200, 255, 255},
                                 {3, 200, 255, 255},
                                 {0, 0, 0, 255},
                                 {254, 1, 17, 255}};
    for (const text_case &c : cases) {
        for (const SDL_Color &colour : colours) {
            SCOPED_TRACE(std::string(c.what) + " in " + std::to_string(colour.r) + "," +
                         std::to_string(colour.g));
            for (SDL_Surface *s : {frame, plain}) {
                SDL_FillRect(s, nullptr, c.under);
                if (c.speckled) {
                    SDL_Rect dot{c.x + 3, c.y + 4, 1, 1};
                    SDL_FillRect(s, &dot, 0xff00ff00u);
                }
                SDL_SetClipRect(s, c.clip.w > 0 ? &c.clip : nullptr);
            }
            const Uint32 value = SDL_MapRGB(frame->format, colour.r, colour.g, colour.b);
            text_draw t{};
            set_text_draw(t, frame, font, c.x, c.y, value, c.text);
            // Over a fill, also told so: the pixels under it are not read.
            if (!c.speckled && &colour - colours >= 3) {
                print_text_over_fill(frame, t, c.under);
            } else {
                print_text_draw(frame, t);
            }
            SDL_PrintText(plain, font, c.x, c.y, value, c.text);
            SDL_SetClipRect(frame, nullptr);
            SDL_SetClipRect(plain, nullptr);
            EXPECT_EQ(
                memcmp(frame->pixels, plain->pixels, static_cast<size_t>(frame->pitch) * frame->h),
                0);
        }
    }
    SDL_FreeSurface(plain);
}

// A font keeps the texts it drew, once each, at most kept_texts_max of them; another font keeps
// its own. (A font's texts are freed with it: the AddressSanitizer tree's leak check sees any
// left.)
TEST_F(FontTest, KeptTextsAreBoundedAndEachFontKeepsItsOwn) {
    ASSERT_NE(font->kept, nullptr);
    const size_t before = font->kept->size();
    SDL_PrintText(frame, font, 0, 0, white(), "kept");
    EXPECT_EQ(font->kept->size(), before + 1);
    const SDL_Surface *shape = font->kept->back().shape;
    SDL_PrintText(frame, font, 0, 20, white(), "kept");
    EXPECT_EQ(font->kept->size(), before + 1) << "drawn again from the kept one";
    EXPECT_EQ(font->kept->back().shape, shape);
    size_t most = 0;
    for (int score = 0; score < 500; ++score) {
        SDL_PrintText(frame, font, 350, 25, white(), ("Score: " + std::to_string(score)).c_str());
        most = std::max(most, font->kept->size());
    }
    EXPECT_EQ(most, kept_texts_max);
    bool newest_kept = false;
    bool first_kept = false;
    for (const kept_text &k : *font->kept) {
        newest_kept = newest_kept || k.text == "Score: 499";
        first_kept = first_kept || k.text == "kept";
    }
    EXPECT_TRUE(newest_kept);
    EXPECT_FALSE(first_kept) << "the least recently drawn go first";
    SDL_Font *other = SDL_InitFont(dejavu, 16);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other->kept, nullptr);
    SDL_PrintText(frame, other, 0, 0, white(), "other");
    SDL_PrintText(frame, other, 0, 0, white(), "kept");
    EXPECT_EQ(other->kept->size(), 2u);
    EXPECT_EQ(font->kept->size(), kept_texts_max) << "each font keeps its own";
    SDL_FreeFont(other);
}

} // namespace
