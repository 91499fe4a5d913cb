// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The credits blend against a pixel-at-a-time reference, its channel arithmetic, the cycle of the
// blend factor, and the screen's frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game.h"
#include "credits_reference.h"
#include "frame_probe.h"
#include "game_flow.h"
#include "level/level.h"
#include "screens/interface.h"
#include "support/font.h"
#include "support/pixelbuffer.h"
#include "support/settings.h"

namespace {

using surface_ptr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The caller owns the result, and SDL_FreeSurface runs when the pointer goes out of scope. If SDL
// cannot create the surface the pointer is null, and no free is attempted.
surface_ptr make_surface(int w, int h, int depth, Uint32 format) {
    return surface_ptr(SDL_CreateRGBSurfaceWithFormat(0, w, h, depth, format), SDL_FreeSurface);
}

// Deterministic busy picture: every channel value turns up, in no simple pattern.
void fill_pattern(SDL_Surface *s, unsigned seed) {
    // Unsigned arithmetic wraps by definition, so a seed gives the same picture on every platform.
    // The channels skip the lowest eight bits because the low bits of such a generator repeat
    // after very few steps.
    unsigned v = seed * 2654435761u + 12345u;
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            v = v * 1103515245u + 12345u;
            const Uint32 p =
                SDL_MapRGB(s->format, (v >> 8) & 255, (v >> 16) & 255, (v >> 24) & 255);
            // The depth is passed along, so one loop fills 8, 16, 24 and 32-bit surfaces;
            // SDL_MapRGB has already reduced the colour to what the format can hold, a palette
            // index included.
            setpixel(static_cast<uint8_t *>(s->pixels), x, y, p, s->format->BitsPerPixel,
                     static_cast<uint16_t>(s->pitch));
        }
    }
}

// The same with each channel one of four values: a picture of at most 64 colours, as drawn
// pictures are, whose pairs with another such picture are few.
void fill_few_colours(SDL_Surface *s, unsigned seed) {
    unsigned v = seed * 2654435761u + 12345u;
    const auto level = [](unsigned bits) { return static_cast<Uint8>(37 + 70 * (bits & 3)); };
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            v = v * 1103515245u + 12345u;
            const Uint32 p = SDL_MapRGB(s->format, level(v >> 8), level(v >> 16), level(v >> 24));
            setpixel(static_cast<uint8_t *>(s->pixels), x, y, p, s->format->BitsPerPixel,
                     static_cast<uint16_t>(s->pitch));
        }
    }
}

// A tile of tile_w x tile_h pixels of few colours repeated over the picture, as the game's are:
// few pairs of pixels with another such picture, and few runs of them.
void fill_tiled(SDL_Surface *s, unsigned seed, int tile_w, int tile_h) {
    const auto level = [](unsigned bits) { return static_cast<Uint8>(37 + 70 * (bits & 3)); };
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            const unsigned v =
                (seed * 2654435761u) ^ ((x % tile_w) * 40503u + (y % tile_h) * 9973u);
            const unsigned m = v * 1103515245u + 12345u;
            const Uint32 p = SDL_MapRGB(s->format, level(m >> 8), level(m >> 16), level(m >> 24));
            setpixel(static_cast<uint8_t *>(s->pixels), x, y, p, s->format->BitsPerPixel,
                     static_cast<uint16_t>(s->pitch));
        }
    }
}

void fill_uniform(SDL_Surface *s, Uint8 r, Uint8 g, Uint8 b) {
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, r, g, b));
}

// Works on 32-bit surfaces only, as the step of four bytes per pixel shows. Rows are found by
// pitch: at a pitch of 2560, pixel (2, 1) starts at byte 2568. Copying the bytes avoids reading
// them through a pointer of another type.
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

