// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The 75 ms game tick and the per-frame hero logic of the map view.
#include "level/level.h"

constexpr int last_shot_frame = 8;

// The action part of a tick: jump start, shot start, one sideways step.
int check_input(const play_input &input) {
    if (input.jump && jump_ok == 1 && jump == 0) {
        jump = 1;
        shoot_ani = 0; // a jump cancels a shot that has not left yet
    }
    // Tested after the jump start, so a jump taken in this tick wins over the shot.
    if (input.shoot && jump_ok == 1 && jump == 0 && shoot_ani == 0) {
        shoot_ani = 1;
        hero.frame = 5;
    }
    if (input.left) {
        move_left();
    } else if (input.right) {
        move_right();
    } else {
        return 1;
    }
    return 0;
}

void game_tick(const play_input &input) {
    if (!level) {
        return;
    }
    const bool no_direction = check_input(input) != 0;
    proc_collect();
    proc_particles(emiter);
    hero_rise_or_fall();
    if (no_direction) {
        hero_ani = 0;
    }
    // Where the hero ends the tick is where a frame at the normal pace would see it.
    if (hero_on_exit()) {
        exit_reached_in_tick = true;
    }
}

void logic(uint32_t now_ms) {
    if (shoot_ani == 0 && hero_ani == 0) {
        if (jump_ok == 0 && jump == 0) {
            hero.frame = 4; // falling after a jump
        }
        return;
    }
    if (shoot_ani == 1 && hero_ani == 0) {
        ++hero.frame;
        if (hero.frame <= last_shot_frame) {
            return;
        }
        // The animation ends even when the shot spacing refuses the shot.
        rls_bullet(now_ms);
        hero.frame = 0;
        shoot_ani = 0;
        hero_ani = 0;
        return;
    }
    // No walking animation in the air after a jump.
    if (hero_ani == 1 && jump_ok == 0) {
        hero_ani = 0;
    }
}
