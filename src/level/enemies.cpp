// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Enemies and shots: firing, the shots' flight, the enemies' fall, walk and charge, hits.
#include "level/level.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

// Shots move only while their cell lies in this range.
constexpr int shot_first_cell = 25;
constexpr int shot_last_cell = 7975;
constexpr int shot_step = 2 * cells_per_column; // two columns per tick
constexpr int near_cells = 95;
constexpr int near_columns = 2;
constexpr int last_walk_frame = 4; // the walking frames are 0..4
constexpr int dying_frame = 5;
constexpr int last_dying_frame = 7;

static int64_t column_of(int64_t cell) {
    return cell < 0 ? 0 : cell / cells_per_column;
}

static int64_t distance(int64_t a, int64_t b) {
    return a > b ? a - b : b - a;
}

// The size of the picture an enemy is drawn with now; width 0 when it has none.
static sprite_size enemy_picture(const enemy_rec &e) {
    if (!e.sprites || e.frame < 0 || e.frame >= enemy_drawn_frames) {
        return sprite_size{};
    }
    const std::ptrdiff_t set = e.sprites - evil_gfx;
    if (set < 0 || set >= enemy_sets) {
        return sprite_size{};
    }
    return sprite_table.enemy[static_cast<size_t>(set)][static_cast<size_t>(e.frame)];
}

static sprite_size hero_picture(const play_state &s) {
    if (s.hero.frame < 0 || s.hero.frame >= hgfx_slots) {
        return sprite_size{};
    }
    return sprite_table.hero[s.hero.frame];
}

static bool on_frame(int x, int y) {
    return x >= 1 && x <= front_w - 1 && y >= 1 && y <= front_h - 1;
}

static void move_shots(play_state &s) {
    for (int i = 0; i < max_shots; ++i) {
        shot_rec &shot = s.emiter[i];
        if (shot.flying == 0) {
            continue;
        }
        // Only the cell the shot is in is tested, not the column it passes.
        if (shot.cell < shot_first_cell || shot.cell > shot_last_cell ||
            tile_solid_safe(s, shot.cell)) {
            shot.flying = 0;
        } else if (shot.dir == 1) {
            if (shot.cell <= level_cells - 1 - shot_step) {
                shot.cell += shot_step;
            } else {
                shot.flying = 0;
            }
        } else if (shot.cell >= shot_step) {
            shot.cell -= shot_step;
        } else {
            shot.flying = 0;
        }
    }
}

static bool enemy_is_near(const play_state &s, int slot) {
    const int64_t c = s.evil[slot].cell;
    const int64_t h = hero_abs_cell(s);
    return distance(c, h) <= near_cells && distance(column_of(c), column_of(h)) <= near_columns &&
           s.lost_focus[slot] == 0;
}

// The four cells of a body's column starting at top cell c.
static bool column_free(const play_state &s, int64_t c) {
    for (int64_t t = c; t < c + body_rows; ++t) {
        if (tile_solid_safe(s, t)) {
            return false;
        }
    }
    return true;
}

static void walk_enemy(play_state &s, int slot, int step) {
    enemy_rec &e = s.evil[slot];
    const int64_t c = e.cell;
    if (e.dir == 0) {
        bool open_way = true;
        for (int64_t t = c - step; t < c - step + body_rows; ++t) {
            open_way = open_way && !tile_solid_safe(s, t);
        }
        if (s.rules.left_step_needs_far_top) {
            open_way = open_way && !tile_solid_safe(s, c - step - cells_per_column);
        }
        // A charge also moves the body into the column beside it: a wall there stops it.
        if (step > cells_per_column) {
            open_way = open_way && column_free(s, c - cells_per_column);
        }
        if (open_way) {
            e.cell -= step;
        } else {
            e.dir = 1;
            s.lost_focus[slot] = 1; // no charging until it has turned at a wall on its right
        }
        return;
    }
    bool open_way = !tile_solid_safe(s, c + step + body_rows - 1);
    for (int64_t t = c + step + cells_per_column; t < c + step + cells_per_column + body_rows;
         ++t) {
        open_way = open_way && !tile_solid_safe(s, t);
    }
    if (step > cells_per_column) {
        open_way = open_way && column_free(s, c + 2 * cells_per_column);
    }
    if (open_way) {
        e.cell += step;
    } else {
        e.dir = 0;
        s.lost_focus[slot] = 0;
    }
}

