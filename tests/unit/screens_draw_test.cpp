// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The start menu's and the level intro's frames: the logo-only first second, the box and the
// hero picture, and screens whose pictures or level record are missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game.h"
#include "frame_probe.h"
#include "game_flow.h"
#include "level/level.h"
#include "screens/best_runs.h"
#include "screens/interface.h"
#include "screens/scores.h"
#include "support/pixelbuffer.h"
#include "support/settings.h"
#include "temp_dir.h"

namespace {

// The boxes are filled with pixel value 0: black with alpha 0 in front's format.
constexpr Uint32 box_black = 0;

using surface_ptr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

surface_ptr make_surface(int w, int h, int depth, Uint32 format) {
    return surface_ptr(SDL_CreateRGBSurfaceWithFormat(0, w, h, depth, format), SDL_FreeSurface);
}

std::string font_path() {
    const char *dir = getenv("ZNK_GAME_DIR");
    if (dir) {
        const std::string p = std::string(dir) + "/font/DejaVuSans.ttf";
        if (FILE *f = fopen(p.c_str(), "rb")) {
            fclose(f);
            return p;
        }
    }
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

struct ScreenDrawTest : ::testing::Test {
    surface_ptr frame = make_surface(640, 480, 32, SDL_PIXELFORMAT_ABGR8888);
    surface_ptr logo_pic = make_surface(640, 480, 24, SDL_PIXELFORMAT_BGR24);
    surface_ptr hero_pic = make_surface(32, 64, 24, SDL_PIXELFORMAT_BGR24);

    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0);
        front = frame.get();
        SDL_FillRect(logo_pic.get(), nullptr, SDL_MapRGB(logo_pic->format, 10, 20, 30));
        // The hero picture: white background (the colour key) around a green body.
        SDL_FillRect(hero_pic.get(), nullptr, SDL_MapRGB(hero_pic->format, 255, 255, 255));
        SDL_Rect body{8, 8, 16, 48};
        SDL_FillRect(hero_pic.get(), &body, SDL_MapRGB(hero_pic->format, 0, 200, 0));
        font = SDL_InitFont(font_path().c_str(), 12);
        cfont = SDL_InitFont(font_path().c_str(), 16);
        ztest::reset_menu_state();
    }
    void TearDown() override {
        cleanup_all_timers();
        SDL_FreeFont(font);
        SDL_FreeFont(cfont);
        ztest::forget_assets();
        front = nullptr;
        ztest::reset_menu_state();
        ztest::leave_screens();
        clear_play_state(player);
        reset_game_progress();
        TTF_Quit();
        SDL_Quit();
    }
    Uint32 at(int x, int y) const {
        Uint32 v;
        memcpy(&v, static_cast<uint8_t *>(front->pixels) + y * front->pitch + 4 * x, 4);
        return v;
    }
    Uint32 rgb(Uint8 r, Uint8 g, Uint8 b) const {
        return SDL_MapRGB(front->format, r, g, b);
    }
    // Pixels in the rectangle that differ from colour.
    int count_not(int x0, int y0, int w, int h, Uint32 colour) const {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                n += at(x, y) != colour;
            }
        }
        return n;
    }
};

