// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The start menu: drawing, event input, row moves and selection, and the screens' drawing helpers.
#include "screens/interface.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "level/level.h"
#include "screens/assets.h"
#include "screens/best_runs.h"
#include "screens/scores.h"
#include "screens/state.h"
#include "support/font.h"
#include "support/pixelbuffer.h"
#include "support/releases.h"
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

static void draw_rows(SDL_Surface *dst, const menu_row *rows, int count, SDL_Font *row_font) {
    for (int i = 0; i < count; ++i) {
        const menu_row &row = rows[i];
        SDL_PrintText(dst, row_font, row_x, first_row_y + row_step_px * i,
                      SDL_MapRGB(dst->format, row.r, row.g, row.b), row.text);
    }
}

// The logo around the box only: the box is filled over the rest at once.
static void blit_logo_around(SDL_Surface *dst, const SDL_Rect &box) {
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
            SDL_BlitSurface(logo, &from, dst, &at);
        }
    }
}

static std::string last_game_line() {
    return last_game_score >= 0 ? "Last game: " + std::to_string(last_game_score) : std::string();
}

static std::string best_line(int set) {
    return std::string("Best, ") + level_set_title(set) + ": " +
           std::to_string(best_scores.best[static_cast<size_t>(set)]);
}

// The score of the game that was just lost, shown until the menu's next input; -1 for none.
static int game_over_score = -1;
constexpr int game_over_x = row_x;
constexpr int game_over_y = 125;

// A stick still pushed from the play that lost the game: a real one jitters, and each of its
// motions would end the line at once. It counts as a push again once it is back at the centre.
static bool stick_held_from_play = false;

void show_game_over_line(int final_score) {
    game_over_score = final_score;
    stick_held_from_play = device_stick_pushed();
}

static bool stick_pushed(Sint16 value) {
    if (stick_held_from_play) {
        stick_held_from_play = device_stick_pushed();
        return false;
    }
    return stick_direction(value) != 0;
}

std::string game_over_line() {
    return game_over_score >= 0 ? "Game over - score " + std::to_string(game_over_score)
                                : std::string();
}

// A key, a button, a hat or a stick pushed: what ends the game-over line. A key's repeats and a
// stick held since play are the walk still held from play, not a new push.
static bool is_menu_input(const SDL_Event &e) {
    switch (e.type) {
    case SDL_KEYDOWN:
        return e.key.repeat == 0;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_JOYBUTTONDOWN:
        return true;
    case SDL_JOYHATMOTION:
        return e.jhat.value != SDL_HAT_CENTERED;
    case SDL_CONTROLLERAXISMOTION:
        return stick_pushed(e.caxis.value);
    case SDL_JOYAXISMOTION:
        return stick_pushed(e.jaxis.value);
    default:
        return false;
    }
}

static void draw_game_over_line(SDL_Surface *dst) {
    if (game_over_score >= 0) {
        SDL_PrintText(dst, font, game_over_x, game_over_y, SDL_MapRGB(dst->format, 255, 90, 90),
                      game_over_line().c_str());
    }
}

static std::string quit_line() {
    return "O: options   " + binding_text(settings.keys[act_back]) + ": quit";
}

static void draw_scores(SDL_Surface *dst) {
    const Uint32 grey = SDL_MapRGB(dst->format, 190, 190, 190);
    int y = scores_y;
    if (last_game_score >= 0) {
        SDL_PrintText(dst, font, scores_x, y, SDL_MapRGB(dst->format, 255, 255, 255),
                      last_game_line().c_str());
        y += line_step_px;
    }
    for (int set = 0; set < level_set_count; ++set) {
        SDL_PrintText(dst, font, scores_x, y, grey, best_line(set).c_str());
        y += line_step_px;
    }
}

// How to choose, select and open the options with the device in use.
static void draw_menu_hints(SDL_Surface *dst) {
    const Uint32 grey = SDL_MapRGB(dst->format, 190, 190, 190);
    if (device_in_use == device_pad) {
        SDL_PrintText(dst, font, hints_x, hints_y, grey, device_hints.menu);
        SDL_PrintText(dst, font, hints_x, hints_y + line_step_px, grey, device_hints.menu_more);
        return;
    }
    SDL_PrintText(dst, font, hints_x, hints_y, grey, "Up / Down: choose   Space: select");
    SDL_PrintText(dst, font, hints_x, hints_y + line_step_px, grey, quit_line().c_str());
}

static SDL_Rect menu_box(const SDL_Surface *dst) {
    return SDL_Rect{box_margin_px, box_margin_px, dst->w - 2 * box_margin_px,
                    dst->h - 2 * box_margin_px};
}

