// SPDX-FileCopyrightText: 2027 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The pictures going (as shut-down's free_assets lets them go, here without freeing: the test
// owns them) leave nothing made from them: each module's registered release drops its tables,
// layers and kept frames, so pictures loaded again (at the same addresses, as often as not) are
// drawn from afresh.
#include <algorithm>

#include "unit/level_fixture_test.h"

namespace lvtest {
namespace {

class forget_assets_test : public play_test {
  protected:
    void SetUp() override {
        play_test::SetUp();
        install_pictures();
        bg = own(picture(640, 480, SDL_Color{1, 2, 3, 255}, SDL_Color{1, 2, 3, 255}, false));
        level_rec *level = new_level();
        level->start_cell = cell_at(5, 10);
        use_level(level);
        const char *dir = getenv("ZNK_GAME_DIR");
        const std::string path = std::string(dir ? dir : ".") + "/font/DejaVuSans.ttf";
        font = SDL_InitFont(path.c_str(), 12);
        cfont = SDL_InitFont(path.c_str(), 16);
    }
    void TearDown() override {
        SDL_FreeFont(font);
        SDL_FreeFont(cfont);
        play_test::TearDown();
    }
};

// The pictures loaded again where the old ones were (the same addresses, other pixels): the map
// view's frame is the one drawn whole from them, not one built on what it kept of the old.
TEST_F(forget_assets_test, pictures_loaded_again_at_the_same_addresses_are_drawn_afresh) {
    for (int c = 0; c < 60; ++c) {
        player.level->cells[c * cells_per_column + c % 20].tile = c % 15;
    }
    SDL_Surface *target = frame();
    SDL_Surface *whole =
        own(SDL_CreateRGBSurfaceWithFormat(0, front_w, front_h, 32, SDL_PIXELFORMAT_ABGR8888));
    render_map(target, player.level);
    render_map(target, player.level);
    ASSERT_NE(evil_gfx[0].gfx[0], nullptr);
    SDL_Surface *tiles[15];
    std::copy(gfx, gfx + 15, tiles);
    SDL_Surface *backdrop = bg;
    SDL_Font *kept_font = font;
    SDL_Font *kept_cfont = cfont;
    ztest::forget_assets();
    for (int i = 0; i < enemy_frames; ++i) {
        EXPECT_EQ(evil_gfx[0].gfx[i], nullptr) << "enemy picture " << i;
    }
    // Loaded again: the same surfaces hold other pictures now.
    install_pictures();
    std::copy(tiles, tiles + 15, gfx);
    for (int t = 0; t < 15; ++t) {
        SDL_FillRect(gfx[t], nullptr, SDL_MapRGB(gfx[t]->format, 200, static_cast<Uint8>(t), 9));
    }
    bg = backdrop;
    SDL_FillRect(bg, nullptr, SDL_MapRGB(bg->format, 7, 70, 140));
    font = kept_font;
    cfont = kept_cfont;
    srand(3);
    render_map(target, player.level);
    srand(3);
    render_map_whole(whole, player.level);
    EXPECT_EQ(memcmp(target->pixels, whole->pixels, static_cast<size_t>(whole->pitch) * front_h),
              0);
}

} // namespace
} // namespace lvtest
