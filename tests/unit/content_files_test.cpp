// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The built resource directory: every picture, sound, the music, the font and all sixteen levels
// are there and load the way the screens need them.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/game.h"
#include "level/level.h"

namespace {

std::string game_path(const std::string &name) {
    const char *dir = getenv("ZNK_GAME_DIR");
    return std::string(dir ? dir : ".") + "/" + name;
}

struct picture_need {
    std::string name;
    int w; // 0: any width up to max_w
    int h;
    int bytes_per_pixel;
    bool sprite; // white-keyed, drawn by its top-left corner over other things
};

std::vector<picture_need> picture_needs() {
    std::vector<picture_need> needs;
    for (int i = 0; img_str[i]; ++i) {
        needs.push_back({std::string("img/") + img_str[i], 16, 16, 3, false});
    }
    for (int i = 0; hstr[i]; ++i) {
        needs.push_back({std::string("img/hero/") + hstr[i], 32, 64, 3, true});
    }
    for (int i = 1; i <= enemy_frames; ++i) {
        needs.push_back({"img/grandma/evil" + std::to_string(i) + ".bmp", 32, 64, 3, true});
    }
    for (int i = 1; i <= 6; ++i) {
        needs.push_back({"img/col" + std::to_string(i) + ".bmp", 16, 16, 3, true});
    }
    // The credits blend reads both at every pixel of the frame, three bytes a pixel.
    needs.push_back({"img/logo.bmp", front_w, front_h, 3, false});
    needs.push_back({"img/bg.bmp", front_w, front_h, 3, false});
    return needs;
}

struct surface_deleter {
    void operator()(SDL_Surface *s) const {
        SDL_FreeSurface(s);
    }
};
using surface_ptr = std::unique_ptr<SDL_Surface, surface_deleter>;

surface_ptr load(const std::string &name) {
    return surface_ptr(SDL_LoadBMP(game_path(name).c_str()));
}

bool is_white(SDL_Surface *s, int x, int y) {
    const uint8_t *p =
        static_cast<const uint8_t *>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    uint32_t value = 0;
    memcpy(&value, p, s->format->BytesPerPixel);
    uint8_t r, g, b;
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return r == 255 && g == 255 && b == 255;
}

TEST(content_pictures, every_picture_loads_at_its_size_and_depth) {
    for (const picture_need &need : picture_needs()) {
        SCOPED_TRACE(need.name);
        surface_ptr s = load(need.name);
        ASSERT_TRUE(s) << SDL_GetError();
        EXPECT_EQ(s->w, need.w);
        EXPECT_EQ(s->h, need.h);
        EXPECT_EQ(s->format->BytesPerPixel, need.bytes_per_pixel);
    }
}

// The hero and enemies are drawn without their last column (or, mirrored, their first column
// and row), so nothing may be painted there; they stand on their bottom row.
TEST(content_pictures, sprites_keep_clear_edges_and_stand_on_their_bottom_row) {
    for (const picture_need &need : picture_needs()) {
        if (!need.sprite) {
            continue;
        }
        SCOPED_TRACE(need.name);
        surface_ptr s = load(need.name);
        ASSERT_TRUE(s);
        int painted = 0;
        for (int y = 0; y < s->h; ++y) {
            for (int x = 0; x < s->w; ++x) {
                painted += is_white(s.get(), x, y) ? 0 : 1;
            }
        }
        EXPECT_GT(painted, s->w * s->h / 10) << "hardly anything painted";
        EXPECT_LT(painted, s->w * s->h) << "no transparent white at all";
        if (s->h != 64) {
            continue; // items float where they lie
        }
        for (int y = 0; y < s->h; ++y) {
            EXPECT_TRUE(is_white(s.get(), 0, y)) << "column 0, row " << y;
            EXPECT_TRUE(is_white(s.get(), s->w - 1, y)) << "last column, row " << y;
        }
        for (int x = 0; x < s->w; ++x) {
            EXPECT_TRUE(is_white(s.get(), x, 0)) << "row 0, column " << x;
        }
        // In the jump the legs are tucked up; the granny's last frame is a puff of smoke.
        if (need.name.find("jump") != std::string::npos ||
            need.name.find("evil8") != std::string::npos) {
            continue;
        }
        bool feet = false;
        for (int x = 0; x < s->w; ++x) {
            feet = feet || !is_white(s.get(), x, s->h - 1);
        }
        EXPECT_TRUE(feet) << "nothing on the bottom row";
    }
}

// The shot and the maker's badge. The badge sits below the intro's black box (which ends at
// y 430) in the bottom-left corner.
TEST(content_pictures, shot_and_badge_fit_where_they_are_drawn) {
    surface_ptr shot = load("img/shot.bmp");
    ASSERT_TRUE(shot);
    // Between two ticks a shot and a granny walking into it close by 48 pixels; the hit test
    // compares whole pictures, so the shot must span 48 - 32 pixels or it can slip past.
    EXPECT_EQ(shot->w, 16);
    EXPECT_LE(shot->h, 16);
    EXPECT_TRUE(is_white(shot.get(), 0, 0));
    surface_ptr badge = load("img/vlm.bmp");
    ASSERT_TRUE(badge);
    EXPECT_LE(badge->h, front_h - 430);
    EXPECT_LE(badge->w, front_w / 2);
}

class content_audio : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 4096), 0) << Mix_GetError();
    }
    void TearDown() override {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }
};

