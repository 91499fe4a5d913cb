// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The 75 ms game tick and the per-frame hero logic of the map view.
#include "level/level.h"

constexpr int last_shot_frame = 8;

// The action part of a tick: jump start, shot start, one sideways step.
int check_input(play_state &s, const play_input &input) {
    if (input.jump && s.jump_ok == 1 && s.jump == 0) {
        s.jump = 1;
        s.shoot_ani = 0; // a jump cancels a shot that has not left yet
    }
    // Tested after the jump start, so a jump taken in this tick wins over the shot.
    if (input.shoot && s.jump_ok == 1 && s.jump == 0 && s.shoot_ani == 0) {
        s.shoot_ani = 1;
        s.hero.frame = 5;
    }
    if (input.left) {
        move_left(s);
    } else if (input.right) {
        move_right(s);
    } else {
        return 1;
    }
    return 0;
}

void game_tick(play_state &s, const play_input &input) {
    if (!s.level) {
        return;
    }
    const bool no_direction = check_input(s, input) != 0;
    proc_collect(s);
    proc_particles(s);
    hero_rise_or_fall(s);
    if (no_direction) {
        s.hero_ani = 0;
    }
    // Where the hero ends the tick is where a frame at the normal pace would see it.
    if (hero_on_exit(s)) {
        s.exit_reached_in_tick = true;
    }
}

void logic(play_state &s, uint32_t now_ms) {
    if (s.shoot_ani == 0 && s.hero_ani == 0) {
        if (s.jump_ok == 0 && s.jump == 0) {
            s.hero.frame = 4; // falling after a jump
        }
        return;
    }
    if (s.shoot_ani == 1 && s.hero_ani == 0) {
        ++s.hero.frame;
        if (s.hero.frame <= last_shot_frame) {
            return;
        }
        // The animation ends even when the shot spacing refuses the shot.
        rls_bullet(s, now_ms);
        s.hero.frame = 0;
        s.shoot_ani = 0;
        s.hero_ani = 0;
        return;
    }
    // No walking animation in the air after a jump.
    if (s.hero_ani == 1 && s.jump_ok == 0) {
        s.hero_ani = 0;
    }
}
