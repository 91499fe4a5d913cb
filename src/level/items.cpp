// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Items, score, lives and death: the pick-up test, the reward, the hero's death, game over.
#include "level/level.h"

#include <array>

// The pick-up area around a = the hero's absolute cell: the column left of the body from the
// top row up three rows, the three cells above the left column, and both body columns.
constexpr int col = cells_per_column;
constexpr std::array<int, 15> pickup_area = {
    -col - 3, -col - 2, -col - 1, -col, -3, -2, -1, 0, 1, 2, 3, col, col + 1, col + 2, col + 3};
constexpr int points_per_kind = 10;

static bool in_pickup_area(int64_t item_cell, int64_t a) {
    for (int d : pickup_area) {
        if (item_cell == a + d) {
            return true;
        }
    }
    return false;
}

void proc_collect(play_state &s) {
    if (!s.level) {
        return;
    }
    const int64_t a = hero_abs_cell(s);
    for (level_item &item : s.level->items) {
        if (item.type == 0 || !in_pickup_area(item.cell, a)) {
            continue;
        }
        const int type = item.type;
        item.cell = 0;
        item.type = 0;
        collect_item(s, type);
        return; // one item per tick; the others follow in the next ticks
    }
}

void collect_item(play_state &s, int type) {
    s.score += type * points_per_kind;
    report_play_event(s, play_event_kind::item_collected, type);
}

void hero_die(play_state &s) {
    s.offset = 0;
    if (s.level) {
        s.hero.cell = s.level->start_cell;
    }
    init_particles(s.emiter);
    // Every enemy of the level comes back; collected items stay collected.
    fill_enemy_table(s, s.level);
    --s.lives;
    s.hero_ani = 0;
    s.shoot_ani = 0;
    s.jump = 0;
    s.jump_ok = 1;
    // The program empties the item effects and plays the death sound.
    report_play_event(s, play_event_kind::hero_died);
}
