// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The map view's drawing: background, tiles, top bar with the score line, sprites. It only
// reads the play state; the play step before it moved and placed everything.
#include "screens/interface.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "level/level.h"
#include "level/run_check.h"
#include "render/render.h"
#include "screens/assets.h"
#include "screens/best_runs.h"
#include "screens/ghost.h"
#include "screens/state.h"
#include "support/font.h"
#include "support/pixelbuffer.h"
#include "support/releases.h"
#include "support/settings.h"

// Drawing position of the view cell being drawn; kept for the whole run.
constexpr int timer_y = 53; // below the top bar (y 15 to 45), above the view (from y 75)

static int bx = view_x;
static int by = view_y;
static int startby = view_y;
static char buf[256];

static void start_walk() {
    startby = view_y;
    bx = view_x;
    by = view_y;
}

// Down one row; after the 24th cell of a column, to the top of the next column.
static void advance_walk(int j) {
    by += cell_px;
    if ((j + 1) % cells_per_column == 0) {
        bx += cell_px;
        by = startby;
    }
}

static void blit_at(SDL_Surface *picture, SDL_Surface *target, int x, int y) {
    SDL_Rect at{x, y, picture->w, picture->h};
    SDL_UpperBlit(picture, nullptr, target, &at);
}

static bool gfx_index_valid(int tile) {
    return tile >= 0 && tile < gfx_slots && gfx[tile];
}

static bool collect_index_valid(int kind) {
    return kind >= 0 && kind < collect_slots && collect[kind];
}

static int tile_of(const level_rec *record, int64_t cell) {
    // The range of cell_in_level, inline: the layer's check reads every view cell each frame.
    if (!record || cell < 0 || cell >= level_cells) {
        return -1;
    }
    return record->cells[cell].tile;
}

static void draw_tiles(SDL_Surface *target, const level_rec *record) {
    start_walk();
    for (int j = 0; j < view_cells; ++j) {
        const int tile = tile_of(record, static_cast<int64_t>(player.offset) + j);
        if (gfx_index_valid(tile) && !copy_picture(gfx[tile], target, bx, by)) {
            blit_at(gfx[tile], target, bx, by);
        }
        advance_walk(j);
    }
}

namespace {

constexpr SDL_Rect top_bar{25, 15, 590, 30};

// The level's title in white, and the score line.
void read_top_bar(SDL_Surface *target, const level_rec *record, text_draw &title, text_draw &line) {
    char text[sizeof(record->title)];
    const size_t n = strnlen(record->title, sizeof(text) - 1);
    memcpy(text, record->title, n);
    text[n] = '\0';
    set_text_draw(title, target, font, 25, 25, SDL_MapRGB(target->format, 255, 255, 255), text);

    memset(buf, 0, sizeof(buf));
    snprintf(buf, sizeof(buf), "Score: %d Lives: %d", player.score, player.lives);
    // A new colour on every frame makes the score line flicker.
    const int first = rand();
    const int second = rand();
    const Uint32 colour = calm_colour(calm_slot_score_line,
                                      SDL_MapRGB(target->format, static_cast<Uint8>(second % 255),
                                                 static_cast<Uint8>(first % 255), 255));
    set_text_draw(line, target, cfont, 350, 25, colour, buf);
}

// The level's time so far, in the free space between the top bar and the view (timer = on);
// an empty text, drawing nothing, when it is off.
void read_level_timer(SDL_Surface *target, text_draw &timer) {
    const std::string text =
        settings.timer ? "Time: " + run_seconds_text(level_run_ticks()) + " s" : std::string();
    set_text_draw(timer, target, font, view_x, timer_y, SDL_MapRGB(target->format, 230, 230, 230),
                  text.c_str());
}

// One sprite as the frame draws it: where, whether mirrored, and how opaque.
struct sprite_draw {
    SDL_Surface *picture;
    int x, y;
    int mirrored_rows; // 0: drawn as it is; else mirrored, this many rows of w - 1 columns
    uint8_t alpha;     // 255 opaque; else see-through (the ghost)
};

bool operator==(const sprite_draw &a, const sprite_draw &b) {
    return a.picture == b.picture && a.x == b.x && a.y == b.y &&
           a.mirrored_rows == b.mirrored_rows && a.alpha == b.alpha;
}

// The ghost, the hero, the shots, the enemies and the items.
constexpr int sprite_draws_max = 2 + max_shots + 2 * max_enemies;

struct sprite_list {
    int n = 0;
    sprite_draw at[sprite_draws_max];
};

void add_sprite(sprite_list &list, SDL_Surface *picture, int mirrored_rows) {
    if (list.n < sprite_draws_max) {
        list.at[list.n++] = sprite_draw{picture, bx, by, mirrored_rows, 255};
    }
}

void draw_sprite(SDL_Surface *target, const sprite_draw &d) {
    if (d.alpha != 255) {
        blit_translucent(d.picture, d.mirrored_rows != 0, target, d.x, d.y, white_key(d.picture),
                         d.alpha);
    } else if (d.mirrored_rows == 0) {
        blit_at(d.picture, target, d.x, d.y);
    } else {
        blit_mirrored(d.picture, d.picture->w - 1, d.mirrored_rows, target, d.x, d.y,
                      white_key(d.picture));
    }
}

} // namespace

