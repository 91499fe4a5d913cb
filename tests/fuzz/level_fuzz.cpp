// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Fuzz target: arbitrary bytes played as a level. The first 64,860 bytes are the level file,
// loaded the game's way (reload_level on a --run file); the bytes after it, if any, script the
// held play input of each tick. Every input plays the same number of ticks, with a frame of
// the map view after every second tick (as on a slow machine), drawn into a 640x480 frame
// with small test pictures in the slots.
#include <SDL.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../sdl_dbus_leak.h"
#include "core/game.h"
#include "level/level.h"
#include "render/render.h"
#include "screens/interface.h"

namespace {

constexpr int ticks_per_input = 256;
constexpr int ticks_per_frame = 2; // the map view's loops over every sprite slot are the cost
constexpr size_t record_size = sizeof(level_rec);

// A picture of the game's depth (24 bits) with a white corner, so keyed blits skip pixels.
SDL_Surface *test_picture(int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface *picture = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_BGR24);
    if (!picture) {
        abort();
    }
    SDL_FillRect(picture, nullptr, SDL_MapRGB(picture->format, r, g, b));
    SDL_Rect corner{0, 0, w / 3, h / 3};
    SDL_FillRect(picture, &corner, SDL_MapRGB(picture->format, 255, 255, 255));
    return picture;
}

// The level title is text from the file, so the real font draws it when one is at hand.
void open_font() {
    const char *dir = getenv("ZNK_GAME_DIR");
    if (!dir) {
        return;
    }
    const std::string path = std::string(dir) + "/font/DejaVuSans.ttf";
    if (access(path.c_str(), R_OK) == 0) {
        font = SDL_InitFont(path.c_str(), 12);
        cfont = SDL_InitFont(path.c_str(), 16);
    }
}

bool set_up() {
    // Play lines ("Collected item", warnings) would drown the fuzzer's own report on stderr.
    if (!freopen("/dev/null", "w", stdout)) {
        abort();
    }
    if (SDL_Init(SDL_INIT_TIMER) != 0) {
        abort();
    }
    front = SDL_CreateRGBSurfaceWithFormat(0, front_w, front_h, 32, SDL_PIXELFORMAT_ABGR8888);
    for (int i = 0; img_str[i]; ++i) {
        gfx[i] = test_picture(cell_px, cell_px, 20 * i, 100, 200);
    }
    for (int i = 0; hstr[i]; ++i) {
        hgfx[i] = test_picture(32, 64, 200, 20 * i, 40);
    }
    for (int i = 0; i < 6; ++i) {
        collect[i] = test_picture(cell_px, cell_px, 250, 200, 30 * i);
    }
    particles[0] = test_picture(8, 8, 255, 255, 0);
    for (int i = 0; i < enemy_frames; ++i) {
        evil_gfx[0].gfx[i] = test_picture(32, 64, 240, 100, 20 * i);
    }
    evil_gfx[0].num = 0;
    note_sprite_sizes();
    open_font();

    static char path[] = "/tmp/znk-level-fuzz-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        abort();
    }
    close(fd);
    custom_level = 1;
    snprintf(custom_lvl, sizeof custom_lvl, "%s", path);
    return true;
}

void write_level_file(const uint8_t *data, size_t size) {
    FILE *file = fopen(custom_lvl, "wb");
    if (!file) {
        abort();
    }
    if (size && fwrite(data, 1, size, file) != size) {
        abort();
    }
    fclose(file);
}

// Held input of tick t: a scripted byte when the input has a script, else walking right
// with a jump and a shot now and then, and a few steps back.
play_input input_for(int t, const uint8_t *script, size_t script_size) {
    play_input in{};
    const uint8_t bits = script_size
                             ? script[t % script_size]
                             : static_cast<uint8_t>((t % 40 < 30 ? 2 : 1) | (t % 9 == 0 ? 4 : 0) |
                                                    (t % 13 == 0 ? 8 : 0));
    in.left = bits & 1;
    in.right = bits & 2;
    in.jump = bits & 4;
    in.shoot = bits & 8;
    return in;
}

// What a new game starts from, so that each input plays the same way whatever came before.
void new_game_state() {
    clear_play_state();
    score = 0;
    lives = 10;
    cur_level = 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool ready = set_up();
    (void)ready;
    const size_t level_size = size < record_size ? size : record_size;
    write_level_file(data, level_size);
    const uint8_t *script = data + level_size;
    const size_t script_size = size - level_size;

    lock_hold hold(game_lock);
    new_game_state();
    reload_level();
    if (level) {
        // The kinds were rolled from the clock; fixed ones keep each input repeatable.
        for (int i = 0; i < max_items; ++i) {
            if (level->items[i].type != 0) {
                level->items[i].type = 1 + i % 5;
            }
        }
    }
    srand(1);
    cur_scr = scr_game;
    for (int t = 0; t < ticks_per_input; ++t) {
        run_game_tick(input_for(t, script, script_size));
        if (t % ticks_per_frame == 0) {
            play_map_frame(front);
        }
        // A finished level shows its intro and a lost game the menu: play straight on.
        cur_scr = scr_game;
        // One tick's worth of time passes for the shot spacing.
        last_fire_ticks -= tick_ms;
    }
    // The game over started the menu poll; nothing here may outlive the input.
    cleanup_all_timers();
    reset_collect_shader_effect();
    return 0;
}
