// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Shared fixture for the map view and the program's side of play: the play core's in-memory
// levels, small test pictures, a clean play state on the play screen.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/run.h"
#include "game_flow.h"
#include "level/level.h"
#include "play/play_fixture.h"
#include "render/render.h"
#include "screens/interface.h"
#include "support/build.h"

namespace lvtest {

// The in-memory levels of the play core's tests.
using playtest::cell_at;
using playtest::flat_floor;
using playtest::flat_floor_level;
using playtest::floor_top;
using playtest::new_level;
using playtest::temp_dir;
using playtest::wall;

// Makes r the player's level as loading it would.
inline void use_level(level_rec *r) {
    playtest::use_level(player, r);
}

// A 24-bit picture whose left half is one colour and right half another, with a white
// (transparent) bottom row unless it is a tile.
inline SDL_Surface *picture(int w, int h, SDL_Color left, SDL_Color right, bool white_row = true) {
    SDL_Surface *s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_BGR24);
    SDL_Rect l{0, 0, w / 2, h};
    SDL_Rect rr{w / 2, 0, w - w / 2, h};
    SDL_FillRect(s, &l, SDL_MapRGB(s->format, left.r, left.g, left.b));
    SDL_FillRect(s, &rr, SDL_MapRGB(s->format, right.r, right.g, right.b));
    if (white_row) {
        SDL_Rect bottom{0, h - 1, w, 1};
        SDL_FillRect(s, &bottom, SDL_MapRGB(s->format, 255, 255, 255));
    }
    return s;
}

// Paints the last column (above the white row) so a test can tell which columns were copied.
inline SDL_Surface *mark_right_edge(SDL_Surface *s, SDL_Color c) {
    SDL_Rect edge{s->w - 1, 0, 1, s->h - 1};
    SDL_FillRect(s, &edge, SDL_MapRGB(s->format, c.r, c.g, c.b));
    return s;
}

constexpr SDL_Color magenta{200, 0, 200, 255};
constexpr SDL_Color red{200, 0, 0, 255};
constexpr SDL_Color blue{0, 0, 200, 255};
constexpr SDL_Color green{0, 200, 0, 255};
constexpr SDL_Color yellow{200, 200, 0, 255};
constexpr SDL_Color grey{90, 90, 90, 255};

// RGB of the pixel at x, y of a 32-bit surface.
inline SDL_Color pixel_at(SDL_Surface *s, int x, int y) {
    const auto *row = static_cast<const Uint8 *>(s->pixels) + y * s->pitch;
    Uint32 v;
    memcpy(&v, row + 4 * x, 4);
    SDL_Color c{0, 0, 0, 255};
    SDL_GetRGB(v, s->format, &c.r, &c.g, &c.b);
    return c;
}

inline bool same_rgb(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

inline std::string rgb_text(SDL_Color c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// Every test starts from an empty play state with no pictures and the game screen shown.
class play_test : public ::testing::Test {
  protected:
    void SetUp() override {
        clear_state();
    }
    void TearDown() override {
        // A game over starts the menu poll, play the tick: no timer is left for the next test,
        // and a run kept is ended as the program's end ends it.
        {
            cleanup_all_timers();
            clear_timed_work();
            end_kept_run();
        }
        SDL_Quit();
        reset_state();
        ztest::leave_screens();
        for (SDL_Surface *s : owned_) {
            SDL_FreeSurface(s);
        }
        owned_.clear();
        if (frame_) {
            SDL_FreeSurface(frame_);
            frame_ = nullptr;
        }
    }

    // Each module's own reset, then what these tests play with: a game of ten lives on the
    // play screen, reached as the game reaches it.
    static void clear_state() {
        reset_state();
        ztest::hand_over_scene([](play_snapshot &s) {
            s.lives = 10;
            // Far enough back that the first shot of a test is never refused by the spacing.
            s.last_fire_ticks = SDL_GetTicks() - 10000;
        });
        ztest::reach_screen(scr_game);
    }
    // Each module's own reset; the player's state under this build's rules, as start-up sets.
    static void reset_state() {
        clear_play_state(player);
        ztest::forget_assets();
        reset_game_progress();
        reset_collect_shader_effect();
        use_live_play_tick();
        player.rules = joystick_build ? joystick_play_rules : standard_play_rules;
    }

    SDL_Surface *own(SDL_Surface *s) {
        owned_.push_back(s);
        return s;
    }

    // Hero 32x64 (red | blue), enemies 32x64 (green | yellow), both with a magenta last
    // column; a 4x4 grey shot, 16x16 items and tiles in colours of their own.
    void install_pictures() {
        for (int i = 0; i < 9; ++i) {
            hgfx[i] = own(mark_right_edge(picture(32, 64, red, blue), magenta));
        }
        for (int i = 0; i < enemy_frames; ++i) {
            evil_gfx[0].gfx[i] = own(mark_right_edge(picture(32, 64, green, yellow), magenta));
        }
        particles[0] = own(picture(4, 5, grey, grey));
        for (int k = 1; k <= 5; ++k) {
            const Uint8 v = static_cast<Uint8>(40 * k);
            collect[k] =
                own(picture(16, 17, SDL_Color{v, 100, 100, 255}, SDL_Color{v, 100, 100, 255}));
        }
        for (int t = 0; t < 15; ++t) {
            const Uint8 v = static_cast<Uint8>(10 + 15 * t);
            gfx[t] =
                own(picture(16, 16, SDL_Color{v, v, 30, 255}, SDL_Color{v, v, 30, 255}, false));
        }
        note_sprite_sizes();
    }

    SDL_Surface *frame() {
        if (!frame_) {
            frame_ =
                SDL_CreateRGBSurfaceWithFormat(0, front_w, front_h, 32, SDL_PIXELFORMAT_ABGR8888);
        }
        return frame_;
    }

    // The map view's whole frame of play, as the frame loop draws it.
    void draw() {
        play_map_frame(frame());
    }

    // As the program runs it: on the play screen only, with what its events ask for.
    void tick(const play_input &in = {}) {
        run_game_tick(in);
    }

  private:
    std::vector<SDL_Surface *> owned_;
    SDL_Surface *frame_ = nullptr;
};

using playtest::hold_jump;
using playtest::hold_left;
using playtest::hold_none;
using playtest::hold_right;
using playtest::hold_shoot;

} // namespace lvtest