// The best run's hero, see-through, where its own play has it at this tick: first, so that
// everything of the player's play is drawn over it.
static void list_ghost(sprite_list &list) {
    const ghost_view g = current_ghost_view();
    const int64_t j = g.cell - player.offset;
    if (!g.shown || j < 0 || j >= view_cells || g.frame < 0 || g.frame >= hgfx_slots ||
        !hgfx[g.frame] || list.n >= sprite_draws_max) {
        return;
    }
    SDL_Surface *picture = hgfx[g.frame];
    white_key(picture);
    const int at = static_cast<int>(j);
    list.at[list.n++] = sprite_draw{picture, view_cell_x(at), view_cell_y(at),
                                    g.facing == 1 ? 0 : picture->h - 1, g.alpha};
}

static void list_hero(sprite_list &list, int j) {
    if (player.hero.frame < 0 || player.hero.frame >= hgfx_slots || player.hero.cell != j) {
        return;
    }
    SDL_Surface *picture = hgfx[player.hero.frame];
    if (!picture) {
        return;
    }
    white_key(picture);
    add_sprite(list, picture, player.hero.facing == 1 ? 0 : picture->h - 1);
}

static void list_shot(sprite_list &list) {
    SDL_Surface *picture = particles[0];
    if (!picture) {
        return;
    }
    white_key(picture);
    add_sprite(list, picture, 0);
}

static void list_enemy(sprite_list &list, const enemy_rec &e, int64_t cell) {
    if (e.kind == -1 || e.cell != cell || !e.sprites || e.frame < 0 ||
        e.frame >= enemy_drawn_frames) {
        return;
    }
    SDL_Surface *picture = e.sprites->gfx[e.frame];
    if (!picture) {
        return;
    }
    white_key(picture);
    add_sprite(list, picture, e.dir == 1 ? 0 : picture->h);
}

static void list_item(sprite_list &list, const level_item &item, int64_t cell) {
    if (item.type == 0 || item.cell != cell || !collect_index_valid(item.type)) {
        return;
    }
    SDL_Surface *picture = collect[item.type];
    white_key(picture);
    add_sprite(list, picture, 0);
}

