// SPDX-FileCopyrightText: 2027 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The pictures and fonts of the screens (screens/assets.h).
#include "screens/assets.h"

// Holds the picture and font pointers the screens draw with, null until they are loaded, chooses
// the backdrop for the current level and copies picture sizes into sprite_table.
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
// Row 14 is the level exit; it shares row 0's picture.
const char *const img_str[] = {"black.bmp",  "grass.bmp",  "bluebrick.bmp", "bluesky.bmp",
                               "brick.bmp",  "eblock.bmp", "red_brick.bmp", "sand1.bmp",
                               "sand2.bmp",  "snow.bmp",   "stone.bmp",     "stone2.bmp",
                               "stone3.bmp", "stone4.bmp", "black.bmp",     nullptr};

SDL_Surface *current_backdrop() {
    // Set 0 is left out and falls to bg, as does a number past the table, which would otherwise be
    // read out of range.
    const bool in_set = !custom_level && cur_levels > 0 && cur_levels < backdrop_sets;
    return in_set && set_bg[cur_levels] ? set_bg[cur_levels] : bg;
}

// A picture that is not loaded gives a default sprite_size instead of a null access.
static sprite_size size_of(const SDL_Surface *picture) {
    return picture ? sprite_size{picture->w, picture->h} : sprite_size{};
}

// The loop bounds come from sprite_table, so hgfx and evil_gfx need at least as many slots.
void note_sprite_sizes() {
    for (size_t i = 0; i < sprite_table.hero.size(); ++i) {
        sprite_table.hero[i] = size_of(hgfx[i]);
    }
    for (size_t set = 0; set < sprite_table.enemy.size(); ++set) {
        for (size_t f = 0; f < sprite_table.enemy[set].size(); ++f) {
            sprite_table.enemy[set][f] = size_of(evil_gfx[set].gfx[f]);
        }
    }
    sprite_table.shot = size_of(particles[0]);
}
