// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The map view: where tiles and sprites land, mirroring, the positions it draws at.
#include "frame_probe.h"
#include "unit/level_fixture_test.h"

#include "screens/best_runs.h"
#include "support/font.h"
#include "support/pixelbuffer.h"
#include "support/settings.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

using namespace lvtest;

namespace {

class level_map_view : public play_test {
  protected:
    void SetUp() override {
        play_test::SetUp();
        install_pictures();
        bg = own(picture(640, 480, bg_colour, bg_colour, false));
        r = new_level();
        r->start_cell = 720 + 5; // out of the view unless a test places the hero
        use_level(r);
    }
    static SDL_Color tile_colour(int t) {
        const Uint8 v = static_cast<Uint8>(10 + 15 * t);
        return SDL_Color{v, v, 30, 255};
    }
    void expect_colour(int x, int y, SDL_Color want) {
        const SDL_Color got = pixel_at(frame(), x, y);
        EXPECT_TRUE(same_rgb(got, want))
            << "at " << x << "," << y << ": " << rgb_text(got) << " wanted " << rgb_text(want);
    }
    static constexpr SDL_Color bg_colour{1, 2, 3, 255};
    level_rec *r = nullptr;
};

TEST_F(level_map_view, tiles_land_at_their_view_position) {
    struct row {
        int offset;
        int x;
        int y;
    };
    r->cells[100].tile = 9;
    r->cells[101].tile = 15; // no picture in slot 15
    r->cells[102].tile = 99;
    r->cells[103].tile = -3;
    for (const row c : {row{0, 139, 139}, row{48, 107, 139}}) {
        SCOPED_TRACE(c.offset);
        ztest::hand_over_scene([&](play_snapshot &s) { s.offset = c.offset; });
        draw();
        expect_colour(c.x, c.y, tile_colour(9));
        expect_colour(c.x + 15, c.y + 15, tile_colour(9));
        expect_colour(c.x, c.y - 1, tile_colour(0));
        for (int k = 1; k <= 3; ++k) {
            expect_colour(c.x + 4, c.y + 16 * k + 4, bg_colour);
        }
    }
    expect_colour(74, 200, bg_colour);
    expect_colour(75, 200, tile_colour(0));
    expect_colour(554, 458, tile_colour(0));
    expect_colour(555, 458, bg_colour);
    expect_colour(30, 20, SDL_Color{0, 0, 0, 255}); // the top bar
}

TEST_F(level_map_view, cells_past_the_level_end_stay_background) {
    ztest::hand_over_scene([&](play_snapshot &s) {
        s.offset = 7608; // view cells from 392 on lie beyond cell 7999
    });
    draw();
    expect_colour(75 + 16 * 16 - 1, 300, tile_colour(0));
    expect_colour(75 + 16 * 16 + 1, 300, bg_colour);
    expect_colour(550, 100, bg_colour);
}

TEST_F(level_map_view, the_hero_faces_its_way_and_records_where_it_was_drawn) {
    ztest::hand_over_scene([&](play_snapshot &s) { s.hero.cell = 100; });
    draw();
    EXPECT_EQ(player.hero.x, 139);
    EXPECT_EQ(player.hero.y, 139);
    expect_colour(141, 150, red);
    expect_colour(139 + 20, 150, blue);
    expect_colour(139 + 31, 150, magenta);
    expect_colour(141, 139 + 63, tile_colour(0)); // white is transparent

    ztest::hand_over_scene([&](play_snapshot &s) { s.hero.facing = 0; });
    draw();
    // Mirrored from a picture one column narrower: the last column is never copied.
    expect_colour(139, 150, blue);
    expect_colour(141, 150, blue);
    expect_colour(139 + 25, 150, red);
    expect_colour(141, 139 + 63, tile_colour(0));

    ztest::hand_over_scene([&](play_snapshot &s) { s.hero.cell = 720; });
    draw();
    EXPECT_EQ(player.hero.x, 0);
    EXPECT_EQ(player.hero.y, 0);
}

TEST_F(level_map_view, enemies_walking_left_are_mirrored) {
    ztest::hand_over_scene([&](play_snapshot &s) {
        fill_evil(&s.evil[3], cell_at(10, 2), 0);
        fill_evil(&s.evil[4], cell_at(20, 2), 0);
        s.evil[4].dir = 1;
        s.offset = 24;
    });
    draw();
    EXPECT_EQ(player.evil[3].x, 75 + 16 * 9);
    EXPECT_EQ(player.evil[3].y, 75 + 32);
    EXPECT_EQ(player.evil[4].x, 75 + 16 * 19);
    expect_colour(player.evil[3].x, player.evil[3].y + 5, yellow);
    expect_colour(player.evil[3].x + 2, player.evil[3].y + 5, yellow);
    expect_colour(player.evil[3].x + 29, player.evil[3].y + 5, green);
    expect_colour(player.evil[4].x + 2, player.evil[4].y + 5, green);
    expect_colour(player.evil[4].x + 29, player.evil[4].y + 5, yellow);
    expect_colour(player.evil[4].x + 31, player.evil[4].y + 5, magenta);

    // Out of the view: nothing drawn, and no position left to be hit at.
    ztest::hand_over_scene([&](play_snapshot &s) { s.offset = 24 * 40; });
    draw();
    EXPECT_EQ(player.evil[3].x, 0);
    EXPECT_EQ(player.evil[3].y, 0);
}

TEST_F(level_map_view, shots_and_items_are_drawn_at_their_cells) {
    ztest::hand_over_scene(
        [&](play_snapshot &s) { rls_particle(s.emiter.data(), cell_at(5, 6), 1, 1); });
    r->items[0] = {cell_at(7, 1), 3};
    r->items[1] = {cell_at(8, 1), 9}; // no picture for that kind
    r->items[2] = {cell_at(9, 1), 0};
    draw();
    EXPECT_EQ(player.emiter[0].x, 75 + 80);
    EXPECT_EQ(player.emiter[0].y, 75 + 96);
    expect_colour(156, 172, grey);
    expect_colour(75 + 112 + 3, 91 + 3, SDL_Color{120, 100, 100, 255});
    expect_colour(75 + 128 + 3, 91 + 3, tile_colour(0));
    expect_colour(75 + 144 + 3, 91 + 3, tile_colour(0));
}

// Sprites sharing a cell are drawn the hero first, then the shots, then enemy and item slot by
// slot: what is on top shows the order.
TEST_F(level_map_view, sprites_sharing_a_cell_are_drawn_in_slot_order) {
    const int64_t cell = cell_at(6, 3);
    const int x = 75 + 16 * 6 + 2;
    const int y = 75 + 16 * 3 + 3;
    const SDL_Color item3{120, 100, 100, 255};
    const SDL_Color item2{80, 100, 100, 255};
    struct order_case {
        bool shot, enemy2, item4, enemy5, item7;
        SDL_Color top;
    };
    const order_case cases[] = {
        {true, false, false, false, false, grey}, {true, true, false, false, false, yellow},
        {true, true, true, false, false, item3},  {true, true, true, true, false, green},
        {true, true, true, true, true, item2},    {false, false, true, true, false, green},
        {false, true, true, false, false, item3},
    };
    for (const order_case &c : cases) {
        SCOPED_TRACE(rgb_text(c.top));
        // Only what the case names, all at one cell.
        ztest::hand_over_scene([&](play_snapshot &s) {
            init_particles(s.emiter.data());
            for (enemy_rec &e : s.evil) {
                e.kind = -1;
                e.cell = 0;
            }
            for (level_item &item : s.items) {
                item = {0, 0};
            }
            if (c.shot) {
                rls_particle(s.emiter.data(), cell, 1, 1);
            }
            if (c.enemy2) {
                fill_evil(&s.evil[2], cell, 0);
                s.evil[2].dir = 0; // mirrored: yellow on the left
            }
            if (c.item4) {
                s.items[4] = {static_cast<int32_t>(cell), 3};
            }
            if (c.enemy5) {
                fill_evil(&s.evil[5], cell, 0);
                s.evil[5].dir = 1; // green on the left
            }
            if (c.item7) {
                s.items[7] = {static_cast<int32_t>(cell), 2};
            }
        });
        draw();
        expect_colour(x, y, c.top);
    }
}

// Mirrored sprites drawn from the copies kept at load give the same frame, whole and clipped
// at the frame's bottom and right edges, as reversing them pixel by pixel.
TEST_F(level_map_view, kept_mirrored_copies_draw_the_same_frame) {
    ztest::hand_over_scene([&](play_snapshot &s) {
        s.hero.cell = cell_at(3, 23);
        s.hero.facing = 0;
        fill_evil(&s.evil[0], cell_at(10, 2), 0);
        fill_evil(&s.evil[1], cell_at(28, 23), 0);
        fill_evil(&s.evil[2], cell_at(30, 5), 0);
        for (size_t k = 0; k < 3; ++k) {
            s.evil[k].dir = 0;
            s.evil[k].frame = static_cast<int32_t>(k);
        }
    });
    SDL_Surface *f = frame();
    const size_t bytes = static_cast<size_t>(f->pitch) * f->h;
    srand(1);
    draw();
    const std::vector<uint8_t> reversed(static_cast<uint8_t *>(f->pixels),
                                        static_cast<uint8_t *>(f->pixels) + bytes);
    for (SDL_Surface *picture : hgfx) {
        if (picture) {
            keep_mirrored_copy(picture, picture->w - 1);
        }
    }
    for (SDL_Surface *picture : evil_gfx[0].gfx) {
        keep_mirrored_copy(picture, picture->w - 1);
    }
    ztest::hand_over_scene([&](play_snapshot &s) { s.hero.cell = cell_at(3, 23); });
    forget_kept_frames(); // drawn whole again, from the copies
    srand(1);
    draw();
    const std::vector<uint8_t> from_copies(static_cast<uint8_t *>(f->pixels),
                                           static_cast<uint8_t *>(f->pixels) + bytes);
    free_mirrored_copies();
    EXPECT_TRUE(reversed == from_copies);
}

TEST_F(level_map_view, sprites_in_the_bottom_rows_are_clipped_at_the_frame) {
    ztest::hand_over_scene([&](play_snapshot &s) {
        s.hero.cell = cell_at(3, 23);
        s.hero.facing = 0;
        fill_evil(&s.evil[0], cell_at(28, 23), 0);
        fill_evil(&s.evil[1], cell_at(29, 22), 0);
        s.evil[1].dir = 1;
    });
    draw();
    expect_colour(75 + 48 + 2, 479, blue);
    expect_colour(75 + 16 * 28 + 2, 479, yellow);
}

// The drawing reads every cell from the state: cells far outside the level are never drawn.
TEST_F(level_map_view, a_hero_start_or_enemies_far_outside_the_level_harm_nothing) {
    r->items[0] = {5, 2};
    for (int cell : {INT32_MAX, INT32_MIN, 8000, -100000}) {
        SCOPED_TRACE(cell);
        ztest::hand_over_scene([&](play_snapshot &s) {
            s.hero.cell = cell;
            fill_evil(&s.evil[0], cell, 0);
            fill_evil(&s.evil[1], cell, 0);
            s.evil[1].dir = 1;
        });
        for (const play_input &in : {hold_right, hold_left, hold_jump, hold_shoot}) {
            tick(in);
            draw();
            draw();
        }
        EXPECT_EQ(player.hero.x, 0);
        EXPECT_EQ(player.evil[0].x, 0);
        EXPECT_EQ(player.evil[1].x, 0);
        EXPECT_EQ(cur_scr, scr_game);
    }
}

TEST_F(level_map_view, without_a_level_only_the_background_is_drawn) {
    clear_play_state(player);
    ztest::hand_over_scene([&](play_snapshot &s) { s.hero.cell = 100; });
    draw();
    expect_colour(30, 20, bg_colour); // no top bar
    expect_colour(139, 139, bg_colour);
    EXPECT_EQ(player.hero.x, 0);
}

TEST_F(level_map_view, the_title_and_the_score_line) {
    const char *dir = getenv("ZNK_GAME_DIR");
    const std::string path = std::string(dir ? dir : ".") + "/font/DejaVuSans.ttf";
    font = SDL_InitFont(path.c_str(), 12);
    cfont = SDL_InitFont(path.c_str(), 16);
    // The font belongs to the game's data, not to the tests, so its absence skips the test instead
    // of failing it.
    if (!font || !cfont) {
        SDL_FreeFont(font);
        SDL_FreeFont(cfont);
        GTEST_SKIP() << "no font in the game directory yet";
    }
    snprintf(r->title, sizeof(r->title), "WWWWWWWW");
    draw();
    int white = 0;
    int blue_line = 0;
    for (int y = 15; y < 45; ++y) {
        for (int x = 25; x < 340; ++x) {
            white += same_rgb(pixel_at(frame(), x, y), SDL_Color{255, 255, 255, 255});
        }
        for (int x = 350; x < 615; ++x) {
            const SDL_Color c = pixel_at(frame(), x, y);
            // Counts full-blue pixels that are not white. The limit of 20 below asks only that
            // text is there, without tying the test to exact glyph shapes.
            blue_line += c.b == 255 && !(c.r == 255 && c.g == 255);
        }
    }
    EXPECT_GT(white, 20);
    EXPECT_GT(blue_line, 20);
    SDL_FreeFont(font);
    SDL_FreeFont(cfont);
    // draw uses these globals, so they must not keep pointing at freed fonts.
    font = cfont = nullptr;
}

// The level timer (timer = on) stands between the top bar and the view, and shows the ticks of
// the level's play so far; off, that space is the backdrop.
TEST_F(level_map_view, the_level_timer_shows_only_when_set_on) {
    const char *dir = getenv("ZNK_GAME_DIR");
    const std::string path = std::string(dir ? dir : ".") + "/font/DejaVuSans.ttf";
    font = SDL_InitFont(path.c_str(), 12);
    if (!font) {
        GTEST_SKIP() << "no font in the game directory yet";
    }
    const auto lit = [&]() {
        int n = 0;
        for (int y = 46; y < 75; ++y) {
            for (int x = 75; x < 300; ++x) {
                n += !same_rgb(pixel_at(frame(), x, y), bg_colour);
            }
        }
        return n;
    };
    const auto drawn_at = [&](uint32_t ticks) {
        start_run_count();
        for (uint32_t t = 0; t < ticks; ++t) {
            count_run_tick();
        }
        draw();
        std::vector<SDL_Color> row;
        for (int x = 75; x < 300; ++x) {
            row.push_back(pixel_at(frame(), x, 60));
        }
        return row;
    };
    draw();
    EXPECT_EQ(lit(), 0) << "off by default";
    settings.timer = true;
    drawn_at(10);
    EXPECT_GT(lit(), 20);
    const auto equal = [](const std::vector<SDL_Color> &a, const std::vector<SDL_Color> &b) {
        return std::equal(a.begin(), a.end(), b.begin(), same_rgb);
    };
    EXPECT_TRUE(equal(drawn_at(10), drawn_at(10)));
    EXPECT_FALSE(equal(drawn_at(10), drawn_at(200))) << "0.8 s against 15.0 s";
    settings.timer = false;
    SDL_FreeFont(font);
    font = nullptr;
}

} // namespace

