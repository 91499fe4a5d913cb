// The start menu: drawing, event input, row moves and selection, and the screens' drawing helpers.
#include "screens/interface.h"

#include <cstdlib>

#include "core/game.h"
#include "level/level.h"
#include "support/font.h"
#include "support/pixelbuffer.h"

constexpr int main_rows = 3;
constexpr int level_set_rows = 2;
constexpr int row_x = 125;
constexpr int first_row_y = 175;
constexpr int row_step_px = 50;
constexpr int cursor_x = 100;
constexpr int title_x = 75;
constexpr int title_y = 75;
constexpr int box_margin_px = 50;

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
    SDL_PrintText(front, font, title_x, title_y, random_colour(), title);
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
    SDL_PrintText(front, font, cursor_x, first_row_y + row_step_px * row, random_colour(), "=)>");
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
        active = 0;
        break;
    default:
        break;
    }
}

// Starts level 1 of the chosen set; score and lives carry over until init_game resets them.
static void choose_level_set() ZNK_REQUIRES(game_lock) {
    cur_levels = cl2_pos;
    menu_level = 0;
    cur_level = 0;
    cleanup_all_timers();
    reload_level();
}

void activate_menu_selection() {
    if (menu_level == 1) {
        choose_level_set();
    } else if (menu_level == 0) {
        choose_main_row();
    }
}

static void handle_key(SDL_Keycode key) ZNK_REQUIRES(game_lock) {
    switch (key) {
    case SDLK_UP:
        menu_row_up();
        break;
    case SDLK_DOWN:
        menu_row_down();
        break;
    case SDLK_SPACE:
        activate_menu_selection();
        break;
    case SDLK_ESCAPE:
        active = 0;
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
        handle_key(event->key.keysym.sym);
    }
    handle_menu_device_event(*event);
}