TEST_F(ScreenDrawTest, MenuShowsOnlyTheLogoDuringTheFirstSecond) {
    logo = logo_pic.get();
    hgfx[0] = hero_pic.get();
    shown_logo = 0;
    render_start();
    EXPECT_EQ(count_not(0, 0, 640, 480, rgb(10, 20, 30)), 0);

    shown_logo = 1;
    render_start();
    EXPECT_EQ(at(20, 20), rgb(10, 20, 30)) << "logo around the box";
    EXPECT_EQ(at(589, 429), box_black) << "box corner";
    EXPECT_EQ(at(590, 430), rgb(10, 20, 30));
    // The hero stands on the box's bottom edge at x 125, keyed white.
    const int top = 480 - 100 - 64;
    EXPECT_EQ(at(125 + 10, top + 20), rgb(0, 200, 0));
    EXPECT_EQ(at(125 + 2, top + 2), box_black) << "white key leaves the box showing";
    // Rows and cursor: text lands beside the rows, nothing in the empty right half.
    EXPECT_GT(count_not(125, 175, 120, 16, box_black), 0) << "Single Player row";
    EXPECT_GT(count_not(100, 175, 22, 16, box_black), 0) << "cursor on row 0";
    EXPECT_EQ(count_not(100, 225, 22, 16, box_black), 0) << "no cursor on row 1";
    // Right of the rows only the best scores stand, and below them nothing.
    EXPECT_EQ(count_not(400, 150, 180, 20, box_black), 0);
    EXPECT_GT(count_not(330, 175, 250, 36, box_black), 0) << "best scores";
    EXPECT_EQ(count_not(400, 240, 180, 60, box_black), 0);
}

// The menu draws the logo only around its box; the frame is the one the whole logo under the
// box would give, for a logo with a pixel of its own everywhere.
TEST_F(ScreenDrawTest, MenuFrameIsTheWholeLogoWithTheBoxOverIt) {
    auto *p = static_cast<uint8_t *>(logo_pic->pixels);
    for (int y = 0; y < logo_pic->h; ++y) {
        for (int x = 0; x < logo_pic->w * 3; ++x) {
            p[y * logo_pic->pitch + x] = static_cast<uint8_t>(x * 7 + y * 13);
        }
    }
    logo = logo_pic.get();
    hgfx[0] = hero_pic.get();
    shown_logo = 1;
    const size_t bytes = static_cast<size_t>(front->pitch) * front->h;
    SDL_FillRect(front, nullptr, rgb(1, 2, 3));
    srand(7);
    render_start();
    const std::string drawn(static_cast<char *>(front->pixels), bytes);
    SDL_BlitSurface(logo, nullptr, front, nullptr);
    forget_kept_frames(); // drawn over by something else: the menu cannot build on its frame
    srand(7);
    render_start();
    EXPECT_TRUE(drawn == std::string(static_cast<char *>(front->pixels), bytes));
}

TEST_F(ScreenDrawTest, MenuWithoutPicturesStillDrawsBoxAndRows) {
    shown_logo = 1;
    menu_level = 1;
    cl2_pos = 1;
    SDL_FillRect(front, nullptr, rgb(1, 2, 3));
    render_start();
    EXPECT_EQ(at(20, 20), rgb(1, 2, 3)) << "no logo: front keeps what it had";
    EXPECT_EQ(at(60, 400), box_black);
    EXPECT_GT(count_not(100, 225, 22, 16, box_black), 0) << "cursor on Old Brannock Levels";
    EXPECT_GT(count_not(125, 225, 150, 20, box_black), 0);
}

TEST_F(ScreenDrawTest, IntroWithoutLevelOrPicturesShowsAndStarts) {
    clear_play_state(player); // the level did not load
    ztest::hand_over_score_and_lives(0, start_lives);
    ztest::reach_screen(scr_intro);
    SDL_FillRect(front, nullptr, rgb(1, 2, 3));
    render_enter_level();
    EXPECT_EQ(at(20, 20), rgb(1, 2, 3));
    EXPECT_EQ(at(500, 400), box_black);
    EXPECT_GT(count_not(150, 100, 150, 16, box_black), 0) << "the level line";
    EXPECT_GT(count_not(150, 175, 60, 20, box_black), 0) << "the lives line";
    EXPECT_EQ(cur_scr, scr_intro);

    auto *keys = const_cast<Uint8 *>(SDL_GetKeyboardState(nullptr));
    keys[SDL_SCANCODE_RETURN] = 1;
    render_enter_level();
    keys[SDL_SCANCODE_RETURN] = 0;
    EXPECT_EQ(cur_scr, scr_game) << "Return held on the first frame starts play";
}