// The backdrop and tiles kept in a layer between scrolls: every frame drawn through it is the
// frame drawn piece by piece, and the layer is drawn again exactly when what it shows changed.
// Where it cannot stand in for the backdrop (one smaller than the frame, a clipped frame, none
// at all) the frame is drawn piece by piece over whatever the frame held. Each step marks one
// backdrop pixel anew in place (the surface, its pixels and format the same, so nothing tells
// the layer): a frame through a kept layer still shows the mark the layer was drawn with.
TEST_F(level_map_view, the_tile_layer_gives_the_frame_drawn_piece_by_piece) {
    SDL_Surface *plain =
        own(SDL_CreateRGBSurfaceWithFormat(0, front_w, front_h, 32, SDL_PIXELFORMAT_ABGR8888));
    for (int c = 0; c < 60; ++c) {
        r->cells[c * cells_per_column + c % 20].tile = c % 15;
    }
    ztest::hand_over_scene([&](play_snapshot &s) { s.hero.cell = 100; });
    SDL_Surface *small_bg = own(picture(320, 240, bg_colour, bg_colour, false));
    SDL_Surface *full_bg = bg;
    SDL_Surface *other_bg = own(picture(640, 480, SDL_Color{9, 8, 7, 255}, bg_colour, false));
    constexpr SDL_Color white{255, 255, 255, 255};
    struct step {
        const char *what;
        std::function<void()> change;
        // 1: the layer is drawn again; 0: kept as it was drawn; -1: the frame drawn without it
        int layer;
        bool clipped = false;
    };
    const SDL_Rect clip{10, 10, 300, 200};
    // Left of the view and below the top bar: the backdrop's own pixel.
    constexpr int mark_x = 2;
    constexpr int mark_y = 470;
    std::string layer_mark; // that pixel of the frame as the layer was last drawn
    const step steps[] = {
        {"the first frame", [] {}, 1},
        {"the same view again", [] {}, 0},
        {"sprites moved",
         [] { ztest::hand_over_scene([&](play_snapshot &s) { s.hero.cell = 130; }); }, 0},
        {"scrolled one column",
         [] { ztest::hand_over_scene([&](play_snapshot &s) { s.offset += cells_per_column; }); },
         1},
        {"a tile changed in view", [&] { r->cells[player.offset + 30].tile = 7; }, 1},
        {"a tile changed out of view", [&] { r->cells[player.offset + view_cells + 5].tile = 7; },
         0},
        {"another backdrop", [&] { bg = other_bg; }, 1},
        {"another tile picture",
         [&] {
             gfx[3] = own(picture(16, 16, SDL_Color{200, 0, 0, 255}, green, false));
         },
         1},
        {"a keyed tile picture",
         [&] {
             gfx[5] = own(picture(16, 16, white, green, false));
             SDL_SetColorKey(gfx[5], SDL_TRUE, SDL_MapRGB(gfx[5]->format, 255, 255, 255));
         },
         1},
        {"a backdrop smaller than the frame", [&] { bg = small_bg; }, -1},
        {"the frame clipped", [&] { bg = full_bg; }, -1, true},
        {"no backdrop", [&] { bg = nullptr; }, -1},
        {"back to the full backdrop", [&] { bg = full_bg; }, 1},
        {"scrolled back",
         [] { ztest::hand_over_scene([&](play_snapshot &s) { s.offset -= cells_per_column; }); },
         1},
    };
    for (const step &s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        const int n = static_cast<int>(&s - steps);
        if (bg && bg->w > mark_x && bg->h > mark_y) {
            const Uint32 mark = SDL_MapRGB(bg->format, static_cast<Uint8>(40 + 9 * n),
                                           static_cast<Uint8>(200 - 7 * n), 77);
            memcpy(static_cast<uint8_t *>(bg->pixels) + mark_y * bg->pitch +
                       mark_x * bg->format->BytesPerPixel,
                   &mark, bg->format->BytesPerPixel);
        }
        SDL_Surface *frames[2] = {frame(), plain};
        for (int way = 0; way < 2; ++way) {
            // What the frame held before: a layer must never stand in for it, nor the frame
            // drawn last.
            SDL_FillRect(frames[way], nullptr, SDL_MapRGB(frames[way]->format, 90, 40, 160));
            forget_kept_frames();
            SDL_SetClipRect(frames[way], s.clipped ? &clip : nullptr);
            srand(11); // the score line's colour
            if (way == 0) {
                render_map(frames[way], player.level);
            } else {
                render_map_whole(frames[way], player.level);
            }
            SDL_SetClipRect(frames[way], nullptr);
        }
        ASSERT_EQ(frames[0]->pitch, frames[1]->pitch);
        const size_t bytes = static_cast<size_t>(frames[0]->pitch) * front_h;
        const size_t mark_at = static_cast<size_t>(mark_y) * frames[0]->pitch + 4 * mark_x;
        std::string whole(static_cast<char *>(frames[1]->pixels), bytes);
        // Through a kept layer, the mark it was drawn with; else the backdrop's as it is.
        if (s.layer == 1) {
            layer_mark = whole.substr(mark_at, 4);
        } else if (s.layer == 0) {
            whole.replace(mark_at, 4, layer_mark);
        }
        EXPECT_TRUE(std::string(static_cast<char *>(frames[0]->pixels), bytes) == whole);
    }
}

