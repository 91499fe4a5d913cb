// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The map view's play step: what a frame of play does before it is drawn. Also the rules row,
// the sprite sizes and the event queue the core shares with the program.
#include "level/level.h"

#include <cstdio>

sprite_sizes sprite_table{};

const char *const hstr[] = {"hero1.bmp",      "hero2.bmp",      "hero3.bmp",      "hero4.bmp",
                            "hero_jump1.bmp", "hero_shot1.bmp", "hero_shot2.bmp", "hero_shot3.bmp",
                            "hero_shot4.bmp", nullptr};

const char *const enemy_set_dirs[] = {"img/grandma/", nullptr};

static play_rules rules = standard_play_rules;

void set_play_rules(const play_rules &r) {
    rules = r;
}

const play_rules &current_play_rules() {
    return rules;
}

static play_events pending{};

void report_play_event(play_event_kind kind, int32_t value) {
    // Nothing reports more than a handful in one tick or frame; a caller that never takes them
    // (a tool) only loses the newest.
    if (pending.count < play_event_capacity) {
        pending.at[static_cast<size_t>(pending.count++)] = play_event{kind, value};
    }
}

play_events take_play_events() {
    const play_events taken = pending;
    pending.count = 0;
    return taken;
}

int view_cell_x(int j) {
    return view_x + j / cells_per_column * cell_px;
}

int view_cell_y(int j) {
    return view_y + j % cells_per_column * cell_px;
}

// The view cell of cell, or -1 outside the view.
static int view_index(int64_t cell) {
    const int64_t j = cell - offset;
    return j >= 0 && j < view_cells ? static_cast<int>(j) : -1;
}

static bool has_picture(const sprite_size &size) {
    return size.w != 0;
}

static bool enemy_drawn(const enemy_rec &e) {
    if (e.kind == -1 || !e.sprites || e.frame < 0 || e.frame >= enemy_drawn_frames) {
        return false;
    }
    const std::ptrdiff_t set = e.sprites - evil_gfx;
    return set >= 0 && set < enemy_sets &&
           has_picture(sprite_table.enemy[static_cast<size_t>(set)][static_cast<size_t>(e.frame)]);
}

// The hit tests read where things stand on the frame: whatever the map view does not draw (it
// left the view, or its picture is missing) has no position, so it cannot hit from where it
// used to be.
static void place_sprites() {
    hero.x = 0;
    hero.y = 0;
    if (hero.cell >= 0 && hero.cell < view_cells &&
        has_picture(sprite_table.hero[static_cast<size_t>(hero.frame)])) {
        hero.x = view_cell_x(hero.cell);
        hero.y = view_cell_y(hero.cell);
    }
    for (shot_rec &s : emiter) {
        s.x = 0;
        s.y = 0;
        const int j = s.flying != 0 ? view_index(s.cell) : -1;
        if (j >= 0 && has_picture(sprite_table.shot)) {
            s.x = view_cell_x(j);
            s.y = view_cell_y(j);
        }
    }
    for (enemy_rec &e : evil) {
        e.x = 0;
        e.y = 0;
        const int j = view_index(e.cell);
        if (j >= 0 && enemy_drawn(e)) {
            e.x = view_cell_x(j);
            e.y = view_cell_y(j);
        }
    }
}

static void advance_walking_animation() {
    if (hero_ani != 1) {
        return;
    }
    walk_step = (walk_step + 1) % 4;
    hero.frame = walk_step;
}

void play_frame_step(level_rec *record, uint32_t now_ms) {
    logic(now_ms);
    if (!record) {
        return;
    }
    advance_walking_animation();
    if (hero.frame < 0 || hero.frame >= hgfx_slots) {
        printf("Warning: Invalid hero animation index: %d\n", hero.frame);
        hero.frame = 0;
    }
    place_sprites();

    // The exit: only the hero's top-left body cell counts, where it is now or where a tick
    // since the last frame left it.
    const bool exit_passed = exit_reached_in_tick;
    exit_reached_in_tick = false;
    const int64_t a = hero_abs_cell();
    if ((cell_in_level(a) && record->cells[a].tile == exit_tile) || exit_passed) {
        report_play_event(play_event_kind::level_exit);
    }
    if (lives < 0) {
        report_play_event(play_event_kind::game_over);
    }
}