// True when the enemy touches the hero where both were last drawn.
static bool touches_hero(const play_state &s, const enemy_rec &e) {
    if (s.hero.x <= 0 || s.hero.y <= 0 || e.x <= 0 || e.y <= 0) {
        return false;
    }
    const int dy = s.hero.y - e.y;
    if (dy > 31 || dy < -31) {
        return false;
    }
    const sprite_size ep = enemy_picture(e);
    const sprite_size hp = hero_picture(s);
    if (ep.w == 0 || hp.w == 0) {
        return false;
    }
    const play_rect enemy_rect{e.x + 2, e.y + 2, ep.w - 4, ep.h - 4};
    const play_rect hero_rect{s.hero.x + 2, s.hero.y + 2, hp.w - 4, hp.h - 4};
    return rects_collide(hero_rect, enemy_rect);
}

static void hit_by_shots(play_state &s, enemy_rec &e) {
    const sprite_size shot_pic = sprite_table.shot;
    for (int i = 0; i < max_shots; ++i) {
        shot_rec &shot = s.emiter[i];
        if (shot.flying == 0 || !on_frame(shot.x, shot.y) || !on_frame(e.x, e.y) ||
            shot_pic.w == 0) {
            continue;
        }
        const sprite_size ep = enemy_picture(e);
        if (ep.w == 0) {
            continue;
        }
        const play_rect shot_rect{shot.x, shot.y, shot_pic.w, shot_pic.h};
        const play_rect enemy_rect{e.x, e.y, ep.w, ep.h};
        if (rects_collide(shot_rect, enemy_rect)) {
            shot.flying = 0;
            e.dying = 1;
            e.frame = dying_frame;
            ++s.score;
        }
    }
}

bool rects_collide(const play_rect &a, const play_rect &b) {
    if (a.x <= 0 || a.x + a.w >= front_w || a.y <= 0 || a.y + a.h >= front_h) {
        return false;
    }
    if (a.w <= 0 || a.h <= 0) {
        return false;
    }
    const bool x_meets = std::max(a.x, b.x) <= std::min(a.x + a.w - 1, b.x + b.w);
    const bool y_meets = std::max(a.y, b.y) <= std::min(a.y + a.h - 1, b.y + b.h);
    return x_meets && y_meets;
}

void init_particles(shot_rec *table) {
    if (!table) {
        return;
    }
    memset(table, 0, sizeof(shot_rec) * max_shots);
}

int get_off_particle(const shot_rec *table) {
    if (!table) {
        return -1;
    }
    for (int i = 0; i < max_shots; ++i) {
        if (table[i].flying == 0) {
            return i;
        }
    }
    return -1;
}

void rls_particle(shot_rec *table, int cell, int flying, int dir) {
    if (!table || !cell_in_level(cell) || flying <= 0) {
        return;
    }
    const int slot = get_off_particle(table);
    if (slot < 0) {
        return;
    }
    // Not drawn yet, so it has no position to hit with.
    table[slot].x = 0;
    table[slot].y = 0;
    table[slot].flying = flying;
    table[slot].cell = cell;
    table[slot].dir = dir;
}

void rls_bullet(play_state &s, uint32_t now) {
    if (static_cast<int32_t>(now - s.last_fire_ticks) < static_cast<int32_t>(shot_spacing_ms)) {
        return;
    }
    s.last_fire_ticks = now;
    if (!s.level) {
        return;
    }
    const int64_t a = hero_abs_cell(s);
    // The shot starts in the second row, just beyond the body on the side it faces.
    const int64_t cell =
        s.hero.facing == 1 ? a + 2 * cells_per_column + 1 : a - cells_per_column + 1;
    if (!cell_in_level(cell)) {
        report_play_event(s, play_event_kind::warning,
                          static_cast<int32_t>(play_warning::shot_outside_level));
        return;
    }
    rls_particle(s.emiter, static_cast<int>(cell), 1, s.hero.facing == 1 ? 1 : 0);
    report_play_event(s, play_event_kind::shot_fired); // also when the table was full
}

void proc_particles(play_state &s) {
    if (!s.level) {
        report_play_event(s, play_event_kind::warning,
                          static_cast<int32_t>(play_warning::particles_without_level));
        return;
    }
    move_shots(s);
    for (int i = 0; i < max_enemies; ++i) {
        enemy_rec &e = s.evil[i];
        if (e.kind == -1) {
            continue;
        }
        if (!tile_solid_safe(s, static_cast<int64_t>(e.cell) + body_rows)) {
            ++e.cell;
        }
        const bool near = enemy_is_near(s, i);
        ++e.frame;
        if (e.dying && e.frame > last_dying_frame) {
            e.kind = -1;
            s.lost_focus[i] = 0;
            report_play_event(s, play_event_kind::enemy_killed);
            return; // the enemies after this one wait for the next tick
        }
        if (!e.dying && e.frame > last_walk_frame) {
            e.frame = 0;
        }
        walk_enemy(s, i, near ? 2 * cells_per_column : cells_per_column);
        if (touches_hero(s, e)) {
            hero_die(s);
            return;
        }
        hit_by_shots(s, e);
    }
}
