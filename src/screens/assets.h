// SPDX-FileCopyrightText: 2027 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The pictures and fonts the screens draw with, loaded once at start-up (core/startup.cpp) and
// read-only until shut-down. The sounds: screens/sounds.h.
#pragma once

#include <SDL.h>

#include "level/level.h"
#include "support/font.h"

constexpr int gfx_slots = 16;
constexpr int collect_slots = 8;
constexpr int particle_slots = 4;

extern SDL_Surface *gfx[gfx_slots];
extern SDL_Surface *hgfx[hgfx_slots];
extern SDL_Surface *collect[collect_slots];
extern SDL_Surface *particles[particle_slots];
extern SDL_Surface *bg;
// A level set's own backdrop from its directory, by set number; null where a set has none (the
// game's own set always uses bg).
constexpr int backdrop_sets = 2;
extern SDL_Surface *set_bg[backdrop_sets];
extern SDL_Surface *logo;
extern SDL_Surface *vlm;
extern SDL_Font *font;
extern SDL_Font *cfont;

// The backdrop of the map view, the level intro and the pause screen: the played set's own,
// else the shared one. A --run level has no set and uses the shared one.
SDL_Surface *current_backdrop();

// Null-terminated picture name tables.
extern const char *const img_str[];

// The sizes of the loaded hero, shot and enemy pictures into the core's sprite table; after
// every change of those pictures.
void note_sprite_sizes();
