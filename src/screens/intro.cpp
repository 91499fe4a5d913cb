// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The level intro: the level's title, the lives left and the start prompt, then the start test.
#include "screens/interface.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "level/level.h"
#include "screens/assets.h"
#include "screens/best_runs.h"
#include "screens/state.h"
#include "support/build.h"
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

static void format_lines() {
    // Without a level record the title is empty; the intro still shows and can be started.
    const char *title = player.level ? player.level->title : "";
    const int title_len =
        player.level ? static_cast<int>(strnlen(title, sizeof player.level->title)) : 0;
    snprintf(sbuf, line_limit, "Now Entering Level %.*s", title_len, title);
    snprintf(lifebuf, line_limit, "Lives: %d", player.lives);
}

static std::string keys_of(key_action action) {
    return binding_text(settings.keys[action]);
}

// The controls of the device in use: the bound keys, or the controller's buttons.
static int read_controls(text_draw *lines) {
    const Uint32 grey = SDL_MapRGB(front->format, 190, 190, 190);
    if (device_in_use == device_pad) {
        set_text_draw(lines[0], front, font, text_x, controls_y, grey, device_hints.intro_play);
        set_text_draw(lines[1], front, font, text_x, controls_y + controls_step_px, grey,
                      device_hints.intro_more);
        return 2;
    }
    const std::string texts[] = {
        "Walk: " + keys_of(act_left) + " / " + keys_of(act_right) + "   Jump: " + keys_of(act_jump),
        "Shoot: " + keys_of(act_shoot) +
            (joystick_build ? std::string() : "   Pause: " + keys_of(act_pause)),
        "Menu: " + keys_of(act_back) + "   Start the level: Return",
    };
    int y = controls_y;
    for (int i = 0; i < 3; ++i) {
        set_text_draw(lines[i], front, font, text_x, y, grey, texts[i].c_str());
        y += controls_step_px;
    }
    return 3;
}

namespace {

constexpr SDL_Rect box{50, 50, 540, 380};
constexpr int hero_x = 100;
constexpr int hero_y = 100;
// The title, the lives, the prompt twice, up to three lines of controls and three of times.
constexpr int intro_texts_max = 10;

// The intro as a frame draws it, in drawing order: the backdrop, the box, the hero, the texts,
// the maker's logo.
struct intro_pieces {
    SDL_Surface *backdrop;
    SDL_Surface *hero;
    SDL_Surface *maker;
    int texts;
    text_draw text[intro_texts_max];
};

kept_frame kept;
intro_pieces shown;

SDL_Rect maker_rect(const SDL_Surface *maker) {
    return maker ? SDL_Rect{0, frame_h - maker->h, maker->w, maker->h} : SDL_Rect{0, 0, 0, 0};
}

void read_pieces(intro_pieces &p) {
    p.backdrop = current_backdrop();
    p.hero = hgfx[0];
    p.maker = vlm;
    format_lines();
    const Uint32 title_colour = SDL_MapRGB(front->format, 255, 255, flashing_channel(2));
    set_text_draw(p.text[0], front, font, text_x, 100, title_colour, sbuf);
    set_text_draw(p.text[1], front, cfont, text_x, 175, SDL_MapRGB(front->format, 255, 255, 255),
                  lifebuf);
    // Drawn twice, each in its own colour, so the prompt flickers in a blend of two.
    set_text_draw(p.text[2], front, font, text_x, 200, flashing_colour(3),
                  "Press Start to Play Level");
    set_text_draw(p.text[3], front, font, text_x, 200, flashing_colour(4),
                  "Press Start to Play Level");
    p.texts = 4 + read_controls(p.text + 4);
    // Each time line in its place, nothing where there is none: the free space stays black.
    const intro_times t = current_intro_times();
    const Uint32 gold = SDL_MapRGB(front->format, 255, 215, 90);
    const Uint32 pale = SDL_MapRGB(front->format, 220, 220, 220);
    const std::string *lines[] = {&t.best, &t.last, &t.set_done};
    const Uint32 colours[] = {gold, pale, gold};
    for (size_t i = 0; i < 3; ++i) {
        if (!lines[i]->empty()) {
            set_text_draw(p.text[p.texts++], front, font, text_x,
                          times_y + static_cast<int>(i) * times_step_px, colours[i],
                          lines[i]->c_str());
        }
    }
}

void draw_pieces(const intro_pieces &p) {
    if (p.backdrop) {
        SDL_Rect at{0, 0, p.backdrop->w, p.backdrop->h};
        SDL_BlitSurface(p.backdrop, nullptr, front, &at);
    }
    SDL_Rect inside = box;
    fill_rect(front, &inside, 0);
    blit_keyed(p.hero, hero_x, hero_y);
    for (int i = 0; i < p.texts; ++i) {
        print_text_draw(front, p.text[i]);
    }
    if (p.maker) {
        SDL_Rect at = maker_rect(p.maker);
        SDL_BlitSurface(p.maker, nullptr, front, &at);
    }
}

// Each piece that meets r, clipped to it; the backdrop covers the frame, copied.
void redraw_within(const intro_pieces &p, const SDL_Rect &r) {
    SDL_Rect from = r;
    SDL_Rect to = r;
    SDL_BlitSurface(p.backdrop, &from, front, &to);
    SDL_Rect inside{};
    if (SDL_IntersectRect(&box, &r, &inside)) {
        fill_rect(front, &inside, 0);
    }
    SDL_SetClipRect(front, &r);
    const SDL_Rect hero_at = picture_rect(p.hero, hero_x, hero_y);
    if (SDL_HasIntersection(&hero_at, &r)) {
        blit_keyed(p.hero, hero_x, hero_y);
    }
    for (int i = 0; i < p.texts; ++i) {
        if (SDL_HasIntersection(&p.text[i].at, &r)) {
            print_text_draw(front, p.text[i]);
        }
    }
    SDL_Rect maker_at = maker_rect(p.maker);
    if (p.maker && SDL_HasIntersection(&maker_at, &r)) {
        SDL_BlitSurface(p.maker, nullptr, front, &maker_at);
    }
    SDL_SetClipRect(front, nullptr);
}

// Only where a text changed, over the frame before, when front holds it and the pictures are
// the same; a backdrop that does not cover the frame keeps what front held, so then whole.
bool draw_in_part(const intro_pieces &now) {
    if (!frame_held(kept, front) || now.backdrop != shown.backdrop || now.hero != shown.hero ||
        now.maker != shown.maker || !covers_whole_frame(now.backdrop, front)) {
        return false;
    }
    changed_rects changed;
    // A text there in one frame only (the controls' lines for another device) counts as changed.
    for (int i = 0; i < now.texts || i < shown.texts; ++i) {
        const bool in_now = i < now.texts;
        const bool in_shown = i < shown.texts;
        if (in_now && in_shown && now.text[i] == shown.text[i]) {
            continue;
        }
        if (in_shown) {
            add_changed(changed, shown.text[i].at, front->w, front->h);
        }
        if (in_now) {
            add_changed(changed, now.text[i].at, front->w, front->h);
        }
    }
    if (changed.whole) {
        return false;
    }
    for (int i = 0; i < changed.n; ++i) {
        redraw_within(now, changed.at[i]);
    }
    return true;
}

} // namespace

void render_enter_level() {
    static intro_pieces now;
    read_pieces(now);
    if (!draw_in_part(now)) {
        draw_pieces(now);
    }
    shown = now;
    hold_frame(kept, front);
    check_enter_in();
}
