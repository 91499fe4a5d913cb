// Text drawing: null handling, wrapping at the right edge, line breaks.
#include <gtest/gtest.h>

#include <memory>

#include "support/font.h"

namespace {

constexpr const char *dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct FontTest : ::testing::Test {
    SDL_Surface *frame = nullptr;
    SDL_Font *font = nullptr;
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
    SDL_Font empty{nullptr, 12};
    EXPECT_EQ(SDL_PrintText(frame, &empty, 0, 0, white(), "x"), 1);
    EXPECT_EQ(lit_rows(), 0);
    SDL_FreeFont(nullptr);
}

TEST_F(FontTest, OpeningFailsCleanly) {
    EXPECT_EQ(SDL_InitFont(nullptr, 12), nullptr);
    EXPECT_EQ(SDL_InitFont(dejavu, 0), nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(SDL_InitFont("no/such/font.ttf", 12), nullptr);
    EXPECT_NE(
        testing::internal::GetCapturedStderr().find("TTF_OpenFont failed for no/such/font.ttf"),
        std::string::npos);
}

TEST_F(FontTest, TextBeyondTheRightEdgeIsInvisibleButDrawn) {
    EXPECT_EQ(SDL_PrintText(frame, font, 640, 10, white(), "Score"), 0);
    EXPECT_EQ(lit_rows(), 0);
}

TEST_F(FontTest, WrapsAtTheRightEdgeAndAtNewlines) {
    ASSERT_EQ(SDL_PrintText(frame, font, 10, 10, white(), "Lives"), 0);
    const int one_line = lit_rows();
    ASSERT_GT(one_line, 0);

    SDL_FillRect(frame, nullptr, 0);
    ASSERT_EQ(SDL_PrintText(frame, font, 10, 10, white(), "Lives\nLives"), 0);
    EXPECT_GE(lit_rows(), 2 * one_line);

    // At x 600 only 40 pixels are left: a long line breaks into several.
    SDL_FillRect(frame, nullptr, 0);
    ASSERT_EQ(SDL_PrintText(frame, font, 600, 10, white(), "Now Entering Level"), 0);
    EXPECT_GE(lit_rows(), 2 * one_line);
}

} // namespace