// Both surfaces must be 32-bit, and b at least as large as a, since the loops follow a's size. The
// scan goes row by row, so the position kept is the topmost difference.
difference compare(SDL_Surface *a, SDL_Surface *b) {
    difference d;
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            if (pixel_at(a, x, y) != pixel_at(b, x, y)) {
                // The old count is tested, so the position is stored once and later differences
                // only raise the count.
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

enum class fill_kind { busy, few, tiled };

surface_ptr make_picture(picture_kind kind, int w, int h, unsigned seed,
                         fill_kind fill = fill_kind::busy) {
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
    if (fill == fill_kind::few) {
        fill_few_colours(s.get(), seed);
    } else if (fill == fill_kind::tiled) {
        fill_tiled(s.get(), seed, 24 + static_cast<int>(seed % 3) * 8, 20);
    } else {
        fill_pattern(s.get(), seed);
    }
    return s;
}

struct blend_case {
    const char *name;
    int dst_w, dst_h;
    picture_kind logo_kind;
    int logo_w, logo_h;
    picture_kind bg_kind;
    int bg_w, bg_h;
    // Pictures of few colours, whose pairs of pixels are few but whose runs of four pairs are
    // not, or tiled, as the game's: few pairs and few runs to blend.
    fill_kind fill = fill_kind::busy;
};

// The game's own case (pictures of the frame's size, converted at load to the frame's format),
// pictures as loaded (24-bit) and pictures that are smaller, of
// other depths or missing; the small frames exercise the plain rand() path as well. Busy
// pictures of the frame's size hold too many pairs of pixels to blend pair by pair; pictures
// of few colours, small ones and the game's own do not.
const blend_case blend_cases[] = {
    {"full_frame_few_colours", 640, 480, picture_kind::abgr32, 640, 480, picture_kind::abgr32, 640,
     480, fill_kind::few},
    {"full_frame_tiled", 640, 480, picture_kind::abgr32, 640, 480, picture_kind::abgr32, 640, 480,
     fill_kind::tiled},
    {"full_frame_24bit_tiled", 640, 480, picture_kind::bgr24, 640, 480, picture_kind::bgr24, 640,
     480, fill_kind::tiled},
    {"odd_width_tiled", 637, 101, picture_kind::abgr32, 637, 101, picture_kind::bgr24, 600, 101,
     fill_kind::tiled},
    {"small_logo_tiled", 640, 480, picture_kind::bgr24, 200, 90, picture_kind::argb32, 640, 400,
     fill_kind::tiled},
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

// The list holds the start of the cycle, values within it, one close to its top, and a negative
// factor that the cycle itself does not produce.
const float blend_alphas[] = {0.0f, 0.1f, 2.0f, 1.5707964f, 3.1415927f, 4.7123890f, 7.9999f, -0.5f};

struct BlendMatchesReference : ::testing::TestWithParam<blend_case> {};

TEST_P(BlendMatchesReference, SamePixelsAndSameRandSequence) {
    const blend_case &c = GetParam();
    forget_credits_pictures(); // those of the case before may have left their addresses
    surface_ptr lg = make_picture(c.logo_kind, c.logo_w, c.logo_h, 1, c.fill);
    surface_ptr bgp = make_picture(c.bg_kind, c.bg_w, c.bg_h, 2, c.fill);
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

// Around a hole, as under the credits' panel: the pixels outside it are the whole blend's, those
// inside are left as they were, and rand() has moved on by one draw per pixel all the same.
// Holes cut the rows at either edge, inside, and not at all.
TEST(CreditsBlend, AroundAHoleTheRestIsTheWholeBlend) {
    const SDL_Rect holes[] = {{100, 300, 440, 100}, {0, 0, 50, 480}, {600, 0, 100, 20},
                              {-20, 470, 700, 40},  {700, 10, 5, 5}, {10, 10, 0, 30},
                              {101, 7, 2, 9},       {5, 5, 6, 1}};
    for (const fill_kind fill : {fill_kind::tiled, fill_kind::few, fill_kind::busy}) {
        forget_credits_pictures();
        surface_ptr lg = make_picture(picture_kind::abgr32, 640, 480, 11, fill);
        surface_ptr bgp = make_picture(picture_kind::abgr32, 640, 480, 12, fill);
        surface_ptr whole = make_surface(640, 480, 32, SDL_PIXELFORMAT_ABGR8888);
        surface_ptr around = make_surface(640, 480, 32, SDL_PIXELFORMAT_ABGR8888);
        for (const SDL_Rect &hole : holes) {
            for (const float a : {0.0f, 0.7f, 5.3f}) {
                SCOPED_TRACE(testing::Message()
                             << static_cast<int>(fill) << " " << hole.x << "," << hole.y << " "
                             << hole.w << "x" << hole.h << " at " << a);
                const Uint32 before = 0x12345678u;
                SDL_FillRect(around.get(), nullptr, before);
                srand(31);
                credits_blend(whole.get(), lg.get(), bgp.get(), a);
                const int next_whole = rand();
                srand(31);
                credits_blend_around(around.get(), lg.get(), bgp.get(), a, &hole);
                EXPECT_EQ(rand(), next_whole);
                int wrong = 0;
                for (int y = 0; y < 480; ++y) {
                    for (int x = 0; x < 640; ++x) {
                        const SDL_Point p{x, y};
                        const Uint32 want =
                            SDL_PointInRect(&p, &hole) ? before : pixel_at(whole.get(), x, y);
                        wrong += pixel_at(around.get(), x, y) != want;
                    }
                }
                EXPECT_EQ(wrong, 0);
            }
        }
    }
}

// Two frames in a row and an srand in between: the state written back is rand()'s own.
TEST(CreditsBlend, ConsecutiveFramesFollowRandAcrossReseeds) {
    forget_credits_pictures();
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
    forget_credits_pictures();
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
    forget_credits_pictures();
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
    // Adding 0.1 eighty times in float is not exact, hence a range instead of one value.
    EXPECT_GT(a, 7.9f);
    EXPECT_LE(a, 8.0f);
    // The return to exactly 0 keeps rounding errors from building up, so each cycle repeats the
    // same values.
    EXPECT_EQ(credits_next_alpha(a), 0.0f);
    EXPECT_EQ(credits_next_alpha(7.95f), 0.0f);
    EXPECT_FLOAT_EQ(credits_next_alpha(7.85f), 7.95f);
}

// The screen itself, on fixture pictures and without fonts.
struct CreditsScreen : ::testing::Test {
    surface_ptr frame = make_surface(640, 480, 32, SDL_PIXELFORMAT_ABGR8888);
    surface_ptr lg = make_picture(picture_kind::bgr24, 640, 480, 5);
    surface_ptr bgp = make_picture(picture_kind::bgr24, 640, 480, 6);
    surface_ptr jump_pic = make_picture(picture_kind::bgr24, 32, 64, 7);
    surface_ptr enemy = make_picture(picture_kind::bgr24, 32, 64, 8);

    void SetUp() override {
        forget_credits_pictures();
        forget_kept_frames();
        front = frame.get();
        logo = lg.get();
        bg = bgp.get();
        hgfx[4] = jump_pic.get();
        evil_gfx[0].gfx[0] = enemy.get();
        ztest::reach_screen(scr_credits);
    }
    void TearDown() override {
        front = nullptr;
        logo = nullptr;
        bg = nullptr;
        hgfx[4] = nullptr;
        evil_gfx[0].gfx[0] = nullptr;
        ztest::leave_screens();
    }

    // Frames into a speck of a frame, where nothing shows: each moves the factor on.
    void frames_unseen(int n) {
        SDL_Surface *const was = front;
        front = speck.get();
        for (int i = 0; i < n; ++i) {
            render_credits();
        }
        front = was;
    }
    // The factor a credits frame was blended at, its draws from srand(seed): k for the factor
    // k frames on from 0, -1 for none. Above the panel a frame is the blend alone.
    int factor_drawn(SDL_Surface *drawn, unsigned seed) const {
        surface_ptr blend = make_surface(drawn->w, drawn->h, 32, drawn->format->format);
        const size_t above_panel = static_cast<size_t>(drawn->pitch) * 300;
        float a = 0.0f;
        for (int k = 0; k == 0 || a != 0.0f; ++k) {
            srand(seed);
            credits_blend(blend.get(), logo, bg, a);
            if (memcmp(blend->pixels, drawn->pixels, above_panel) == 0) {
                return k;
            }
            a = credits_next_alpha(a);
        }
        return -1;
    }

    surface_ptr speck = make_surface(1, 1, 32, SDL_PIXELFORMAT_ABGR8888);
};

// The frames of one cycle of the factor, 0 and on.
constexpr int factor_cycle = 81;

// Each frame's factor is read back from its picture.
TEST_F(CreditsScreen, KeepsTheFactorAcrossVisits) {
    srand(1);
    render_credits();
    const int first = factor_drawn(front, 1);
    ASSERT_GE(first, 0);
    // Away to the menu and back: the animation goes on where it stopped.
    leave_credits();
    show_credits();
    srand(2);
    render_credits();
    EXPECT_EQ(factor_drawn(front, 2), (first + 1) % factor_cycle);
    frames_unseen(factor_cycle);
    srand(3);
    render_credits();
    EXPECT_EQ(factor_drawn(front, 3), (first + 2) % factor_cycle) << "81 frames make one cycle";
}

TEST_F(CreditsScreen, DrawsPanelPictureAndMirroredEnemyOverTheBlend) {
    render_credits();
    // Value 0 has zero alpha too, so it differs from the opaque black that SDL_MapRGB gives, and a
    // blend left showing here would be noticed.
    EXPECT_EQ(pixel_at(front, 101, 398), 0u) << "panel, filled with pixel value 0";
    uint8_t rgb[3];
    reference_rgb(jump_pic.get(), 5, 9, rgb);
    // The picture's top left corner is at (125, 315), so its pixel (5, 9) is expected at (130,
    // 324).
    EXPECT_EQ(pixel_at(front, 125 + 5, 315 + 9), SDL_MapRGB(front->format, rgb[0], rgb[1], rgb[2]));
    // Source column c lands at 520 - 32 + (31 - c).
    reference_rgb(enemy.get(), 31, 10, rgb);
    // Column 31 lands at 488 and column 1 at 518. Drawn without mirroring, column 31 would be at
    // 519, so testing near both edges catches a lost flip as well as a shift by one.
    EXPECT_EQ(pixel_at(front, 488, 325), SDL_MapRGB(front->format, rgb[0], rgb[1], rgb[2]));
    reference_rgb(enemy.get(), 1, 10, rgb);
    EXPECT_EQ(pixel_at(front, 518, 325), SDL_MapRGB(front->format, rgb[0], rgb[1], rgb[2]));
}

TEST_F(CreditsScreen, MissingPicturesLeaveTheRestDrawn) {
    // Clearing the globals leaks nothing, as the fixture still owns the surfaces.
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

// Drawn over the frame before: the blend whole, over the panel only what changed (the motto's
// colour, a piece reaching out of the panel, where the blend went over it). After every step
// the frame is byte for byte the credits drawn whole at the same factor (as after another frame
// was drawn, a cycle of the factor later), with the same rand() calls; the steps build on each
// other. A panel pixel clear of every piece, set to a value of its own before the frame, keeps
// it only when the frame is drawn in part.
TEST_F(CreditsScreen, DrawnWhereItChangedIsTheFrameDrawnWhole) {
    const char *dir = getenv("ZNK_GAME_DIR");
    const std::string path = std::string(dir ? dir : ".") + "/font/DejaVuSans.ttf";
    font = SDL_InitFont(path.c_str(), 12);
    cfont = SDL_InitFont(path.c_str(), 16);
    SDL_Font *const motto_font = cfont;
    surface_ptr few_logo = make_picture(picture_kind::abgr32, 640, 480, 21, fill_kind::tiled);
    surface_ptr few_bg = make_picture(picture_kind::abgr32, 640, 480, 22, fill_kind::tiled);
    surface_ptr tall_enemy = make_picture(picture_kind::bgr24, 32, 120, 23);
    surface_ptr other_jump = make_picture(picture_kind::bgr24, 30, 60, 24);
    surface_ptr other = make_surface(640, 480, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Surface *kept_front = frame.get();
    logo = few_logo.get();
    bg = few_bg.get();
    const bool calm = settings.calm_effects;
    struct step {
        const char *what;
        std::function<void()> change;
        bool in_part;
    };
    const step steps[] = {
        {"the first frame", [] {}, false},
        {"the next: another factor, the motto's colour", [] {}, true},
        {"the factor 0, whose offsets take the draws",
         [&] {
             // Frames drawn on, in part, up to the one before the factor 0.
             const int last = factor_drawn(kept_front, 3);
             ASSERT_GE(last, 0);
             for (int k = last + 1; k < factor_cycle; ++k) {
                 render_credits();
             }
         },
         true},
        {"the factor after it", [] {}, true},
        {"calm colours: the motto held", [] { settings.calm_effects = true; }, true},
        {"busy pictures, blended pixel by pixel",
         [&] {
             logo = lg.get();
             bg = bgp.get();
         },
         true},
        {"an enemy reaching out of the panel", [&] { evil_gfx[0].gfx[0] = tall_enemy.get(); },
         false},
        {"the same again: the enemy drawn over the blend", [] {}, true},
        {"no motto font", [] { cfont = nullptr; }, true},
        {"the motto font again", [&] { cfont = motto_font; }, true},
        {"another hero picture", [&] { hgfx[4] = other_jump.get(); }, false},
        {"something else drew into the frame",
         [&] {
             SDL_FillRect(kept_front, nullptr, 0x11223344);
             forget_kept_frames();
         },
         false},
        {"into another frame", [&] { kept_front = other.get(); }, false},
        {"that frame again", [] { settings.calm_effects = false; }, true},
    };
    for (const step &s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        const size_t bytes = static_cast<size_t>(kept_front->pitch) * kept_front->h;
        // Calm colours are held for a third of a second: both frames must fall in one period.
        // Another attempt draws over the first's frame, in part.
        int in_part = -1;
        for (int attempt = 0;; ++attempt) {
            const Uint32 period = SDL_GetTicks() / 334;
            front = kept_front;
            int next_kept = 0;
            const auto draw = [&] {
                srand(3);
                render_credits();
                next_kept = rand();
            };
            if (attempt == 0) {
                in_part = drawn_in_part(front, 101, 398, draw);
            } else {
                draw();
            }
            const std::string kept(static_cast<char *>(front->pixels), bytes);
            // A cycle less one frame later the factor is this frame's again; the frame drawn
            // whole over something else, and kept for the next step.
            frames_unseen(factor_cycle - 1);
            SDL_FillRect(front, nullptr, 0x55667788);
            forget_kept_frames();
            srand(3);
            render_credits();
            const int next_whole = rand();
            if (SDL_GetTicks() / 334 != period && attempt < 5) {
                continue;
            }
            EXPECT_TRUE(kept == std::string(static_cast<char *>(front->pixels), bytes));
            EXPECT_EQ(in_part, s.in_part ? 1 : 0);
            EXPECT_EQ(next_kept, next_whole) << "the same rand() calls";
            break;
        }
    }
    front = frame.get();
    settings.calm_effects = calm;
    SDL_FreeFont(motto_font);
    SDL_FreeFont(font);
    font = cfont = nullptr;
}

// Calm effects: a still picture, frame after frame, from as many draws of rand() as without
// them, so that whatever draws next draws the same; the factor still moves on.
TEST_F(CreditsScreen, CalmShowsAStillBlendFromTheSameDraws) {
    const auto pixels_now = [] {
        const auto *p = static_cast<const Uint32 *>(front->pixels);
        return std::vector<Uint32>(p, p + front->w * front->h);
    };
    settings.calm_effects = false;
    srand(11);
    render_credits();
    const std::vector<Uint32> moving = pixels_now();
    render_credits();
    EXPECT_NE(pixels_now(), moving) << "without calm effects the blend moves";
    const int next_draw = rand();
    surface_ptr first_frame = make_surface(front->w, front->h, 32, front->format->format);
    memcpy(first_frame->pixels, moving.data(), moving.size() * sizeof(Uint32));
    const int first = factor_drawn(first_frame.get(), 11);
    ASSERT_GE(first, 0);

    settings.calm_effects = true;
    srand(11);
    render_credits();
    const std::vector<Uint32> still = pixels_now();
    render_credits();
    settings.calm_effects = false;
    EXPECT_EQ(pixels_now(), still);
    EXPECT_EQ(rand(), next_draw);
    srand(12);
    render_credits();
    EXPECT_EQ(factor_drawn(front, 12), (first + 4) % factor_cycle) << "the factor still moves on";
}

} // namespace
