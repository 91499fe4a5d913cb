// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The 75 ms game tick with its input, and the per-frame hero logic of the map view.
#include "level/level.h"

#include <mutex>

#include "core/game.h"
#include "support/settings.h"

constexpr int last_shot_frame = 8;

// The action part of a tick: jump start, shot start, one sideways step. Returns true when
// neither left nor right was held.
static bool take_actions(const play_input &input) ZNK_REQUIRES(game_lock) {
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
        return true;
    }
    return false;
}

int check_input(const play_input &input) {
    return take_actions(input) ? 1 : 0;
}

play_input decide_play_input(const play_devices &d) {
    play_input in{};
    in.jump = d.key_jump || d.pad_jump;
    in.shoot = d.key_shoot || d.pad_shoot;
    // Exactly at the dead zone the stick counts as centred.
    const int pushed = stick_direction(d.stick_x);
    in.left = d.key_left || d.pad_left || pushed < 0;
    in.right = d.key_right || d.pad_right || pushed > 0;
    return in;
}

void apply_pad_wait(play_devices &d, pad_release_wait &wait) {
    wait.jump = wait.jump && d.pad_jump;
    wait.shoot = wait.shoot && d.pad_shoot;
    d.pad_jump = d.pad_jump && !wait.jump;
    d.pad_shoot = d.pad_shoot && !wait.shoot;
}

void read_keyboard_play(const Uint8 *keys, play_devices &d) {
    d.key_left = action_held(settings, act_left, keys);
    d.key_right = action_held(settings, act_right, keys);
    d.key_jump = action_held(settings, act_jump, keys);
    d.key_shoot = action_held(settings, act_shoot, keys);
}

play_input read_play_input() {
    play_devices d{};
    const Uint8 *keys = SDL_GetKeyboardState(nullptr);
    read_keyboard_play(keys, d);
    read_device_play(d);
    apply_pad_wait(d, pad_wait);
    return decide_play_input(d);
}

void game_tick(const play_input &input) {
    // The level stands still on every other screen (pause, intro, menu, credits).
    if (cur_scr != scr_game) {
        return;
    }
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

Uint32 proccess_game(Uint32 interval, void *) {
    lock_hold hold(game_lock);
    // Shut-down removed this timer while the callback waited for the lock.
    if (game_shutting_down) {
        return 0;
    }
    game_tick(read_play_input());
    return interval;
}

void logic() {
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
        rls_bullet();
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
