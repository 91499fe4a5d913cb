// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The program's side of the play core: the tick as the timer runs it, what the core's events
// ask for, and the sizes of the pictures it reads.
#include "core/game.h"
#include "core/sounds.h"

#include <cstdio>

#include "core/best_runs.h"
#include "core/ghost.h"
#include "core/run.h"
#include "core/trace.h"
#include "level/level.h"
#include "render/render.h"
#include "screens/interface.h"

void run_game_tick(const play_input &input) {
    trace_tick(input);
    if (cur_scr != scr_game) {
        return;
    }
    game_tick(player, input);
    if (player.level) {
        count_run_tick();
        step_ghost(); // the best run at the same tick, on a state of its own
    }
    act_on_play_events();
}

timed_work play_tick_work = proccess_game;
void *play_tick_param = nullptr;

Uint32 proccess_game(Uint32 interval, void *) {
    // Off play the timer runs on and changes nothing (the pause screen, the next level's intro).
    if (cur_scr != scr_game || !player.level) {
        return interval;
    }
    keep_tick(read_play_input(), running_work_due());
    return interval;
}

void act_on_play_events() {
    const play_events events = take_play_events(player);
    for (int i = 0; i < events.count; ++i) {
        const play_event &e = events.at[static_cast<size_t>(i)];
        switch (e.kind) {
        case play_event_kind::shot_fired:
            play_sound(fire_snd);
            break;
        case play_event_kind::item_collected:
            printf("Collected item: %d\n", e.value);
            activate_collect_shader_effect(e.value);
            play_sound(collect_snd);
            break;
        case play_event_kind::enemy_killed:
            play_sound(kill_snd);
            break;
        case play_event_kind::hero_died:
            reset_collect_shader_effect();
            show_death_line(player.lives, play_clock_ms());
            play_sound(death_snd);
            break;
        case play_event_kind::level_exit:
            reach_level_exit();
            break;
        case play_event_kind::game_over:
            show_game_over_line(player.score);
            game_over();
            break;
        case play_event_kind::warning:
            printf("%s\n", play_warning_text(e.value));
            break;
        case play_event_kind::hero_frame_reset:
            printf("Warning: Invalid hero animation index: %d\n", e.value);
            break;
        }
    }
}

static sprite_size size_of(const SDL_Surface *picture) {
    return picture ? sprite_size{picture->w, picture->h} : sprite_size{};
}

void note_sprite_sizes() {
    for (size_t i = 0; i < sprite_table.hero.size(); ++i) {
        sprite_table.hero[i] = size_of(hgfx[i]);
    }
    for (size_t set = 0; set < sprite_table.enemy.size(); ++set) {
        for (size_t f = 0; f < sprite_table.enemy[set].size(); ++f) {
            sprite_table.enemy[set][f] = size_of(evil_gfx[set].gfx[f]);
        }
    }
    sprite_table.shot = size_of(particles[0]);
}

void activate_collect_shader_effect(int item_type) {
    if (collect_fx_type_for_item(item_type) == 0) {
        return;
    }
    collect_fx_activate_at(item_type, play_clock_ms());
}