// The sprites of each view cell, in drawing order, sorted out once per frame: looking for them
// in every cell scanned all enemies, items and shots 720 times.
namespace {

enum class sprite_kind : uint8_t { hero, shot, enemy, item };

constexpr int sprites_max = 1 + max_shots + 2 * max_enemies;

// The view cell of cell, or -1 outside the view.
int view_index(int64_t cell) {
    const int64_t j = cell - player.offset;
    return j >= 0 && j < view_cells ? static_cast<int>(j) : -1;
}

// A sprite's place in the drawing order: its view cell, then within the cell the hero, the
// shots by slot, then the enemy and the item of one slot after another.
struct sprite_ref {
    int order;
    sprite_kind kind;
    uint8_t slot;
};

constexpr int order_per_cell = 256;

constexpr int order_in_cell(sprite_kind kind, int slot) {
    return kind == sprite_kind::hero    ? 0
           : kind == sprite_kind::shot  ? 1 + slot
           : kind == sprite_kind::enemy ? 1 + max_shots + 2 * slot
                                        : 2 + max_shots + 2 * slot;
}
static_assert(order_in_cell(sprite_kind::item, max_enemies - 1) < order_per_cell);

} // namespace

// In drawing order: the view cells one after another (a frame's few sprites sorted, rather
// than every one of the 720 cells looked through).
static void list_sprites(sprite_list &list, const level_rec *record) {
    sprite_ref refs[sprites_max];
    int n = 0;
    const auto add = [&](int j, sprite_kind kind, int slot) {
        if (j >= 0) {
            refs[n++] = sprite_ref{j * order_per_cell + order_in_cell(kind, slot), kind,
                                   static_cast<uint8_t>(slot)};
        }
    };
    if (player.hero.cell >= 0 && player.hero.cell < view_cells) {
        add(player.hero.cell, sprite_kind::hero, 0);
    }
    for (int k = 0; k < max_shots; ++k) {
        if (player.emiter[k].flying != 0) {
            add(view_index(player.emiter[k].cell), sprite_kind::shot, k);
        }
    }
    for (int k = 0; k < max_enemies; ++k) {
        if (player.evil[k].kind != -1) {
            add(view_index(player.evil[k].cell), sprite_kind::enemy, k);
        }
        if (record->items[k].type != 0) {
            add(view_index(record->items[k].cell), sprite_kind::item, k);
        }
    }
    // Insertion: a few dozen at most, most already in order from the frame before.
    for (int i = 1; i < n; ++i) {
        const sprite_ref r = refs[i];
        int k = i;
        for (; k > 0 && refs[k - 1].order > r.order; --k) {
            refs[k] = refs[k - 1];
        }
        refs[k] = r;
    }
    list.n = 0;
    list_ghost(list);
    for (int i = 0; i < n; ++i) {
        const sprite_ref r = refs[i];
        const int j = r.order / order_per_cell;
        bx = view_x + (j / cells_per_column) * cell_px;
        by = view_y + (j % cells_per_column) * cell_px;
        const int64_t cell = static_cast<int64_t>(player.offset) + j;
        if (r.kind == sprite_kind::hero) {
            list_hero(list, j);
        } else if (r.kind == sprite_kind::shot) {
            list_shot(list);
        } else if (r.kind == sprite_kind::enemy) {
            list_enemy(list, player.evil[r.slot], cell);
        } else {
            list_item(list, record->items[r.slot], cell);
        }
    }
}

