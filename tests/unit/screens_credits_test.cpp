// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The credits blend against a pixel-at-a-time reference, its channel arithmetic, the cycle of the
// blend factor, and the screen's frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/game.h"
#include "credits_reference.h"
#include "level/level.h"
#include "screens/interface.h"
#include "support/pixelbuffer.h"

namespace {

using surface_ptr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

surface_ptr make_surface(int w, int h, int depth, Uint32 format) {
    return surface_ptr(SDL_CreateRGBSurfaceWithFormat(0, w, h, depth, format), SDL_FreeSurface);
}

// Deterministic busy picture: every channel value turns up, in no simple pattern.
void fill_pattern(SDL_Surface *s, unsigned seed) {
    unsigned v = seed * 2654435761u + 12345u;
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            v = v * 1103515245u + 12345u;
            const Uint32 p =
                SDL_MapRGB(s->format, (v >> 8) & 255, (v >> 16) & 255, (v >> 24) & 255);
            setpixel(static_cast<uint8_t *>(s->pixels), x, y, p, s->format->BitsPerPixel,
                     static_cast<uint16_t>(s->pitch));
        }
    }
}

void fill_uniform(SDL_Surface *s, Uint8 r, Uint8 g, Uint8 b) {
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, r, g, b));
}

Uint32 pixel_at(SDL_Surface *s, int x, int y) {
    Uint32 v;
    memcpy(&v, static_cast<uint8_t *>(s->pixels) + y * s->pitch + 4 * x, 4);
    return v;
}

// How many pixels differ, and the first that does.
struct difference {
    int count = 0;
    int x = -1;
    int y = -1;
};

difference compare(SDL_Surface *a, SDL_Surface *b) {
    difference d;
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            if (pixel_at(a, x, y) != pixel_at(b, x, y)) {
                if (d.count++ == 0) {
                    d.x = x;
                    d.y = y;
                }
            }
        }
    }
    return d;
}

enum class picture_kind { bgr24, rgb24, argb32, abgr32, rgb565, index8, missing };