TEST_F(ScreenDrawTest, IntroPutsTheMakersLogoOnTheBottomEdge) {
    surface_ptr maker = make_surface(40, 30, 24, SDL_PIXELFORMAT_BGR24);
    SDL_FillRect(maker.get(), nullptr, SDL_MapRGB(maker->format, 255, 255, 255));
    vlm = maker.get();
    ztest::reach_screen(scr_intro);
    render_enter_level();
    vlm = nullptr;
    EXPECT_EQ(count_not(0, 450, 40, 30, rgb(255, 255, 255)), 0) << "drawn without colour key";
    EXPECT_NE(at(0, 449), rgb(255, 255, 255));
}

// The times stand in the box's free space below the controls and nowhere else: with a kept best,
// with the time just taken and with a set's total, the frame differs from one without only
// there, where without them all is black.
TEST_F(ScreenDrawTest, IntroTimesStandInTheFreeSpaceOnly) {
    const SDL_Rect free_space{50, 310, 540, 120};
    const auto inside = [&](int x, int y) {
        return x >= free_space.x && x < free_space.x + free_space.w && y >= free_space.y &&
               y < free_space.y + free_space.h;
    };
    // A set done keeps its total: in a data directory of the test's own.
    char data[] = "/tmp/znk-intro-XXXXXX";
    ASSERT_NE(mkdtemp(data), nullptr);
    setenv("XDG_DATA_HOME", data, 1);
    reset_game_progress();
    ztest::play_on_to_level(1);
    ztest::reach_screen(scr_intro);
    best_runs = best_run_table{};
    begin_set_total();
    const auto draw = [&]() {
        srand(7);
        SDL_FillRect(front, nullptr, rgb(1, 2, 3));
        render_enter_level();
        const auto *p = static_cast<const Uint8 *>(front->pixels);
        return std::vector<Uint8>(p, p + front->pitch * front->h);
    };
    const std::vector<Uint8> none = draw();
    EXPECT_EQ(count_not(free_space.x, free_space.y, free_space.w, free_space.h, box_black), 0);

    struct times_case {
        const char *what;
        int lines; // text lines expected, 20 pixels apart from y 330
    };
    const times_case cases[] = {
        {"a kept best", 1}, {"and the time just taken", 2}, {"and a set's total", 3}};
    best_runs.level[0][0].ticks = 268;
    for (const times_case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.lines == 2) {
            note_level_finished(279);
        } else if (c.lines == 3) {
            // The whole set played from its first level: after the last the first comes again.
            begin_set_total();
            for (int n = 1; n <= levels_per_set; ++n) {
                ASSERT_EQ(cur_level, n);
                note_level_finished(100);
                load_next_level(player, 1);
            }
            ASSERT_EQ(cur_level, 1);
        }
        const std::vector<Uint8> with = draw();
        int outside_changed = 0;
        for (int y = 0; y < front->h; ++y) {
            for (int x = 0; x < front->w; ++x) {
                const size_t at_byte = static_cast<size_t>(y * front->pitch + 4 * x);
                outside_changed += !inside(x, y) && memcmp(&with[at_byte], &none[at_byte], 4) != 0;
            }
        }
        EXPECT_EQ(outside_changed, 0);
        for (int line = 0; line < 3; ++line) {
            const int lit = count_not(150, 330 + 20 * line, 300, 16, box_black);
            if (line < c.lines) {
                EXPECT_GT(lit, 0) << "line " << line;
            } else {
                EXPECT_EQ(lit, 0) << "line " << line;
            }
        }
    }
    best_runs = best_run_table{};
    begin_set_total();
    reset_game_progress();
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(system(("rm -rf '" + std::string(data) + "'").c_str()), 0);
}

