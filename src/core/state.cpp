// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Definitions of the core shared state, the path buffer and the sound helper.
#include "core/game.h"
#include "core/sounds.h"

#include <cstdio>
#include <cstring>

#include "level/level.h"
#include "screens/interface.h"
#include "support/pixelbuffer.h"
#include "support/releases.h"

play_state player{};

int cur_scr = scr_intro;
int active = 1;
int WIDTH = 1440;
int HEIGHT = 1080;
SDL_Window *window = nullptr;
SDL_Surface *front = nullptr;

SDL_Surface *gfx[gfx_slots] = {};
SDL_Surface *hgfx[hgfx_slots] = {};
SDL_Surface *collect[collect_slots] = {};
SDL_Surface *particles[particle_slots] = {};
SDL_Surface *bg = nullptr;
SDL_Surface *set_bg[backdrop_sets] = {};
SDL_Surface *logo = nullptr;
SDL_Surface *vlm = nullptr;
SDL_Font *font = nullptr;
SDL_Font *cfont = nullptr;
Mix_Chunk *intro_snd = nullptr;
Mix_Chunk *collect_snd = nullptr;
Mix_Chunk *fire_snd = nullptr;
Mix_Chunk *kill_snd = nullptr;
Mix_Chunk *death_snd = nullptr;
Mix_Music *game_track = nullptr;

// Row 14 is the level exit; it shares row 0's picture.
const char *const img_str[] = {"black.bmp",  "grass.bmp",  "bluebrick.bmp", "bluesky.bmp",
                               "brick.bmp",  "eblock.bmp", "red_brick.bmp", "sand1.bmp",
                               "sand2.bmp",  "snow.bmp",   "stone.bmp",     "stone2.bmp",
                               "stone3.bmp", "stone4.bmp", "black.bmp",     nullptr};

SDL_Joystick *stick = nullptr;

SDL_TimerID check_in = 0;

void reset_game_progress() {
    player.score = 0;
    player.lives = 0;
    cur_level = 0;
    cur_levels = 0;
    custom_level = 0;
    memset(custom_lvl, 0, sizeof(custom_lvl));
}

void forget_assets() {
    memset(gfx, 0, sizeof(gfx));
    memset(hgfx, 0, sizeof(hgfx));
    memset(collect, 0, sizeof(collect));
    memset(particles, 0, sizeof(particles));
    bg = nullptr;
    memset(set_bg, 0, sizeof(set_bg));
    logo = nullptr;
    vlm = nullptr;
    font = nullptr;
    cfont = nullptr;
    intro_snd = nullptr;
    collect_snd = nullptr;
    fire_snd = nullptr;
    kill_snd = nullptr;
    death_snd = nullptr;
    game_track = nullptr;
    // Each module's own tables, layers and kept frames of the pictures that are going.
    release_kept_assets();
    note_sprite_sizes();
}

static char sbuf[4096];

SDL_Surface *current_backdrop() {
    const bool in_set = !custom_level && cur_levels > 0 && cur_levels < backdrop_sets;
    return in_set && set_bg[cur_levels] ? set_bg[cur_levels] : bg;
}

const char *get_path(const char *, const char *name) {
    snprintf(sbuf, 4095, "%s", name ? name : "");
    return sbuf;
}

void play_sound(Mix_Chunk *chunk) {
    if (!chunk) {
        return;
    }
    Mix_PlayChannel(-1, chunk, 0);
}