surface_ptr make_picture(picture_kind kind, int w, int h, unsigned seed) {
    surface_ptr s(nullptr, SDL_FreeSurface);
    switch (kind) {
    case picture_kind::bgr24:
        s = make_surface(w, h, 24, SDL_PIXELFORMAT_BGR24);
        break;
    case picture_kind::rgb24:
        s = make_surface(w, h, 24, SDL_PIXELFORMAT_RGB24);
        break;
    case picture_kind::argb32:
        s = make_surface(w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        break;
    case picture_kind::abgr32:
        s = make_surface(w, h, 32, SDL_PIXELFORMAT_ABGR8888);
        break;
    case picture_kind::rgb565:
        s = make_surface(w, h, 16, SDL_PIXELFORMAT_RGB565);
        break;
    case picture_kind::index8: {
        s = make_surface(w, h, 8, SDL_PIXELFORMAT_INDEX8);
        SDL_Color colours[256];
        for (int i = 0; i < 256; ++i) {
            colours[i] = {static_cast<Uint8>(i), static_cast<Uint8>(255 - i),
                          static_cast<Uint8>(i * 7), 255};
        }
        SDL_SetPaletteColors(s->format->palette, colours, 0, 256);
        break;
    }
    case picture_kind::missing:
        return s;
    }
    fill_pattern(s.get(), seed);
    return s;
}

struct blend_case {
    const char *name;
    int dst_w, dst_h;
    picture_kind logo_kind;
    int logo_w, logo_h;
    picture_kind bg_kind;
    int bg_w, bg_h;
};

// The game's own case (pictures of the frame's size, converted at load to the frame's format),
// pictures as loaded (24-bit) and pictures that are smaller, of
// other depths or missing; the small frames exercise the plain rand() path as well.
const blend_case blend_cases[] = {
    {"full_frame_frame_format", 640, 480, picture_kind::abgr32, 640, 480, picture_kind::abgr32, 640,
     480},
    {"frame_format_beside_24bit", 64, 48, picture_kind::abgr32, 64, 48, picture_kind::bgr24, 64,
     48},
    {"narrow_frame_format", 64, 48, picture_kind::abgr32, 40, 48, picture_kind::abgr32, 64, 30},
    {"full_frame_24bit", 640, 480, picture_kind::bgr24, 640, 480, picture_kind::bgr24, 640, 480},
    {"small_logo_32bit", 640, 480, picture_kind::argb32, 200, 90, picture_kind::rgb24, 640, 480},
    {"narrow_bg_565", 64, 48, picture_kind::bgr24, 64, 48, picture_kind::rgb565, 20, 60},
    {"palette_logo", 33, 17, picture_kind::index8, 40, 10, picture_kind::bgr24, 33, 17},
    {"missing_logo", 50, 40, picture_kind::missing, 0, 0, picture_kind::bgr24, 50, 40},
    {"tiny_frame", 5, 4, picture_kind::bgr24, 3, 3, picture_kind::argb32, 5, 4},
};

const float blend_alphas[] = {0.0f, 0.1f, 2.0f, 1.5707964f, 3.1415927f, 4.7123890f, 7.9999f, -0.5f};

struct BlendMatchesReference : ::testing::TestWithParam<blend_case> {};

TEST_P(BlendMatchesReference, SamePixelsAndSameRandSequence) {
    const blend_case &c = GetParam();
    surface_ptr lg = make_picture(c.logo_kind, c.logo_w, c.logo_h, 1);
    surface_ptr bgp = make_picture(c.bg_kind, c.bg_w, c.bg_h, 2);
    surface_ptr fast = make_surface(c.dst_w, c.dst_h, 32, SDL_PIXELFORMAT_ABGR8888);
    surface_ptr slow = make_surface(c.dst_w, c.dst_h, 32, SDL_PIXELFORMAT_ABGR8888);
    for (float a : blend_alphas) {
        SCOPED_TRACE(a);
        const unsigned seed = static_cast<unsigned>(77 + static_cast<int>(a * 10));
        srand(seed);
        reference_credits_blend(slow.get(), lg.get(), bgp.get(), a);
        const int next_slow = rand();
        srand(seed);
        credits_blend(fast.get(), lg.get(), bgp.get(), a);
        const int next_fast = rand();
        const difference d = compare(fast.get(), slow.get());
        EXPECT_EQ(d.count, 0) << "first at " << d.x << "," << d.y;
        EXPECT_EQ(next_fast, next_slow) << "rand() must carry on as after one draw per pixel";
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, BlendMatchesReference, ::testing::ValuesIn(blend_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// Two frames in a row and an srand in between: the state written back is rand()'s own.
TEST(CreditsBlend, ConsecutiveFramesFollowRandAcrossReseeds) {
    surface_ptr lg = make_picture(picture_kind::bgr24, 640, 480, 3);
    surface_ptr bgp = make_picture(picture_kind::bgr24, 640, 480, 4);
    surface_ptr fast = make_surface(640, 480, 32, SDL_PIXELFORMAT_ABGR8888);
    surface_ptr slow = make_surface(640, 480, 32, SDL_PIXELFORMAT_ABGR8888);
    std::vector<int> expected;
    srand(5);
    for (int frame = 0; frame < 2; ++frame) {
        reference_credits_blend(slow.get(), lg.get(), bgp.get(), 0.0f);
        expected.push_back(rand());
    }
    srand(5);
    for (int frame = 0; frame < 2; ++frame) {
        credits_blend(fast.get(), lg.get(), bgp.get(), 0.0f);
        EXPECT_EQ(rand(), expected[frame]) << frame;
    }
    EXPECT_EQ(compare(fast.get(), slow.get()).count, 0);
}

// The channel arithmetic on uniform pictures, worked out by hand.
TEST(CreditsBlend, ChannelValuesAtTheDocumentedFactors) {
    surface_ptr lg = make_surface(4, 3, 24, SDL_PIXELFORMAT_BGR24);
    surface_ptr bgp = make_surface(4, 3, 24, SDL_PIXELFORMAT_BGR24);
    surface_ptr out = make_surface(4, 3, 32, SDL_PIXELFORMAT_ABGR8888);
    fill_uniform(lg.get(), 200, 200, 200);
    fill_uniform(bgp.get(), 100, 100, 100);
    const struct {
        float a;
        Uint8 channel;
    } cases[] = {{0.1f, 110}, {2.0f, 44}};
    for (const auto &c : cases) {
        credits_blend(out.get(), lg.get(), bgp.get(), c.a);
        const Uint32 want = SDL_MapRGB(out->format, c.channel, c.channel, c.channel);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                EXPECT_EQ(pixel_at(out.get(), x, y), want) << c.a << " at " << x << "," << y;
            }
        }
    }
}

// At a = 0 the background comes through exactly; an odd draw then subtracts L_blue / (L_red + 1)
// from the whole pixel value, here borrowing from green.
TEST(CreditsBlend, FirstFrameSubtractsAcrossChannelsOnOddDraws) {
    surface_ptr lg = make_surface(4, 3, 24, SDL_PIXELFORMAT_BGR24);
    surface_ptr bgp = make_surface(4, 3, 24, SDL_PIXELFORMAT_BGR24);
    surface_ptr out = make_surface(4, 3, 32, SDL_PIXELFORMAT_ABGR8888);
    fill_uniform(lg.get(), 0, 7, 200);
    fill_uniform(bgp.get(), 100, 100, 100);
    srand(9);
    std::vector<int> odd;
    for (int i = 0; i < 12; ++i) {
        odd.push_back(rand() & 1);
    }
    srand(9);
    credits_blend(out.get(), lg.get(), bgp.get(), 0.0f);
    const Uint32 plain = SDL_MapRGB(out->format, 100, 100, 100);
    int odd_seen = 0;
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 3; ++y) {
            const bool is_odd = odd[x * 3 + y] != 0;
            odd_seen += is_odd;
            EXPECT_EQ(pixel_at(out.get(), x, y), is_odd ? plain - 200 : plain) << x << "," << y;
        }
    }
    ASSERT_GT(odd_seen, 0) << "the seed must give both kinds of draw";
    ASSERT_LT(odd_seen, 12);
    // Red 100 - 200 borrows: red 156, green 99.
    EXPECT_EQ(plain - 200, SDL_MapRGB(out->format, 156, 99, 100));
}

