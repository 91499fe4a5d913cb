// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Fuzz target: arbitrary bytes played as a demo, the way play-back plays one: read, its level
// loaded from the resource directory and its start state checked and restored, then its first
// ticks played with the real tick and map view into an offscreen frame, with the game's own
// pictures (their sizes decide the hit tests). The level checksum is not compared, so that a
// changed start state or entry still plays: the checks play relies on are the others.
#include <SDL.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../sdl_dbus_leak.h"
#include "core/demo.h"
#include "core/game.h"
#include "level/level.h"
#include "render/render.h"
#include "screens/interface.h"

namespace {

constexpr size_t ticks_per_input = 24;

bool set_up() {
    // Play lines ("Collected item", warnings) would drown the fuzzer's own report on stderr.
    if (!freopen("/dev/null", "w", stdout)) {
        abort();
    }
    const char *dir = getenv("ZNK_GAME_DIR");
    if (!dir || chdir(dir) != 0 || SDL_Init(SDL_INIT_TIMER) != 0) {
        fprintf(stderr, "demo_play_fuzz: set ZNK_GAME_DIR to the resource directory\n");
        abort();
    }
    front = SDL_CreateRGBSurfaceWithFormat(0, front_w, front_h, 32, SDL_PIXELFORMAT_ABGR8888);
    load_pictures();
    if (!front || !particles[0] || !hgfx[0] || !evil_gfx[0].gfx[0]) {
        abort();
    }
    const std::string font_path = std::string(dir) + "/font/DejaVuSans.ttf";
    font = SDL_InitFont(font_path.c_str(), 12);
    cfont = SDL_InitFont(font_path.c_str(), 16);
    tick_in_frame_loop = true;
    return true;
}

void play(const demo &d) ZNK_REQUIRES(game_lock) {
    const demo_header &h = d.header;
    std::vector<uint8_t> bytes;
    if (!read_level_file(h.level_path.c_str(), bytes)) {
        return;
    }
    level_rec *record = load_level_bytes(bytes.data(), bytes.size());
    std::string error;
    if (!record || !check_demo_start(h.start, *record, error)) {
        if (record && error.empty()) {
            abort(); // every refusal carries a reason for the player
        }
        release_level(record);
        return;
    }
    if (level) {
        release_level(level);
    }
    level = record;
    restore_play_snapshot(h.start);
    for (enemy_rec &e : evil) {
        e.sprites = e.kind >= 0 && e.kind < enemy_sets ? &evil_gfx[e.kind] : nullptr;
    }
    srand(h.seed);
    cur_scr = scr_game;
    for (size_t t = 0; t < d.entries.size() && t < ticks_per_input && cur_scr == scr_game; ++t) {
        const demo_entry &e = d.entries[t];
        if (e.frames > h.frames_per_tick) {
            abort(); // the reader refuses these
        }
        set_play_clock(e.clock);
        run_game_tick(e.input);
        for (int f = 0; f < e.frames && cur_scr == scr_game; ++f) {
            set_play_clock(e.clock + static_cast<uint32_t>(f * tick_ms / h.frames_per_tick));
            play_map_frame(front);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool ready = set_up();
    (void)ready;
    demo d;
    std::string error;
    if (!parse_demo(data, size, d, error)) {
        return 0;
    }
    lock_hold hold(game_lock);
    clear_play_state();
    reset_game_progress();
    play(d);
    // A game over starts the menu poll; nothing here may outlive the input.
    cleanup_all_timers();
    reset_collect_shader_effect();
    return 0;
}
