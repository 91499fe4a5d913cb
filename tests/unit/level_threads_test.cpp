// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The real 75 ms timer tick against the map view on the main thread, switching levels meanwhile.
#include "unit/level_fixture_test.h"

#include <mutex>

using namespace lvtest;

namespace {

class level_tick_thread : public play_test {
  protected:
    void SetUp() override {
        play_test::SetUp();
        ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0) << SDL_GetError();
        install_pictures();
        // An enemy close by that walks into the hero, items to pick up, an exit to switch to.
        level_rec *r = flat_floor_level(3, "Threads");
        r->enemy_cells[0] = cell_at(7, floor_top);
        r->enemy_cells[1] = cell_at(12, floor_top);
        r->items[0] = {cell_at(3, 17), 1};
        r->items[1] = {cell_at(4, floor_top), 1};
        r->cells[cell_at(30, floor_top)].tile = exit_tile;
        const std::string path = dir.write("threads.zlv", r, sizeof(level_rec));
        free(r);
        custom_level = 1;
        snprintf(custom_lvl, sizeof(custom_lvl), "%s", path.c_str());
    }
    temp_dir dir;
};

TEST_F(level_tick_thread, the_tick_and_the_map_view_share_the_game_lock) {
    {
        lock_hold hold(game_lock);
        reload_level();
        ASSERT_NE(level, nullptr);
        cur_scr = scr_game;
        jump_ok = 1;
    }
    const SDL_TimerID id = SDL_AddTimer(tick_ms, proccess_game, nullptr);
    ASSERT_NE(id, 0);

    int frames = 0;
    int deaths = 0;
    int exits = 0;
    int game_overs = 0;
    int last_lives = lives;
    const Uint32 start = SDL_GetTicks();
    Uint32 next_exit = start + 400;
    Uint32 next_game_over = start + 1300;
    while (static_cast<Sint32>(SDL_GetTicks() - start) < 3000) {
        {
            lock_hold hold(game_lock);
            if (lives < last_lives) {
                ++deaths;
            }
            // Confirm the intro or leave the menu at once, as a quick player would.
            cur_scr = scr_game;
            const Uint32 now = SDL_GetTicks();
            if (static_cast<Sint32>(now - next_exit) >= 0) {
                hero.cell = cell_at(30, floor_top) - offset;
                next_exit = now + 400;
            } else if (static_cast<Sint32>(now - next_game_over) >= 0) {
                lives = -1;
                next_game_over = now + 1300;
            }
            play_map_frame(frame());
            exits += cur_scr == scr_intro;
            game_overs += cur_scr == scr_menu && lives == 10;
            last_lives = lives;
            ++frames;
        }
        SDL_Delay(3);
    }
    SDL_RemoveTimer(id);
    EXPECT_GT(frames, 30);
    EXPECT_GT(deaths, 0) << "the tick ran and the enemy reached the hero";
    EXPECT_GT(exits, 2);
    EXPECT_GT(game_overs, 0);
}

} // namespace
