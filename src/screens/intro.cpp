// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The level intro: the level's title, the lives left and the start prompt, then the start test.
#include "screens/interface.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/best_runs.h"
#include "core/game.h"
#include "level/level.h"
#include "support/font.h"
#include "support/pixelbuffer.h"
#include "support/settings.h"

constexpr size_t line_buf_size = 1024;
constexpr size_t line_limit = 1023; // bytes written at most, the NUL included
constexpr int text_x = 150;
constexpr int frame_h = 480; // the maker's logo sits on this bottom edge, whatever front is
// The controls stand below the prompt, above the maker's logo.
constexpr int controls_y = 250;
constexpr int controls_step_px = 18;
// The times (best, last, the set's total) in the box's free space below the controls.
constexpr int times_y = 330;
constexpr int times_step_px = 20;

static char sbuf[line_buf_size];
static char lifebuf[line_buf_size];

static void format_lines() ZNK_REQUIRES(game_lock) {
    // Without a level record the title is empty; the intro still shows and can be started.
    const char *title = level ? level->title : "";
    const int title_len = level ? static_cast<int>(strnlen(title, sizeof level->title)) : 0;
    snprintf(sbuf, line_limit, "Now Entering Level %.*s", title_len, title);
    snprintf(lifebuf, line_limit, "Lives: %d", lives);
}

static std::string keys_of(key_action action) ZNK_REQUIRES(game_lock) {
    return binding_text(settings.keys[action]);
}

// The controls of the device in use: the bound keys, or the controller's buttons.
static void draw_controls() ZNK_REQUIRES(game_lock) {
    const Uint32 grey = SDL_MapRGB(front->format, 190, 190, 190);
    if (device_in_use == device_pad) {
        SDL_PrintText(front, font, text_x, controls_y, grey, device_hints.intro_play);
        SDL_PrintText(front, font, text_x, controls_y + controls_step_px, grey,
                      device_hints.intro_more);
        return;
    }
    const std::string lines[] = {
        "Walk: " + keys_of(act_left) + " / " + keys_of(act_right) + "   Jump: " + keys_of(act_jump),
        "Shoot: " + keys_of(act_shoot) +
            (joystick_build ? std::string() : "   Pause: " + keys_of(act_pause)),
        "Menu: " + keys_of(act_back) + "   Start the level: Return",
    };
    int y = controls_y;
    for (const std::string &line : lines) {
        SDL_PrintText(front, font, text_x, y, grey, line.c_str());
        y += controls_step_px;
    }
}

// Each time line in its place, nothing where there is none: the free space stays black.
static void draw_times() ZNK_REQUIRES(game_lock) {
    const intro_times t = current_intro_times();
    const Uint32 gold = SDL_MapRGB(front->format, 255, 215, 90);
    const Uint32 pale = SDL_MapRGB(front->format, 220, 220, 220);
    const std::string *lines[] = {&t.best, &t.last, &t.set_done};
    const Uint32 colours[] = {gold, pale, gold};
    for (size_t i = 0; i < 3; ++i) {
        if (!lines[i]->empty()) {
            SDL_PrintText(front, font, text_x, times_y + static_cast<int>(i) * times_step_px,
                          colours[i], lines[i]->c_str());
        }
    }
}

void render_enter_level() {
    SDL_Surface *backdrop = current_backdrop();
    if (backdrop) {
        SDL_Rect at{0, 0, backdrop->w, backdrop->h};
        SDL_BlitSurface(backdrop, nullptr, front, &at);
    }
    SDL_Rect box{50, 50, 540, 380};
    fill_rect(front, &box, 0);
    blit_keyed(hgfx[0], 100, 100);
    format_lines();
    const Uint32 title_colour = SDL_MapRGB(front->format, 255, 255, flashing_channel(2));
    SDL_PrintText(front, font, text_x, 100, title_colour, sbuf);
    SDL_PrintText(front, cfont, text_x, 175, SDL_MapRGB(front->format, 255, 255, 255), lifebuf);
    // Drawn twice, each in its own colour, so the prompt flickers in a blend of two.
    SDL_PrintText(front, font, text_x, 200, flashing_colour(3), "Press Start to Play Level");
    SDL_PrintText(front, font, text_x, 200, flashing_colour(4), "Press Start to Play Level");
    draw_controls();
    draw_times();
    if (vlm) {
        SDL_Rect at{0, frame_h - vlm->h, vlm->w, vlm->h};
        SDL_BlitSurface(vlm, nullptr, front, &at);
    }
    check_enter_in();
}