TEST(CreditsBlend, FactorCyclesEvery81Frames) {
    float a = 0.0f;
    for (int frame = 1; frame <= 80; ++frame) {
        const float next = credits_next_alpha(a);
        ASSERT_GT(next, a) << frame;
        a = next;
    }
    EXPECT_GT(a, 7.9f);
    EXPECT_LE(a, 8.0f);
    EXPECT_EQ(credits_next_alpha(a), 0.0f);
    EXPECT_EQ(credits_next_alpha(7.95f), 0.0f);
    EXPECT_FLOAT_EQ(credits_next_alpha(7.85f), 7.95f);
}

// The screen itself, on fixture pictures and without fonts.
struct CreditsScreen : ::testing::Test {
    lock_hold hold{game_lock};
    surface_ptr frame = make_surface(640, 480, 32, SDL_PIXELFORMAT_ABGR8888);
    surface_ptr lg = make_picture(picture_kind::bgr24, 640, 480, 5);
    surface_ptr bgp = make_picture(picture_kind::bgr24, 640, 480, 6);
    surface_ptr jump_pic = make_picture(picture_kind::bgr24, 32, 64, 7);
    surface_ptr enemy = make_picture(picture_kind::bgr24, 32, 64, 8);

    void SetUp() override {
        front = frame.get();
        logo = lg.get();
        bg = bgp.get();
        hgfx[4] = jump_pic.get();
        evil_gfx[0].gfx[0] = enemy.get();
        cur_scr = scr_credits;
    }
    void TearDown() override {
        front = nullptr;
        logo = nullptr;
        bg = nullptr;
        hgfx[4] = nullptr;
        evil_gfx[0].gfx[0] = nullptr;
        cur_scr = scr_intro;
    }
};

TEST_F(CreditsScreen, KeepsTheFactorAcrossVisits) {
    const float start = credits_alpha();
    render_credits();
    const float second = credits_next_alpha(start);
    EXPECT_EQ(credits_alpha(), second);
    // Away to the menu and back: the animation goes on where it stopped.
    cur_scr = scr_menu;
    cur_scr = scr_credits;
    render_credits();
    EXPECT_EQ(credits_alpha(), credits_next_alpha(second));
    for (int i = 0; i < 81; ++i) {
        render_credits();
    }
    EXPECT_EQ(credits_alpha(), credits_next_alpha(second)) << "81 frames make one cycle";
}

TEST_F(CreditsScreen, DrawsPanelPictureAndMirroredEnemyOverTheBlend) {
    render_credits();
    EXPECT_EQ(pixel_at(front, 101, 398), 0u) << "panel, filled with pixel value 0";
    uint8_t rgb[3];
    reference_rgb(jump_pic.get(), 5, 9, rgb);
    EXPECT_EQ(pixel_at(front, 125 + 5, 315 + 9), SDL_MapRGB(front->format, rgb[0], rgb[1], rgb[2]));
    // Source column c lands at 520 - 32 + (31 - c).
    reference_rgb(enemy.get(), 31, 10, rgb);
    EXPECT_EQ(pixel_at(front, 488, 325), SDL_MapRGB(front->format, rgb[0], rgb[1], rgb[2]));
    reference_rgb(enemy.get(), 1, 10, rgb);
    EXPECT_EQ(pixel_at(front, 518, 325), SDL_MapRGB(front->format, rgb[0], rgb[1], rgb[2]));
}

TEST_F(CreditsScreen, MissingPicturesLeaveTheRestDrawn) {
    logo = nullptr;
    bg = nullptr;
    hgfx[4] = nullptr;
    evil_gfx[0].gfx[0] = nullptr;
    render_credits();
    // Both pictures read as black: the blend is black apart from the offsets, which need logo
    // colour; the panel is drawn as usual.
    EXPECT_EQ(pixel_at(front, 10, 10), SDL_MapRGB(front->format, 0, 0, 0));
    EXPECT_EQ(cur_scr, scr_credits);
}

} // namespace
