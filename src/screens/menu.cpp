// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The start menu: drawing, event input, row moves and selection, and the screens' drawing helpers.
#include "screens/interface.h"

#include <cstdlib>
#include <string>

#include "core/game.h"
#include "core/scores.h"
#include "level/level.h"
#include "support/font.h"
#include "support/pixelbuffer.h"
#include "support/settings.h"

constexpr int main_rows = 3;
constexpr int level_set_rows = 2;
constexpr int row_x = 125;
constexpr int first_row_y = 175;
constexpr int row_step_px = 50;
constexpr int cursor_x = 100;
constexpr int title_x = 75;
constexpr int title_y = 75;
constexpr int box_margin_px = 50;
// The scores stand right of the rows, the controls at the bottom right, clear of the hero.
constexpr int scores_x = 330;
constexpr int scores_y = 175;
constexpr int hints_x = 250;
constexpr int hints_y = 385;
constexpr int line_step_px = 18;

struct menu_row {
    const char *text;
    Uint8 r, g, b;
};

static constexpr menu_row main_menu[main_rows] = {
    {"Single Player ", 255, 255, 255},
    {"Credits", 255, 0, 0},
    {"Exit", 255, 255, 0},
};

static constexpr menu_row level_set_menu[level_set_rows] = {
    {"New Zarnok Levels", 255, 255, 255},
    {" Old Brannock Levels", 255, 0, 0},
};

Uint32 random_colour() {
    // Three statements, so the channels take rand() in a fixed order.
    const Uint8 r = static_cast<Uint8>(rand() % 255);
    const Uint8 g = static_cast<Uint8>(rand() % 255);
    const Uint8 b = static_cast<Uint8>(rand() % 255);
    return SDL_MapRGB(front->format, r, g, b);
}

Uint32 white_key(SDL_Surface *picture) {
    const Uint32 key = SDL_MapRGB(picture->format, 255, 255, 255);
    Uint32 current = 0;
    // Sprites are blitted every frame: the key is set once, on the first blit, not each time.
    if (SDL_GetColorKey(picture, &current) != 0 || current != key) {
        SDL_SetColorKey(picture, SDL_TRUE, key);
    }
    return key;
}

void blit_keyed(SDL_Surface *picture, int x, int y) {
    if (!picture) {
        return;
    }
    white_key(picture);
    SDL_Rect at{x, y, picture->w, picture->h};
    SDL_BlitSurface(picture, nullptr, front, &at);
}

static void draw_rows(const menu_row *rows, int count, SDL_Font *row_font) {
    for (int i = 0; i < count; ++i) {
        const menu_row &row = rows[i];
        SDL_PrintText(front, row_font, row_x, first_row_y + row_step_px * i,
                      SDL_MapRGB(front->format, row.r, row.g, row.b), row.text);
    }
}

// The logo around the box only: the box is filled over the rest at once.
static void blit_logo_around(const SDL_Rect &box) {
    const SDL_Rect strips[] = {
        {0, 0, logo->w, box.y},
        {0, box.y + box.h, logo->w, logo->h - box.y - box.h},
        {0, box.y, box.x, box.h},
        {box.x + box.w, box.y, logo->w - box.x - box.w, box.h},
    };
    for (const SDL_Rect &strip : strips) {
        if (strip.w > 0 && strip.h > 0) {
            SDL_Rect from = strip;
            SDL_Rect at = strip;
            SDL_BlitSurface(logo, &from, front, &at);
        }
    }
}

static void draw_scores() ZNK_REQUIRES(game_lock) {
    const Uint32 grey = SDL_MapRGB(front->format, 190, 190, 190);
    int y = scores_y;
    if (last_game_score >= 0) {
        const std::string last = "Last game: " + std::to_string(last_game_score);
        SDL_PrintText(front, font, scores_x, y, SDL_MapRGB(front->format, 255, 255, 255),
                      last.c_str());
        y += line_step_px;
    }
    for (int set = 0; set < level_set_count; ++set) {
        const std::string best = std::string("Best, ") + level_set_title(set) + ": " +
                                 std::to_string(best_scores.best[static_cast<size_t>(set)]);
        SDL_PrintText(front, font, scores_x, y, grey, best.c_str());
        y += line_step_px;
    }
}