// The intro and the pause screen stand on the played set's own backdrop where it has one, and
// on the shared one for the game's own set, a set whose picture is missing or did not load
// (its slot stays empty), and a --run level.
TEST_F(ScreenDrawTest, IntroAndPauseShowThePlayedSetsBackdrop) {
    surface_ptr shared = make_surface(640, 480, 24, SDL_PIXELFORMAT_BGR24);
    surface_ptr own = make_surface(640, 480, 24, SDL_PIXELFORMAT_BGR24);
    SDL_FillRect(shared.get(), nullptr, SDL_MapRGB(shared->format, 90, 40, 160));
    SDL_FillRect(own.get(), nullptr, SDL_MapRGB(own->format, 60, 50, 40));
    struct backdrop_case {
        const char *what;
        int set;
        int run_level;
        bool own_loaded;
        bool shows_own;
    };
    // The sets are chosen on the menu, which begins a game; leaving it keeps its score here.
    ztest::temp_dir dir;
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    const std::string run_file = dir.write("run.zlv", std::string(sizeof(level_rec), '\0'));
    const backdrop_case cases[] = {
        {"the game's own set", 0, 0, true, false},
        {"Brannock with its own picture", 1, 0, true, true},
        {"Brannock without one, or with a damaged one", 1, 0, false, false},
        {"a --run level while Brannock was chosen", 1, 1, true, false},
    };
    for (const backdrop_case &c : cases) {
        SCOPED_TRACE(c.what);
        bg = shared.get();
        set_bg[1] = c.own_loaded ? own.get() : nullptr;
        ztest::choose_level_set(c.set);
        if (c.run_level) {
            ztest::choose_run_file(run_file.c_str());
        }
        ASSERT_EQ(cur_levels, c.set);
        ASSERT_EQ(custom_level, c.run_level);
        const Uint32 expected = c.shows_own ? rgb(60, 50, 40) : rgb(90, 40, 160);
        ztest::reach_screen(scr_intro);
        SDL_FillRect(front, nullptr, rgb(1, 2, 3));
        forget_kept_frames(); // the intro must draw the whole frame over the fill
        render_enter_level();
        EXPECT_EQ(at(600, 240), expected) << "intro";
        ztest::reach_screen(scr_pause);
        SDL_FillRect(front, nullptr, rgb(1, 2, 3));
        render_pause();
        EXPECT_EQ(at(600, 240), expected) << "pause";
    }
    ztest::leave_screens();
    reset_game_progress();
    unsetenv("XDG_DATA_HOME");
    bg = nullptr;
    set_bg[1] = nullptr;
}