namespace {

// Everything the backdrop and the tiles of a frame are drawn from. The level's cells never
// change in play, so between two scrolls a frame's tiles are the last frame's: the layer is
// drawn again only when any of this differs, which costs a comparison of the view's tiles
// instead of a blit of each.
struct tile_inputs {
    const SDL_Surface *target;
    const void *target_pixels;
    Uint32 target_format;
    int target_w, target_h;
    const SDL_Surface *backdrop;
    const void *backdrop_pixels;
    std::array<const SDL_Surface *, gfx_slots> pictures;
    std::array<const void *, gfx_slots> picture_pixels;
    std::array<int, view_cells> tiles;
};

struct tile_layer {
    SDL_Surface *pixels = nullptr;
    tile_inputs drawn_for{};
};

// One frame's worth, kept for the program's life (dropped only by forget_map_layer).
tile_layer layer;

tile_inputs read_tile_inputs(const SDL_Surface *target, const SDL_Surface *backdrop,
                             const level_rec *record) {
    tile_inputs in{};
    in.target = target;
    in.target_pixels = target->pixels;
    in.target_format = target->format->format;
    in.target_w = target->w;
    in.target_h = target->h;
    in.backdrop = backdrop;
    in.backdrop_pixels = backdrop->pixels;
    for (int i = 0; i < gfx_slots; ++i) {
        in.pictures[static_cast<size_t>(i)] = gfx[i];
        in.picture_pixels[static_cast<size_t>(i)] = gfx[i] ? gfx[i]->pixels : nullptr;
    }
    for (int j = 0; j < view_cells; ++j) {
        in.tiles[static_cast<size_t>(j)] = tile_of(record, static_cast<int64_t>(player.offset) + j);
    }
    return in;
}

// Whether what the layer was drawn from is as it is now, read without a copy: the same test as
// read_tile_inputs() == was, stopping at the first difference.
bool still_as_drawn(const tile_inputs &was, const SDL_Surface *target, const SDL_Surface *backdrop,
                    const level_rec *record) {
    if (was.target != target || was.target_pixels != target->pixels ||
        was.target_format != target->format->format || was.target_w != target->w ||
        was.target_h != target->h || was.backdrop != backdrop ||
        was.backdrop_pixels != backdrop->pixels) {
        return false;
    }
    for (int i = 0; i < gfx_slots; ++i) {
        const size_t k = static_cast<size_t>(i);
        if (was.pictures[k] != gfx[i] ||
            was.picture_pixels[k] != (gfx[i] ? gfx[i]->pixels : nullptr)) {
            return false;
        }
    }
    for (int j = 0; j < view_cells; ++j) {
        if (was.tiles[static_cast<size_t>(j)] !=
            tile_of(record, static_cast<int64_t>(player.offset) + j)) {
            return false;
        }
    }
    return true;
}

// The layer stands for the backdrop and tiles only over a backdrop that covers the whole target
// (see covers_whole_frame).
bool layer_can_stand_in(SDL_Surface *target, SDL_Surface *backdrop) {
    return covers_whole_frame(backdrop, target);
}

// The layer, drawn again when what it shows changed (then redrawn is set); false when there is
// none to be had.
bool layer_ready(SDL_Surface *target, SDL_Surface *backdrop, const level_rec *record,
                 bool &redrawn) {
    redrawn = false;
    if (!layer.pixels || !still_as_drawn(layer.drawn_for, target, backdrop, record)) {
        const tile_inputs now = read_tile_inputs(target, backdrop, record);
        if (!layer_like(layer.pixels, target)) {
            return false;
        }
        SDL_UpperBlit(backdrop, nullptr, layer.pixels, nullptr);
        draw_tiles(layer.pixels, record);
        layer.drawn_for = now;
        redrawn = true;
    }
    return true;
}

// What a frame drawn through the layer shows over it, in drawing order: the top bar (its box,
// the title, the score line) and the sprites.
struct over_layer {
    text_draw title;
    text_draw line;
    text_draw timer;
    sprite_list sprites;
};

// The frame last drawn through the layer, and what it showed.
kept_frame kept;
over_layer shown;
// Where something was drawn over the last such frame after it (the death line's strip), to be
// drawn again from below in the next; empty for nothing.
SDL_Rect drawn_over{0, 0, 0, 0};

// The score line on the bar's fill alone: inside the bar and clear of the title.
bool line_on_the_bar(const over_layer &o) {
    SDL_Rect inside{};
    return SDL_IntersectRect(&o.line.at, &top_bar, &inside) && inside.w == o.line.at.w &&
           inside.h == o.line.at.h && !SDL_HasIntersection(&o.title.at, &o.line.at);
}

void print_line(SDL_Surface *target, const over_layer &o) {
    if (line_on_the_bar(o)) {
        print_text_over_fill(target, o.line, 0);
    } else {
        print_text_draw(target, o.line);
    }
}

void draw_over_layer(SDL_Surface *target, const over_layer &o) {
    SDL_Rect bar = top_bar;
    fill_rect(target, &bar, 0);
    print_text_draw(target, o.title);
    print_line(target, o);
    if (o.timer.text[0] != '\0') {
        print_text_draw(target, o.timer);
    }
    for (int i = 0; i < o.sprites.n; ++i) {
        draw_sprite(target, o.sprites.at[i]);
    }
}

// Each piece of the frame that meets r, clipped to it, over the layer's part of it.
void redraw_within(SDL_Surface *target, const over_layer &o, const SDL_Rect &r) {
    SDL_Rect from = r;
    SDL_Rect to = r;
    SDL_BlitSurface(layer.pixels, &from, target, &to);
    SDL_SetClipRect(target, &r);
    SDL_Rect bar{};
    if (SDL_IntersectRect(&top_bar, &r, &bar)) {
        fill_rect(target, &bar, 0);
    }
    if (SDL_HasIntersection(&o.title.at, &r)) {
        print_text_draw(target, o.title);
    }
    if (SDL_HasIntersection(&o.line.at, &r)) {
        print_line(target, o);
    }
    if (o.timer.text[0] != '\0' && SDL_HasIntersection(&o.timer.at, &r)) {
        print_text_draw(target, o.timer);
    }
    for (int i = 0; i < o.sprites.n; ++i) {
        const sprite_draw &d = o.sprites.at[i];
        const SDL_Rect at = picture_rect(d.picture, d.x, d.y);
        if (SDL_HasIntersection(&at, &r)) {
            draw_sprite(target, d);
        }
    }
    SDL_SetClipRect(target, nullptr);
}

// Where the pieces of now differ from those of was: both places of a text that changed, and of
// every sprite that is not drawn alike in both. A sprite's place fixes its drawing order (the
// view cell, and within it the kind and slot), so sprites drawn alike keep their order.
void add_changes(const over_layer &was, const over_layer &now, changed_rects &c, int w, int h) {
    if (!(was.title == now.title)) {
        add_changed(c, was.title.at, w, h);
        add_changed(c, now.title.at, w, h);
    }
    if (!(was.line == now.line)) {
        add_changed(c, was.line.at, w, h);
        add_changed(c, now.line.at, w, h);
    }
    if (!(was.timer == now.timer)) {
        add_changed(c, was.timer.at, w, h);
        add_changed(c, now.timer.at, w, h);
    }
    bool matched[sprite_draws_max] = {};
    for (int i = 0; i < now.sprites.n; ++i) {
        const sprite_draw &d = now.sprites.at[i];
        int found = -1;
        if (i < was.sprites.n && !matched[i] && was.sprites.at[i] == d) {
            found = i;
        }
        for (int k = 0; found < 0 && k < was.sprites.n; ++k) {
            if (!matched[k] && was.sprites.at[k] == d) {
                found = k;
            }
        }
        if (found >= 0) {
            matched[found] = true;
        } else {
            add_changed(c, picture_rect(d.picture, d.x, d.y), w, h);
        }
    }
    for (int k = 0; k < was.sprites.n; ++k) {
        if (!matched[k]) {
            const sprite_draw &d = was.sprites.at[k];
            add_changed(c, picture_rect(d.picture, d.x, d.y), w, h);
        }
    }
}

// The frame over the layer: only what changed when the target still holds the last such
// frame over the same layer, else the whole of it.
void draw_through_layer(SDL_Surface *target, const level_rec *record, bool layer_redrawn) {
    static over_layer now;
    read_top_bar(target, record, now.title, now.line);
    read_level_timer(target, now.timer);
    list_sprites(now.sprites, record);
    changed_rects changed;
    if (layer_redrawn || !frame_held(kept, target)) {
        changed.whole = true;
    } else {
        add_changes(shown, now, changed, target->w, target->h);
        add_changed(changed, drawn_over, target->w, target->h);
    }
    drawn_over = SDL_Rect{0, 0, 0, 0};
    if (changed.whole) {
        SDL_BlitSurface(layer.pixels, nullptr, target, nullptr);
        draw_over_layer(target, now);
    } else {
        for (int i = 0; i < changed.n; ++i) {
            redraw_within(target, now, changed.at[i]);
        }
    }
    shown = now;
    hold_frame(kept, target);
}

} // namespace