static void blit_hero(SDL_Surface *dst) {
    // Without the hero picture the menu still works; it just stands empty at the bottom.
    if (hgfx[0]) {
        white_key(hgfx[0]);
        SDL_Rect at{row_x, dst->h - box_margin_px * 2 - hgfx[0]->h, hgfx[0]->w, hgfx[0]->h};
        SDL_BlitSurface(hgfx[0], nullptr, dst, &at);
    }
}

static void draw_flashing_title() {
    const char *title = menu_level == 1 ? "Zarnok Play New Game" : "Zarnok-Velmora";
    SDL_PrintText(front, font, title_x, title_y, flashing_colour(0), title);
}

static void draw_flashing_cursor() {
    const int row = menu_level == 1 ? cl2_pos : cl_pos;
    SDL_PrintText(front, font, cursor_x, first_row_y + row_step_px * row, flashing_colour(1),
                  "=)>");
}

// The two flashing texts as this frame draws them, their colours taken in the order above.
struct flashing_texts {
    text_draw title;
    text_draw cursor;
};

static void read_flashing_texts(flashing_texts &t) {
    const char *title = menu_level == 1 ? "Zarnok Play New Game" : "Zarnok-Velmora";
    set_text_draw(t.title, front, font, title_x, title_y, flashing_colour(0), title);
    const int row = menu_level == 1 ? cl2_pos : cl_pos;
    set_text_draw(t.cursor, front, font, cursor_x, first_row_y + row_step_px * row,
                  flashing_colour(1), "=)>");
}

// The whole frame, one piece after the other.
static void draw_menu_directly() {
    const SDL_Rect box = menu_box(front);
    if (logo) {
        blit_logo_around(front, box);
    }
    fill_rect(front, &box, 0);
    draw_flashing_title();
    if (menu_level == 1) {
        draw_rows(front, level_set_menu, level_set_rows, cfont);
    } else {
        draw_rows(front, main_menu, main_rows, font);
    }
    blit_hero(front);
    draw_flashing_cursor();
    draw_scores(front);
    draw_menu_hints(front);
    draw_game_over_line(front);
}