// Drawn over the frame before, only where something changed: after every step the frame is
// byte for byte the frame drawn whole (into a frame of its own, without the layer), with the
// same rand() calls; the steps build on each other, and each says whether the frame is drawn
// in part or whole, which a backdrop pixel far from every piece tells: set to a value of its
// own before the frame, it keeps it only when drawn in part. The frames are the map view's with
// what goes over it (the death line).
TEST_F(level_map_view, drawn_where_it_changed_the_frame_is_the_frame_drawn_whole) {
    const char *dir = getenv("ZNK_GAME_DIR");
    const std::string path = std::string(dir ? dir : ".") + "/font/DejaVuSans.ttf";
    font = SDL_InitFont(path.c_str(), 12);
    cfont = SDL_InitFont(path.c_str(), 16);
    SDL_Surface *whole =
        own(SDL_CreateRGBSurfaceWithFormat(0, front_w, front_h, 32, SDL_PIXELFORMAT_ABGR8888));
    SDL_Surface *other =
        own(SDL_CreateRGBSurfaceWithFormat(0, front_w, front_h, 32, SDL_PIXELFORMAT_ABGR8888));
    for (int c = 0; c < 60; ++c) {
        r->cells[c * cells_per_column + c % 20].tile = c % 15;
    }
    snprintf(r->title, sizeof(r->title), "Meadow");
    ztest::hand_over_scene([&](play_snapshot &s) {
        s.score = 120;
        s.hero.cell = cell_at(5, 10);
    });
    r->items[3] = {static_cast<int32_t>(cell_at(9, 10)), 2};
    r->items[4] = {static_cast<int32_t>(cell_at(20, 23)), 4};
    SDL_Surface *target = frame();
    const SDL_Rect clip{10, 10, 300, 200};
    bool clipped = false;
    uint32_t clock = 5000; // the play clock the frames are drawn at
    struct step {
        const char *what;
        std::function<void()> change;
        bool in_part; // drawn over the frame before, where it changed
    };
    const step steps[] = {
        {"the first frame", [] {}, false},
        {"the same view again: the score line's colour", [] {}, true},
        {"the hero one cell on",
         [] { ztest::hand_over_scene([&](play_snapshot &s) { s.hero.cell = cell_at(6, 10); }); },
         true},
        {"the hero turned round",
         [] { ztest::hand_over_scene([&](play_snapshot &s) { s.hero.facing = 0; }); }, true},
        {"the hero in another frame",
         [] { ztest::hand_over_scene([&](play_snapshot &s) { s.hero.frame = 3; }); }, true},
        {"an enemy comes into view",
         [] {
             ztest::hand_over_scene(
                 [&](play_snapshot &s) { fill_evil(&s.evil[2], cell_at(8, 10), 0); });
         },
         true},
        {"the enemy over the item",
         [] {
             ztest::hand_over_scene([&](play_snapshot &s) {
                 s.evil[2].cell = cell_at(9, 10);
                 s.evil[2].dir = 1;
             });
         },
         true},
        {"the enemy past the item, over the hero",
         [] { ztest::hand_over_scene([&](play_snapshot &s) { s.evil[2].cell = cell_at(7, 10); }); },
         true},
        {"a shot flies",
         [] {
             ztest::hand_over_scene(
                 [&](play_snapshot &s) { rls_particle(s.emiter.data(), cell_at(10, 11), 1, 1); });
         },
         true},
        {"the shot on",
         [] {
             ztest::hand_over_scene([&](play_snapshot &s) { s.emiter[0].cell = cell_at(12, 11); });
         },
         true},
        {"the item collected",
         [&] {
             r->items[3] = {0, 0};
         },
         true},
        {"a longer score",
         [] { ztest::hand_over_scene([&](play_snapshot &s) { s.score = 123456; }); }, true},
        {"a life lost", [] { ztest::hand_over_scene([&](play_snapshot &s) { s.lives = 9; }); },
         true},
        {"another title", [&] { snprintf(r->title, sizeof(r->title), "Mountain pass"); }, true},
        {"the level timer on", [] { settings.timer = true; }, true},
        {"the timer on a tick", [] { count_run_tick(); }, true},
        {"the timer on ten seconds",
         [] {
             for (int k = 0; k < 140; ++k) {
                 count_run_tick();
             }
         },
         true},
        {"the level timer off", [] { settings.timer = false; }, true},
        {"a death: its line over the frame", [&] { show_death_line(3, clock); }, true},
        {"the line again, the hero on",
         [&] { ztest::hand_over_scene([&](play_snapshot &s) { s.hero.cell = cell_at(7, 10); }); },
         true},
        {"the line gone a second later", [&] { clock += 1000; }, true},
        {"the last life's line", [&] { show_death_line(0, clock); }, true},
        {"gone again", [&] { clock += 1000; }, true},
        {"the enemy gone",
         [] { ztest::hand_over_scene([&](play_snapshot &s) { s.evil[2].kind = -1; }); }, true},
        {"sprites at the frame's bottom edge",
         [] {
             ztest::hand_over_scene([&](play_snapshot &s) {
                 s.hero.cell = cell_at(3, 23);
                 fill_evil(&s.evil[5], cell_at(28, 23), 0);
             });
         },
         true},
        {"many sprites changed at once",
         [] {
             ztest::hand_over_scene([](play_snapshot &s) {
                 for (int k = 1; k < 60; ++k) {
                     rls_particle(s.emiter.data(), cell_at(1 + k % 30, 2 + k % 19), 1, k % 2);
                 }
             });
         },
         false},
        {"all of them still", [] {}, true},
        {"scrolled one column",
         [] { ztest::hand_over_scene([&](play_snapshot &s) { s.offset += cells_per_column; }); },
         false},
        {"a tile changed in view", [&] { r->cells[player.offset + 30].tile = 7; }, false},
        {"the hero again, after the tiles",
         [] { ztest::hand_over_scene([&](play_snapshot &s) { s.hero.cell = cell_at(4, 23); }); },
         true},
        {"something else drew into the frame",
         [&] {
             SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 90, 40, 160));
             forget_kept_frames();
         },
         false},
        {"the frame clipped", [&] { clipped = true; }, false},
        {"no longer clipped", [&] { clipped = false; }, false},
        {"into another frame", [&] { target = other; }, false},
        {"into that frame again",
         [] { ztest::hand_over_scene([&](play_snapshot &s) { s.hero.cell = cell_at(5, 23); }); },
         true},
        {"back into the first frame", [&] { target = frame(); }, false},
    };
    for (const step &s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        int next_kept = 0;
        // Left of the view, below the top bar; inside the clip.
        const bool in_part = drawn_in_part(target, 20, 150, [&] {
            SDL_SetClipRect(target, clipped ? &clip : nullptr);
            srand(11);
            draw_map_frame(target, clock);
            next_kept = rand();
            SDL_SetClipRect(target, nullptr);
        });
        // The frame whole, without the layer, over what the kept frame held before it.
        SDL_FillRect(whole, nullptr, SDL_MapRGB(whole->format, 90, 40, 160));
        SDL_SetClipRect(whole, clipped ? &clip : nullptr);
        srand(11);
        render_map_whole(whole, player.level);
        draw_over_map(whole, clock);
        const int next_whole = rand();
        SDL_SetClipRect(whole, nullptr);
        EXPECT_EQ(in_part, s.in_part);
        EXPECT_EQ(next_kept, next_whole) << "the same rand() calls";
        if (clipped) {
            continue; // the frame outside the clip holds what it held: compared once unclipped
        }
        EXPECT_EQ(
            memcmp(target->pixels, whole->pixels, static_cast<size_t>(whole->pitch) * front_h), 0);
    }
    settings.timer = false;
    SDL_FreeFont(font);
    SDL_FreeFont(cfont);
    font = cfont = nullptr;
}

// The line after a death: the lives left in words, for one second of the play clock from the
// death, gone when the clock went back; a death that ended the game shows none.
TEST(death_line, names_the_lives_left_for_one_second) {
    const struct {
        int lives_left;
        uint32_t at, now;
        const char *line;
    } cases[] = {
        {9, 5000, 5000, "Ouch! 9 lives left"},
        {2, 5000, 5999, "Ouch! 2 lives left"},
        {1, 5000, 5500, "Ouch! 1 life left"},
        {0, 5000, 5100, "Ouch! Last life"},
        {9, 5000, 6000, ""},
        {9, 5000, 4999, ""},
        {-1, 5000, 5000, ""},
        {3, 0xFFFFFF00u, 100, "Ouch! 3 lives left"},
    };
    for (const auto &c : cases) {
        show_death_line(c.lives_left, c.at);
        EXPECT_EQ(death_line(c.now), c.line) << c.lives_left << " at " << c.now;
    }
    show_death_line(-1, 0);
}