void forget_map_layer() {
    kept.held = false;
    layer.drawn_for = tile_inputs{};
    SDL_FreeSurface(layer.pixels);
    layer.pixels = nullptr;
}
[[maybe_unused]] static const bool forget_map_layer_registered =
    release_with_assets(forget_map_layer);

void render_map_whole(SDL_Surface *target, const level_rec *record) {
    start_walk();
    SDL_Surface *backdrop = current_backdrop();
    // Drawn whole without the layer: the next frame through it cannot build on this one.
    if (kept.surface == target) {
        kept.held = false;
    }
    if (backdrop && target) {
        SDL_UpperBlit(backdrop, nullptr, target, nullptr);
    }
    if (!record || !target) {
        return;
    }
    draw_tiles(target, record);
    static over_layer direct;
    read_top_bar(target, record, direct.title, direct.line);
    read_level_timer(target, direct.timer);
    list_sprites(direct.sprites, record);
    draw_over_layer(target, direct);
}

void render_map(SDL_Surface *target, const level_rec *record) {
    start_walk();
    SDL_Surface *backdrop = current_backdrop();
    bool layer_redrawn = false;
    if (record && target && layer_can_stand_in(target, backdrop) &&
        layer_ready(target, backdrop, record, layer_redrawn)) {
        draw_through_layer(target, record, layer_redrawn);
        return;
    }
    render_map_whole(target, record);
}