TEST_F(content_audio, sounds_load_and_the_soundtrack_lasts_a_minute) {
    for (const char *name :
         {"snd/open.wav", "snd/line.wav", "snd/fire.wav", "snd/scream.wav", "snd/death.wav"}) {
        SCOPED_TRACE(name);
        Mix_Chunk *chunk = Mix_LoadWAV(game_path(name).c_str());
        ASSERT_TRUE(chunk) << Mix_GetError();
        // 44100 Hz stereo 16-bit: 176,400 bytes a second; every sound lasts 50 ms to 3 s.
        EXPECT_GT(chunk->alen, 176400u / 20);
        EXPECT_LT(chunk->alen, 176400u * 3);
        Mix_FreeChunk(chunk);
    }
    Mix_Music *music = Mix_LoadMUS(game_path("snd/soundtrack.mp3").c_str());
    ASSERT_TRUE(music) << Mix_GetError();
    EXPECT_GE(Mix_MusicDuration(music), 60.0);
    Mix_FreeMusic(music);
}

TEST(content_font, the_font_opens_at_both_sizes) {
    ASSERT_EQ(TTF_Init(), 0);
    for (int points : {12, 16}) {
        TTF_Font *f = TTF_OpenFont(game_path("font/DejaVuSans.ttf").c_str(), points);
        EXPECT_TRUE(f) << TTF_GetError();
        if (f) {
            TTF_CloseFont(f);
        }
    }
    TTF_Quit();
}

TEST(content_levels, sixteen_level_files_of_the_exact_size_with_start_exit_and_title) {
    for (const char *set : {"", "Brannock/"}) {
        for (int n = 1; n <= 8; ++n) {
            std::string name = std::string(set) + "level/level" + std::to_string(n) + ".zlv";
            SCOPED_TRACE(name);
            FILE *f = fopen(game_path(name).c_str(), "rb");
            ASSERT_TRUE(f);
            std::vector<char> bytes(sizeof(level_rec) + 1);
            size_t got = fread(bytes.data(), 1, bytes.size(), f);
            fclose(f);
            ASSERT_EQ(got, 64860u);
            level_rec rec;
            memcpy(&rec, bytes.data(), sizeof rec);
            size_t title_len = strnlen(rec.title, sizeof rec.title);
            EXPECT_GT(title_len, 0u);
            EXPECT_LT(title_len, sizeof rec.title);
            // The start cell is view-relative with the view at the left end: it must be visible.
            EXPECT_GE(rec.start_cell, 0);
            EXPECT_LT(rec.start_cell, view_cells);
            EXPECT_FALSE(rec.cells[rec.start_cell].solid);
            int exits = 0;
            for (const level_cell &c : rec.cells) {
                exits += c.tile == exit_tile ? 1 : 0;
            }
            EXPECT_GT(exits, 0);
            for (int cell : rec.enemy_cells) {
                EXPECT_TRUE(cell >= 0 && cell < level_cells) << cell;
            }
            for (const level_item &item : rec.items) {
                EXPECT_TRUE(item.cell >= 0 && item.cell < level_cells) << item.cell;
            }
        }
    }
}

} // namespace