// How to choose, select and open the options with the device in use.
static void draw_menu_hints() ZNK_REQUIRES(game_lock) {
    const Uint32 grey = SDL_MapRGB(front->format, 190, 190, 190);
    if (device_in_use == device_pad) {
        SDL_PrintText(front, font, hints_x, hints_y, grey, device_hints.menu);
        return;
    }
    SDL_PrintText(front, font, hints_x, hints_y, grey, "Up / Down: choose   Space: select");
    const std::string more = "O: options   " + binding_text(settings.keys[act_back]) + ": quit";
    SDL_PrintText(front, font, hints_x, hints_y + line_step_px, grey, more.c_str());
}

void render_start() {
    SDL_Rect box{box_margin_px, box_margin_px, front->w - 2 * box_margin_px,
                 front->h - 2 * box_margin_px};
    // During the first second only the logo is visible.
    if (shown_logo != 1) {
        if (logo) {
            SDL_Rect at{0, 0, logo->w, logo->h};
            SDL_BlitSurface(logo, nullptr, front, &at);
        }
        return;
    }
    if (logo) {
        blit_logo_around(box);
    }
    fill_rect(front, &box, 0);
    const bool level_sets = menu_level == 1;
    const char *title = level_sets ? "Zarnok Play New Game" : "Zarnok-Velmora";
    SDL_PrintText(front, font, title_x, title_y, flashing_colour(0), title);
    if (level_sets) {
        draw_rows(level_set_menu, level_set_rows, cfont);
    } else {
        draw_rows(main_menu, main_rows, font);
    }
    // Without the hero picture the menu still works; it just stands empty at the bottom.
    if (hgfx[0]) {
        blit_keyed(hgfx[0], row_x, front->h - box_margin_px * 2 - hgfx[0]->h);
    }
    const int row = level_sets ? cl2_pos : cl_pos;
    SDL_PrintText(front, font, cursor_x, first_row_y + row_step_px * row, flashing_colour(1),
                  "=)>");
    draw_scores();
    draw_menu_hints();
}

void menu_row_up() {
    int &row = menu_level == 1 ? cl2_pos : cl_pos;
    if (row > 0) {
        --row;
    }
}

void menu_row_down() {
    const int last = menu_level == 1 ? level_set_rows - 1 : main_rows - 1;
    int &row = menu_level == 1 ? cl2_pos : cl_pos;
    if (row < last) {
        ++row;
    }
}

static void choose_main_row() ZNK_REQUIRES(game_lock) {
    switch (cl_pos) {
    case 0:
        menu_level = 1;
        cl2_pos = 0;
        break;
    case 1:
        show_credits();
        break;
    case 2:
        quit_game();
        break;
    default:
        break;
    }
}

// Starts level 1 of the chosen set; score and lives carry over until init_game resets them.
static void choose_level_set() ZNK_REQUIRES(game_lock) {
    cur_levels = cl2_pos;
    begin_game();
    menu_level = 0;
    cur_level = 0;
    cleanup_all_timers();
    reload_level();
}

void activate_menu_selection() {
    // The press that selected is likely still held at the next poll.
    menu_poll_expect_release();
    if (menu_level == 1) {
        choose_level_set();
    } else if (menu_level == 0) {
        choose_main_row();
    }
}

static void handle_key(const SDL_Keysym &keysym) ZNK_REQUIRES(game_lock) {
    if (key_bound(settings, act_back, keysym.scancode)) {
        quit_game();
        return;
    }
    switch (keysym.sym) {
    case SDLK_o:
        // Once the rows are shown, as every other menu key acts on them.
        if (shown_logo == 1) {
            show_options();
        }
        break;
    case SDLK_UP:
        menu_row_up();
        break;
    case SDLK_DOWN:
        menu_row_down();
        break;
    case SDLK_SPACE:
        activate_menu_selection();
        break;
    default:
        break;
    }
}

void handleInput(SDL_Event *event) {
    if (!event) {
        return;
    }
    if (event->type == SDL_KEYDOWN) {
        handle_key(event->key.keysym);
    }
    handle_menu_device_event(*event);
}