constexpr uint32_t death_line_ms = 1000;
static int death_lives_left = -1;
static uint32_t death_at = 0;

void show_death_line(int lives_left, uint32_t now) {
    death_lives_left = lives_left;
    death_at = now;
}

std::string death_line(uint32_t now) {
    // A clock that went back (a new recording, a demo) reads as long ago.
    if (death_lives_left < 0 || now - death_at >= death_line_ms) {
        return "";
    }
    if (death_lives_left == 0) {
        return "Ouch! Last life";
    }
    return "Ouch! " + std::to_string(death_lives_left) +
           (death_lives_left == 1 ? " life left" : " lives left");
}

// In the free space between the top bar and the view, at its right end (the level timer
// stands at its left). Where it drew, or an empty rectangle.
static SDL_Rect draw_death_line(SDL_Surface *target, uint32_t now) {
    const std::string line = death_line(now);
    if (line.empty() || !target) {
        return SDL_Rect{0, 0, 0, 0};
    }
    SDL_Rect strip{415, 48, 200, 24};
    fill_rect(target, &strip, 0);
    text_draw text{};
    set_text_draw(text, target, font, 425, 51, SDL_MapRGB(target->format, 255, 120, 120),
                  line.c_str());
    print_text_draw(target, text);
    SDL_Rect drawn{};
    SDL_UnionRect(&strip, &text.at, &drawn);
    return drawn;
}

void draw_map_frame(SDL_Surface *target, uint32_t now) {
    render_map(target, player.level);
    draw_over_map(target, now);
}

void draw_over_map(SDL_Surface *target, uint32_t now) {
    const float cue = settings.calm_effects ? calm_item_cue(now) : 0.0f;
    if (cue > 0.0f) {
        tint_for_calm_cue(target, cue);
        // Tinted whole: the next frame cannot build on this one.
        if (kept.surface == target) {
            kept.held = false;
        }
    }
    const SDL_Rect line = draw_death_line(target, now);
    // Drawn over the frame kept: the next frame draws the strip again from below.
    if (kept.surface == target && line.w > 0) {
        drawn_over = line;
    }
}

void play_map_frame(SDL_Surface *target) {
    play_frame_step(player, play_clock_ms());
    draw_map_frame(target, play_clock_ms());
    act_on_play_events();
}

void play_map_frame_unseen() {
    play_frame_step(player, play_clock_ms());
    act_on_play_events();
}