// The menu drawn through its kept layer is, byte for byte, the frame drawn piece by piece, and
// takes the same rand() values: in every state, and when the state changes between two frames
// with the layer kept from the frame before. The layer is drawn again exactly when its part of
// the frame changed: each step marks one logo pixel anew in place (the surface, its pixels and
// format the same, so nothing tells the layer), and the frame through a kept layer still shows
// the mark the layer was drawn with.
TEST_F(ScreenDrawTest, MenuThroughItsLayerIsTheFrameDrawnPieceByPiece) {
    auto pattern = [](SDL_Surface *s, int seed) {
        auto *p = static_cast<uint8_t *>(s->pixels);
        for (int y = 0; y < s->h; ++y) {
            for (int x = 0; x < s->w * s->format->BytesPerPixel; ++x) {
                p[y * s->pitch + x] = static_cast<uint8_t>(x * 7 + y * 13 + seed);
            }
        }
    };
    pattern(logo_pic.get(), 0);
    surface_ptr other_logo = make_surface(800, 600, 24, SDL_PIXELFORMAT_BGR24);
    pattern(other_logo.get(), 50);
    surface_ptr other_front = make_surface(640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
    surface_ptr big_front = make_surface(800, 600, 32, SDL_PIXELFORMAT_ABGR8888);
    surface_ptr other_hero = make_surface(40, 70, 24, SDL_PIXELFORMAT_BGR24);
    pattern(other_hero.get(), 9);
    const game_settings saved = settings;
    const score_table saved_best = best_scores;
    const int saved_last = last_game_score;
    const input_device saved_device = device_in_use;

    SDL_Surface *const first_front = front;
    logo = logo_pic.get();
    hgfx[0] = hero_pic.get();
    shown_logo = 1;
    last_game_score = -1;
    best_scores = score_table{};
    device_in_use = device_keyboard;
    settings.calm_effects = false;
    // The marked pixel, outside the menu's box: the logo's there.
    constexpr int mark_x = 2;
    constexpr int mark_y = 2;
    std::string layer_mark; // that pixel of front as the layer was last drawn

    struct step {
        const char *what;
        // 1: what the layer shows changed, so it is drawn again; 0: kept as it was drawn; -1:
        // the frame drawn without it
        int layer;
        void (*change)();
    };
    // Each step changes what the menu shows and leaves it so for the steps after it.
    const step steps[] = {
        {"the logo second", -1, [] { shown_logo = 0; }},
        {"the main menu, first frame after the logo", 1, [] { shown_logo = 1; }},
        {"the same again (the layer as kept)", 0, [] {}},
        {"cursor on row 1", 0, [] { cl_pos = 1; }},
        {"cursor on row 2", 0, [] { cl_pos = 2; }},
        {"a last game's score", 1, [] { last_game_score = 1234; }},
        {"a best score", 1, [] { best_scores.best[1] = 99; }},
        {"a best score, same length", 1, [] { best_scores.best[1] = 98; }},
        {"no last game again", 1, [] { last_game_score = -1; }},
        {"the quit key rebound", 1, [] { settings.keys[act_back][0] = SDL_SCANCODE_Q; }},
        {"the pad in use", 1, [] { device_in_use = device_pad; }},
        {"the keyboard again", 1, [] { device_in_use = device_keyboard; }},
        {"calm effects on", 0, [] { settings.calm_effects = true; }},
        {"calm effects off", 0, [] { settings.calm_effects = false; }},
        {"the level-set menu", 1, [] { menu_level = 1; }},
        {"its second row", 0, [] { cl2_pos = 1; }},
        {"a last game on the level-set menu", 1, [] { last_game_score = 0; }},
        {"back to the main menu", 1, [] { menu_level = 0; }},
        {"without the hero picture", 1, [] { hgfx[0] = nullptr; }},
        {"without the logo", -1, [] { logo = nullptr; }},
        {"with the logo again", 0, [] {}},
        {"another front of another format", 1, [] {}},
        {"a larger front under a larger logo", 1, [] {}},
        {"another hero picture", 1, [] {}},
    };
    for (const step &s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        const std::string what = s.what;
        if (what == "with the logo again") {
            logo = logo_pic.get();
        } else if (what == "another front of another format") {
            front = other_front.get();
        } else if (what == "a larger front under a larger logo") {
            front = big_front.get();
            logo = other_logo.get();
        } else if (what == "another hero picture") {
            front = first_front;
            logo = logo_pic.get();
            hgfx[0] = other_hero.get();
        }
        const size_t bytes = static_cast<size_t>(front->pitch) * front->h;
        if (logo) {
            uint8_t *mark =
                static_cast<uint8_t *>(logo->pixels) + mark_y * logo->pitch + 3 * mark_x;
            mark[0] = static_cast<uint8_t>(40 + 9 * (&s - steps));
            mark[1] = static_cast<uint8_t>(200 - 7 * (&s - steps));
        }
        const size_t mark_at = static_cast<size_t>(mark_y) * front->pitch + 4 * mark_x;
        // Calm colours are held for a third of a second: both frames must fall in one period.
        for (int attempt = 0;; ++attempt) {
            const Uint32 period = SDL_GetTicks() / 334;
            SDL_FillRect(front, nullptr, 0x11223344);
            srand(5);
            draw_start_whole();
            const int next_direct = rand();
            std::string direct(static_cast<char *>(front->pixels), bytes);
            SDL_FillRect(front, nullptr, 0x11223344);
            srand(5);
            render_start();
            const int next_layered = rand();
            const std::string layered(static_cast<char *>(front->pixels), bytes);
            if (SDL_GetTicks() / 334 != period && attempt < 5) {
                continue;
            }
            if (s.layer == 1) {
                layer_mark = direct.substr(mark_at, 4);
            } else if (s.layer == 0) {
                direct.replace(mark_at, 4, layer_mark);
            }
            // Through a kept layer, the mark it was drawn with; else the logo's mark as it is.
            EXPECT_TRUE(direct == layered);
            if (!settings.calm_effects) {
                // Calm colours are drawn once per period, so only without them is the count fixed.
                EXPECT_EQ(next_direct, next_layered) << "the same rand() calls";
            }
            break;
        }
    }
    front = first_front;
    settings = saved;
    best_scores = saved_best;
    last_game_score = saved_last;
    device_in_use = saved_device;
}

// The menu drawn over its frame before, only where the flashing title and cursor were and are:
// after every step the frame is byte for byte the menu drawn whole (into a frame of its own,
// without the layer), with the same rand() calls. The steps build on each other; each says
// whether the frame is drawn in part or whole, which a pixel far from the flashing texts tells:
// set to a value of its own before the frame, it keeps it only when drawn in part.
TEST_F(ScreenDrawTest, MenuDrawnWhereItChangedIsTheMenuDrawnWhole) {
    auto *p = static_cast<uint8_t *>(logo_pic->pixels);
    for (int y = 0; y < logo_pic->h; ++y) {
        for (int x = 0; x < logo_pic->w * 3; ++x) {
            p[y * logo_pic->pitch + x] = static_cast<uint8_t>(x * 7 + y * 13);
        }
    }
    surface_ptr whole = make_surface(640, 480, 32, SDL_PIXELFORMAT_ABGR8888);
    surface_ptr other = make_surface(640, 480, 32, SDL_PIXELFORMAT_ABGR8888);
    const game_settings saved = settings;
    SDL_Surface *kept_front = front;
    logo = logo_pic.get();
    hgfx[0] = hero_pic.get();
    shown_logo = 1;
    settings.calm_effects = false;
    struct step {
        const char *what;
        std::function<void()> change;
        bool in_part;
    };
    const step steps[] = {
        {"the first frame", [] {}, false},
        {"the next: new colours", [] {}, true},
        {"cursor on row 1", [] { cl_pos = 1; }, true},
        {"cursor on row 2", [] { cl_pos = 2; }, true},
        {"calm colours, held", [] { settings.calm_effects = true; }, true},
        {"calm colours again", [] {}, true},
        {"calm effects off", [] { settings.calm_effects = false; }, true},
        {"a last game's score: the still part changed", [] { last_game_score = 77; }, false},
        {"the level-set menu", [] { menu_level = 1; }, false},
        {"its second row", [] { cl2_pos = 1; }, true},
        {"the logo second", [] { shown_logo = 0; }, false},
        {"the menu after it", [] { shown_logo = 1; }, false},
        {"the menu again", [] {}, true},
        {"something else drew into the frame",
         [&] {
             SDL_FillRect(front, nullptr, 0x11223344);
             forget_kept_frames();
         },
         false},
        {"the menu again, after it", [] {}, true},
        {"another front", [&] { kept_front = other.get(); }, false},
        {"another front again", [] { cl2_pos = 0; }, true},
    };
    for (const step &s : steps) {
        SCOPED_TRACE(s.what);
        front = kept_front;
        s.change();
        const size_t bytes = static_cast<size_t>(front->pitch) * front->h;
        // Calm colours are held for a third of a second: both frames must fall in one period.
        // Another attempt draws over the first's frame, in part.
        int in_part = -1;
        for (int attempt = 0;; ++attempt) {
            const Uint32 period = SDL_GetTicks() / 334;
            front = kept_front;
            int next_kept = 0;
            const auto draw = [&] {
                srand(5);
                render_start();
                next_kept = rand();
            };
            if (attempt == 0) {
                in_part = drawn_in_part(front, 2, 2, draw);
            } else {
                draw();
            }
            const std::string kept(static_cast<char *>(front->pixels), bytes);
            front = whole.get();
            SDL_FillRect(front, nullptr, 0x11223344);
            srand(5);
            draw_start_whole();
            const int next_whole = rand();
            const std::string drawn_whole(static_cast<char *>(front->pixels), bytes);
            if (SDL_GetTicks() / 334 != period && attempt < 5) {
                continue;
            }
            EXPECT_TRUE(kept == drawn_whole);
            EXPECT_EQ(in_part, s.in_part ? 1 : 0);
            if (!settings.calm_effects) {
                EXPECT_EQ(next_kept, next_whole) << "the same rand() calls";
            }
            break;
        }
    }
    front = frame.get();
    settings = saved;
    last_game_score = -1;
}

// The intro drawn over its frame before, only where a text changed (the title's and the
// prompt's colours every frame): after every step the frame is byte for byte the intro drawn
// whole over what the frame held before (as after another screen drew there), with the same
// rand() calls; the steps build on each other. A pixel far from the texts, set to a value of
// its own before the frame, keeps it only when the frame is drawn in part.
TEST_F(ScreenDrawTest, IntroDrawnWhereItChangedIsTheIntroDrawnWhole) {
    auto pattern = [](SDL_Surface *s, int seed) {
        auto *p = static_cast<uint8_t *>(s->pixels);
        for (int y = 0; y < s->h; ++y) {
            for (int x = 0; x < s->w * s->format->BytesPerPixel; ++x) {
                p[y * s->pitch + x] = static_cast<uint8_t>(x * 7 + y * 13 + seed);
            }
        }
    };
    surface_ptr backdrop = make_surface(640, 480, 24, SDL_PIXELFORMAT_BGR24);
    pattern(backdrop.get(), 3);
    surface_ptr small_backdrop = make_surface(320, 240, 24, SDL_PIXELFORMAT_BGR24);
    pattern(small_backdrop.get(), 4);
    surface_ptr other_hero = make_surface(40, 70, 24, SDL_PIXELFORMAT_BGR24);
    pattern(other_hero.get(), 9);
    const game_settings saved = settings;
    const input_device saved_device = device_in_use;
    level_rec meadow{};
    snprintf(meadow.title, sizeof meadow.title, "Meadow Road");
    // Loaded as the game loads a level; the intro of a game under way.
    player.level =
        load_level_bytes(player, reinterpret_cast<const uint8_t *>(&meadow), sizeof meadow);
    level_rec *record = player.level;
    ASSERT_NE(record, nullptr);
    ztest::hand_over_score_and_lives(0, start_lives);
    bg = backdrop.get();
    hgfx[0] = hero_pic.get();
    ztest::reach_screen(scr_intro);
    settings.calm_effects = false;
    device_in_use = device_keyboard;
    struct step {
        const char *what;
        std::function<void()> change;
        bool in_part;
    };
    const step steps[] = {
        {"the first frame", [] {}, false},
        {"the next: new colours", [] {}, true},
        {"a life fewer", [] { ztest::hand_over_score_and_lives(0, start_lives - 1); }, true},
        {"another level's title", [&] { snprintf(record->title, 64, "The Red Halls"); }, true},
        {"the pad in use: two lines of controls for three", [] { device_in_use = device_pad; },
         true},
        {"the keyboard again", [] { device_in_use = device_keyboard; }, true},
        {"calm colours", [] { settings.calm_effects = true; }, true},
        {"calm effects off", [] { settings.calm_effects = false; }, true},
        {"another hero picture", [&] { hgfx[0] = other_hero.get(); }, false},
        {"a backdrop smaller than the frame", [&] { bg = small_backdrop.get(); }, false},
        {"the full backdrop again", [&] { bg = backdrop.get(); }, false},
        {"something else drew into the frame",
         [&] {
             SDL_FillRect(frame.get(), nullptr, 0x11223344);
             forget_kept_frames();
         },
         false},
        {"the intro again, after it", [] {}, true},
    };
    for (const step &s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        const size_t bytes = static_cast<size_t>(frame->pitch) * frame->h;
        // Calm colours are held for a third of a second: both frames must fall in one period.
        // Another attempt draws over the first's frame, in part.
        int in_part = -1;
        for (int attempt = 0;; ++attempt) {
            const Uint32 period = SDL_GetTicks() / 334;
            front = frame.get();
            const std::string before(static_cast<char *>(frame->pixels), bytes);
            int next_kept = 0;
            const auto draw = [&] {
                srand(8);
                render_enter_level();
                next_kept = rand();
            };
            if (attempt == 0) {
                // Outside the box, top left: the backdrop's (the small one's too), far from
                // every text.
                in_part = drawn_in_part(frame.get(), 20, 20, draw);
            } else {
                draw();
            }
            const std::string kept(static_cast<char *>(frame->pixels), bytes);
            // Whole, over what the frame held before: as after another screen drew into it (a
            // backdrop smaller than the frame leaves the rest as it was). The frame is then
            // kept as the kept drawing left it, for the next step.
            memcpy(frame->pixels, before.data(), bytes);
            forget_kept_frames();
            srand(8);
            render_enter_level();
            const int next_whole = rand();
            if (SDL_GetTicks() / 334 != period && attempt < 5) {
                continue;
            }
            EXPECT_TRUE(kept == std::string(static_cast<char *>(frame->pixels), bytes));
            EXPECT_EQ(in_part, s.in_part ? 1 : 0);
            if (!settings.calm_effects) {
                EXPECT_EQ(next_kept, next_whole) << "the same rand() calls";
            }
            break;
        }
    }
    front = frame.get();
    clear_play_state(player);
    settings = saved;
    device_in_use = saved_device;
}

// The calm cue's tint: nothing at 0, towards gold as it grows, never more than a quarter of the
// way, each channel on its own; a frame of another depth is left alone.
TEST(CalmCue, TintsTowardsGoldByAtMostAQuarter) {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> frame(
        SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_ABGR8888), SDL_FreeSurface);
    const struct {
        float amount;
        Uint8 r, g, b; // from black
    } cases[] = {{0.0f, 0, 0, 0}, {0.5f, 31, 25, 11}, {1.0f, 63, 51, 22}, {3.0f, 63, 51, 22}};
    for (const auto &c : cases) {
        SDL_FillRect(frame.get(), nullptr, SDL_MapRGB(frame->format, 0, 0, 0));
        tint_for_calm_cue(frame.get(), c.amount);
        const Uint32 p = static_cast<const Uint32 *>(frame->pixels)[5];
        EXPECT_EQ(p, SDL_MapRGB(frame->format, c.r, c.g, c.b)) << c.amount;
    }
    // White moves towards gold only in green and blue.
    SDL_FillRect(frame.get(), nullptr, SDL_MapRGB(frame->format, 255, 255, 255));
    tint_for_calm_cue(frame.get(), 1.0f);
    EXPECT_EQ(static_cast<const Uint32 *>(frame->pixels)[0],
              SDL_MapRGB(frame->format, 255, 242, 213));
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> other(
        SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 16, SDL_PIXELFORMAT_RGB565), SDL_FreeSurface);
    SDL_FillRect(other.get(), nullptr, 0);
    tint_for_calm_cue(other.get(), 1.0f);
    EXPECT_EQ(static_cast<const Uint16 *>(other->pixels)[0], 0);
}

} // namespace
