// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Hero movement: sideways steps with the view's scrolling, and the rise and fall of each tick.
#include "level/level.h"

#include <cstdio>

// The hero walks on screen in the left half of the view; from this view cell on it scrolls.
constexpr int scroll_from_cell = 15 * cells_per_column;                    // 360
constexpr int last_rise_or_fall_cell = level_cells - 1 - cells_per_column; // 7975
constexpr int jump_ticks = 8;

// The column left of the body; under the joystick build's rules also the top cell two columns
// left.
static bool step_left_free(int64_t a) {
    for (int64_t c = a - cells_per_column; c < a - cells_per_column + body_rows; ++c) {
        if (tile_solid_safe(c)) {
            return false;
        }
    }
    if (current_play_rules().left_step_needs_far_top && tile_solid_safe(a - 2 * cells_per_column)) {
        return false;
    }
    return true;
}

// The bottom cell of the body's right column and the column right of the body.
static bool step_right_free(int64_t a) {
    if (tile_solid_safe(a + cells_per_column + body_rows - 1)) {
        return false;
    }
    for (int64_t c = a + 2 * cells_per_column; c < a + 2 * cells_per_column + body_rows; ++c) {
        if (tile_solid_safe(c)) {
            return false;
        }
    }
    return true;
}

void scroll_left() {
    if (offset > 0) {
        offset -= cells_per_column;
    }
}

void scroll_right() {
    if (offset <= level_cells - 1) {
        offset += cells_per_column;
    }
}

void move_left() {
    if (!level) {
        printf("Warning: Null level or tiles in move_left\n");
        return;
    }
    hero.facing = 0;
    const int64_t a = hero_abs_cell();
    if (hero.cell <= 0 || offset != 0) {
        if (a < cells_per_column) {
            return;
        }
        if (step_left_free(a)) {
            scroll_left();
        }
        hero_ani = 1;
        return;
    }
    if (hero.cell < cells_per_column) {
        return;
    }
    if (step_left_free(a)) {
        hero.cell -= cells_per_column;
    }
    hero_ani = 1;
}

void move_right() {
    if (!level) {
        printf("Warning: Null level or tiles in move_right\n");
        return;
    }
    hero.facing = 1;
    const int64_t a = hero_abs_cell();
    if (hero.cell >= scroll_from_cell) {
        if (a + cells_per_column + body_rows - 1 > level_cells - 1) {
            return;
        }
        if (step_right_free(a)) {
            scroll_right();
        }
        hero_ani = 1;
        return;
    }
    if (step_right_free(a)) {
        hero.cell += cells_per_column;
    }
    hero_ani = 1;
}

void hero_rise_or_fall() {
    const int64_t a = hero_abs_cell();
    if (jump != 0) {
        ++jump;
        // The jump lasts its full length even when a ceiling stops the rise. Both columns of
        // the body must have room above, or the right one would rise into a wall.
        if (hero.cell > 0 && !tile_solid_safe(a - 1) &&
            !tile_solid_safe(a + cells_per_column - 1)) {
            --hero.cell;
        }
        hero.frame = 4;
        if (jump > jump_ticks) {
            jump = 0;
            jump_ok = 0;
        }
        return;
    }
    // The cells below both columns of the body.
    const int64_t below = a + body_rows;
    if (below >= 0 && below <= last_rise_or_fall_cell && !tile_solid_safe(below) &&
        !tile_solid_safe(below + cells_per_column)) {
        ++hero.cell;
        hero.frame = 4;
        return;
    }
    // Standing. A running shooting animation owns the frame and the flags until it ends.
    if (shoot_ani == 0) {
        jump_ok = 1;
        jump = 0;
        hero_ani = 1;
        hero.frame = 0;
    }
}
