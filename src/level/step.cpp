// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The map view's play step: what a frame of play does before it is drawn. Also the sprite sizes
// the core shares with the program, and each state's event queue.
#include "level/level.h"

sprite_sizes sprite_table{};

const char *const hstr[] = {"hero1.bmp",      "hero2.bmp",      "hero3.bmp",      "hero4.bmp",
                            "hero_jump1.bmp", "hero_shot1.bmp", "hero_shot2.bmp", "hero_shot3.bmp",
                            "hero_shot4.bmp", nullptr};

const char *const enemy_set_dirs[] = {"img/grandma/", nullptr};

void report_play_event(play_state &s, play_event_kind kind, int32_t value) {
    if (s.events.count < play_event_capacity) {
        s.events.at[static_cast<size_t>(s.events.count++)] = play_event{kind, value};
    }
}

play_events take_play_events(play_state &s) {
    const play_events taken = s.events;
    s.events.count = 0;
    return taken;
}

const char *play_warning_text(int32_t warning) {
    switch (static_cast<play_warning>(warning)) {
    case play_warning::move_left_without_level:
        return "Warning: Null level or tiles in move_left";
    case play_warning::move_right_without_level:
        return "Warning: Null level or tiles in move_right";
    case play_warning::shot_outside_level:
        return "Warning: Attempted to fire particle outside level bounds";
    case play_warning::particles_without_level:
        return "Warning: Invalid parameters in proc_particles";
    }
    return "Warning: play refused a step";
}

int view_cell_x(int j) {
    return view_x + j / cells_per_column * cell_px;
}

int view_cell_y(int j) {
    return view_y + j % cells_per_column * cell_px;
}

// The view cell of cell, or -1 outside the view.
static int view_index(const play_state &s, int64_t cell) {
    const int64_t j = cell - s.offset;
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
static void place_sprites(play_state &s) {
    s.hero.x = 0;
    s.hero.y = 0;
    if (s.hero.cell >= 0 && s.hero.cell < view_cells &&
        has_picture(sprite_table.hero[static_cast<size_t>(s.hero.frame)])) {
        s.hero.x = view_cell_x(s.hero.cell);
        s.hero.y = view_cell_y(s.hero.cell);
    }
    for (shot_rec &shot : s.emiter) {
        shot.x = 0;
        shot.y = 0;
        const int j = shot.flying != 0 ? view_index(s, shot.cell) : -1;
        if (j >= 0 && has_picture(sprite_table.shot)) {
            shot.x = view_cell_x(j);
            shot.y = view_cell_y(j);
        }
    }
    for (enemy_rec &e : s.evil) {
        e.x = 0;
        e.y = 0;
        const int j = view_index(s, e.cell);
        if (j >= 0 && enemy_drawn(e)) {
            e.x = view_cell_x(j);
            e.y = view_cell_y(j);
        }
    }
}

static void advance_walking_animation(play_state &s) {
    if (s.hero_ani != 1) {
        return;
    }
    s.walk_step = (s.walk_step + 1) % 4;
    s.hero.frame = s.walk_step;
}

void play_frame_step(play_state &s, uint32_t now_ms) {
    logic(s, now_ms);
    const level_rec *record = s.level;
    if (!record) {
        return;
    }
    advance_walking_animation(s);
    if (s.hero.frame < 0 || s.hero.frame >= hgfx_slots) {
        report_play_event(s, play_event_kind::hero_frame_reset, s.hero.frame);
        s.hero.frame = 0;
    }
    place_sprites(s);

    // The exit: only the hero's top-left body cell counts, where it is now or where a tick
    // since the last frame left it.
    const bool exit_passed = s.exit_reached_in_tick;
    s.exit_reached_in_tick = false;
    const int64_t a = hero_abs_cell(s);
    if ((cell_in_level(a) && record->cells[a].tile == exit_tile) || exit_passed) {
        report_play_event(s, play_event_kind::level_exit);
    }
    if (s.lives < 0) {
        report_play_event(s, play_event_kind::game_over);
    }
}