namespace {

// Everything the menu's still part reads. The layer is redrawn when any of it differs from
// the frame it was drawn for; comparing each frame is cheaper than drawing the texts again.
struct still_inputs {
    const SDL_Surface *front, *logo, *hero;
    const void *front_pixels, *logo_pixels, *hero_pixels;
    Uint32 front_format, logo_format, hero_format;
    int front_w, front_h, logo_w, logo_h, hero_w, hero_h;
    const SDL_Font *font, *cfont;
    const TTF_Font *font_ttf, *cfont_ttf;
    int menu_level;
    input_device device;
    std::string texts; // every line the still part prints, as printed
};

bool operator==(const still_inputs &a, const still_inputs &b) {
    return a.front == b.front && a.logo == b.logo && a.hero == b.hero &&
           a.front_pixels == b.front_pixels && a.logo_pixels == b.logo_pixels &&
           a.hero_pixels == b.hero_pixels && a.front_format == b.front_format &&
           a.logo_format == b.logo_format && a.hero_format == b.hero_format &&
           a.front_w == b.front_w && a.front_h == b.front_h && a.logo_w == b.logo_w &&
           a.logo_h == b.logo_h && a.hero_w == b.hero_w && a.hero_h == b.hero_h &&
           a.font == b.font && a.cfont == b.cfont && a.font_ttf == b.font_ttf &&
           a.cfont_ttf == b.cfont_ttf && a.menu_level == b.menu_level && a.device == b.device &&
           a.texts == b.texts;
}

struct menu_layer {
    SDL_Surface *pixels = nullptr;
    still_inputs drawn_for{};
};

// One frame's worth, kept for the program's life (dropped only by forget_menu_layer).
menu_layer layer;

still_inputs read_still_inputs() {
    still_inputs in{};
    in.front = front;
    in.front_pixels = front->pixels;
    in.front_format = front->format->format;
    in.front_w = front->w;
    in.front_h = front->h;
    in.logo = logo;
    in.logo_pixels = logo->pixels;
    in.logo_format = logo->format->format;
    in.logo_w = logo->w;
    in.logo_h = logo->h;
    if (hgfx[0]) {
        in.hero = hgfx[0];
        in.hero_pixels = hgfx[0]->pixels;
        in.hero_format = hgfx[0]->format->format;
        in.hero_w = hgfx[0]->w;
        in.hero_h = hgfx[0]->h;
    }
    in.font = font;
    in.cfont = cfont;
    in.font_ttf = font ? font->ttf : nullptr;
    in.cfont_ttf = cfont ? cfont->ttf : nullptr;
    in.menu_level = menu_level;
    in.device = device_in_use;
    in.texts = game_over_line() + '\n' + last_game_line();
    for (int set = 0; set < level_set_count; ++set) {
        in.texts += '\n' + best_line(set);
    }
    in.texts += '\n';
    in.texts += device_in_use == device_pad
                    ? std::string(device_hints.menu) + '\n' + device_hints.menu_more
                    : quit_line();
    return in;
}

// The layer stands for the whole of front only over a logo that covers it (see
// covers_whole_frame).
bool layer_can_stand_in() {
    return covers_whole_frame(logo, front);
}

// The still part in the order of draw_menu_directly, less the two flashing texts. These touch
// no pixel of the pieces drawn after them there (the title stands above the rows; the cursor
// left of the scores and above the hints), so drawing them over the layer gives that frame.
void draw_layer(SDL_Surface *dst) {
    const SDL_Rect box = menu_box(dst);
    blit_logo_around(dst, box);
    fill_rect(dst, &box, 0);
    if (menu_level == 1) {
        draw_rows(dst, level_set_menu, level_set_rows, cfont);
    } else {
        draw_rows(dst, main_menu, main_rows, font);
    }
    blit_hero(dst);
    draw_scores(dst);
    draw_menu_hints(dst);
    draw_game_over_line(dst);
}

// The frame last drawn through the layer, and its flashing texts.
kept_frame kept;
flashing_texts shown;

// The layer's part of r, and each flashing text that meets r, clipped to it.
void redraw_within(const flashing_texts &t, const SDL_Rect &r) {
    SDL_Rect from = r;
    SDL_Rect to = r;
    SDL_BlitSurface(layer.pixels, &from, front, &to);
    SDL_SetClipRect(front, &r);
    for (const text_draw *d : {&t.title, &t.cursor}) {
        if (SDL_HasIntersection(&d->at, &r)) {
            print_text_draw(front, *d);
        }
    }
    SDL_SetClipRect(front, nullptr);
}

// The still part from the layer and the flashing texts over it: where front still holds the
// last such frame over the same layer, only the texts' old and new places.
bool draw_menu_through_layer() {
    still_inputs now = read_still_inputs();
    bool redrawn = false;
    if (!layer.pixels || !(now == layer.drawn_for)) {
        if (!layer_like(layer.pixels, front)) {
            return false;
        }
        draw_layer(layer.pixels);
        layer.drawn_for = std::move(now);
        redrawn = true;
    }
    flashing_texts texts;
    read_flashing_texts(texts);
    if (redrawn || !frame_held(kept, front)) {
        SDL_BlitSurface(layer.pixels, nullptr, front, nullptr);
        print_text_draw(front, texts.title);
        print_text_draw(front, texts.cursor);
    } else {
        changed_rects changed;
        if (!(texts.title == shown.title)) {
            add_changed(changed, shown.title.at, front->w, front->h);
            add_changed(changed, texts.title.at, front->w, front->h);
        }
        if (!(texts.cursor == shown.cursor)) {
            add_changed(changed, shown.cursor.at, front->w, front->h);
            add_changed(changed, texts.cursor.at, front->w, front->h);
        }
        for (int i = 0; i < changed.n; ++i) {
            redraw_within(texts, changed.at[i]);
        }
    }
    shown = texts;
    hold_frame(kept, front);
    return true;
}

} // namespace

void forget_menu_layer() {
    kept.held = false;
    layer.drawn_for = still_inputs{};
    SDL_FreeSurface(layer.pixels);
    layer.pixels = nullptr;
}
[[maybe_unused]] static const bool forget_menu_layer_registered =
    release_with_assets(forget_menu_layer);

// front drawn otherwise than through the layer: the next frame through it starts whole.
static void drop_kept_frame() {
    if (kept.surface == front) {
        kept.held = false;
    }
}

void draw_start_whole() {
    drop_kept_frame();
    // During the first second only the logo is visible.
    if (shown_logo != 1) {
        if (logo) {
            SDL_Rect at{0, 0, logo->w, logo->h};
            SDL_BlitSurface(logo, nullptr, front, &at);
        }
        return;
    }
    draw_menu_directly();
}

void render_start() {
    if (shown_logo == 1 && layer_can_stand_in() && draw_menu_through_layer()) {
        return;
    }
    draw_start_whole();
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

static void choose_main_row() {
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
static void choose_level_set() {
    cur_levels = cl2_pos;
    begin_game();
    begin_set_total();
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

static void handle_key(const SDL_Keysym &keysym) {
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
    // Seen once the rows are, the line goes with the first input after it.
    if (shown_logo == 1 && is_menu_input(*event)) {
        game_over_score = -1;
    }
    if (event->type == SDL_KEYDOWN) {
        handle_key(event->key.keysym);
    }
    handle_menu_device_event(*event);
}
