// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Hero movement: sideways steps with the view's scrolling, and the rise and fall of each tick.
#include "level/level.h"

// The hero walks on screen in the left half of the view; from this view cell on it scrolls.
constexpr int scroll_from_cell = 15 * cells_per_column;                    // 360
constexpr int last_rise_or_fall_cell = level_cells - 1 - cells_per_column; // 7975
constexpr int jump_ticks = 8;

// The column left of the body; under the joystick build's rules also the top cell two columns
// left.
static bool step_left_free(const play_state &s, int64_t a) {
    for (int64_t c = a - cells_per_column; c < a - cells_per_column + body_rows; ++c) {
        if (tile_solid_safe(s, c)) {
            return false;
        }
    }
    if (s.rules.left_step_needs_far_top && tile_solid_safe(s, a - 2 * cells_per_column)) {
        return false;
    }
    return true;
}

// The bottom cell of the body's right column and the column right of the body.
static bool step_right_free(const play_state &s, int64_t a) {
    if (tile_solid_safe(s, a + cells_per_column + body_rows - 1)) {
        return false;
    }
    for (int64_t c = a + 2 * cells_per_column; c < a + 2 * cells_per_column + body_rows; ++c) {
        if (tile_solid_safe(s, c)) {
            return false;
        }
    }
    return true;
}

void scroll_left(play_state &s) {
    if (s.offset > 0) {
        s.offset -= cells_per_column;
    }
}

void scroll_right(play_state &s) {
    if (s.offset <= level_cells - 1) {
        s.offset += cells_per_column;
    }
}

void move_left(play_state &s) {
    if (!s.level) {
        report_play_event(s, play_event_kind::warning,
                          static_cast<int32_t>(play_warning::move_left_without_level));
        return;
    }
    s.hero.facing = 0;
    const int64_t a = hero_abs_cell(s);
    if (s.hero.cell <= 0 || s.offset != 0) {
        if (a < cells_per_column) {
            return;
        }
        if (step_left_free(s, a)) {
            scroll_left(s);
        }
        s.hero_ani = 1;
        return;
    }
    if (s.hero.cell < cells_per_column) {
        return;
    }
    if (step_left_free(s, a)) {
        s.hero.cell -= cells_per_column;
    }
    s.hero_ani = 1;
}

void move_right(play_state &s) {
    if (!s.level) {
        report_play_event(s, play_event_kind::warning,
                          static_cast<int32_t>(play_warning::move_right_without_level));
        return;
    }
    s.hero.facing = 1;
    const int64_t a = hero_abs_cell(s);
    if (s.hero.cell >= scroll_from_cell) {
        if (a + cells_per_column + body_rows - 1 > level_cells - 1) {
            return;
        }
        if (step_right_free(s, a)) {
            scroll_right(s);
        }
        s.hero_ani = 1;
        return;
    }
    if (step_right_free(s, a)) {
        s.hero.cell += cells_per_column;
    }
    s.hero_ani = 1;
}

void hero_rise_or_fall(play_state &s) {
    const int64_t a = hero_abs_cell(s);
    if (s.jump != 0) {
        ++s.jump;
        // The jump lasts its full length even when a ceiling stops the rise. Both columns of
        // the body must have room above, or the right one would rise into a wall.
        if (s.hero.cell > 0 && !tile_solid_safe(s, a - 1) &&
            !tile_solid_safe(s, a + cells_per_column - 1)) {
            --s.hero.cell;
        }
        s.hero.frame = 4;
        if (s.jump > jump_ticks) {
            s.jump = 0;
            s.jump_ok = 0;
        }
        return;
    }
    // The cells below both columns of the body.
    const int64_t below = a + body_rows;
    if (below >= 0 && below <= last_rise_or_fall_cell && !tile_solid_safe(s, below) &&
        !tile_solid_safe(s, below + cells_per_column)) {
        ++s.hero.cell;
        s.hero.frame = 4;
        return;
    }
    // Standing. A running shooting animation owns the frame and the flags until it ends.
    if (s.shoot_ani == 0) {
        s.jump_ok = 1;
        s.jump = 0;
        s.hero_ani = 1;
        s.hero.frame = 0;
    }
}
