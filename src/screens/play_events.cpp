// SPDX-FileCopyrightText: 2027 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// What the play core's events ask of the game: sounds, the item effects, the death line, the
// next level, the game over.
#include "screens/interface.h"

#include <cstdio>

#include "render/render.h"
#include "screens/sounds.h"
#include "screens/state.h"
#include "support/clock.h"

// Takes one batch from take_play_events and acts on it in stored order, turning each kind into a
// sound, a printed line, a screen effect or a change of flow. The item effect and the death line
// are both stamped with play_clock_ms. Collected items pass through
// activate_collect_shader_effect, which lets through just those that have an effect type.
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
            // The score is read before game_over() runs, because starting afresh clears it:
            // init_game sets player.score to 0.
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

void activate_collect_shader_effect(int item_type) {
    // Type 0 means the item has no effect, and an effect already running is left alone.
    if (collect_fx_type_for_item(item_type) == 0) {
        return;
    }
    collect_fx_activate_at(item_type, play_clock_ms());
}
