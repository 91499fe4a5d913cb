// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The play core: the level record, the cell grid, hero, enemies, shots, items, the game tick and
// the per-frame play step. It never includes SDL: the programs hand it input, a clock, the sizes
// of the pictures and the rules row of their build, and act on the events it reports.
//
// All that play changes is one record, play_state, which every rule takes by reference: the
// listed fields (ZNK_PLAY_STATE), the level the state owns, the exit flag, the event queue, the
// rules row and the item roll's generator. The core itself keeps none of it, so any number of
// states step side by side: the program holds the player's, the level checker one per search
// thread, a test as many as it likes. A state starts from play_state{} (standard rules), then
// clear_play_state and a level (load_next_level, or load_level and s.level = the record); it
// is stepped by game_tick once per tick and play_frame_step once per frame, and its events are
// taken with take_play_events after each. Only the sizes of the pictures (sprite_table) and the
// enemy sprite sets (evil_gfx) are shared, set once at start-up and only read by play.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "support/glibc_rand.h"

// The pictures are opaque here: the core only carries them for the drawing, and reads their
// sizes from sprite_table.
struct SDL_Surface;

// Cell grid geometry.
constexpr int cells_per_column = 24;
constexpr int cell_px = 16;
constexpr int level_cells = 8000;
constexpr int view_columns = 30;
constexpr int view_cells = view_columns * cells_per_column; // 720
constexpr int body_rows = 4; // the hero and each enemy stand two columns wide and four rows tall
constexpr int view_x = 75;   // screen position of view cell 0
constexpr int view_y = 75;
constexpr int max_enemies = 50;
constexpr int max_items = 50;
constexpr int max_shots = 100;
constexpr int exit_tile = 14;
constexpr int enemy_frames = 10;
constexpr int enemy_drawn_frames = 8; // walking 0-4 and dying 5-7; 8 and 9 are never shown
constexpr int enemy_sets = 4;
constexpr int tick_ms = 75;
// Size of the software frame the map view draws into; sprites off it cannot be hit.
constexpr int front_w = 640;
constexpr int front_h = 480;
constexpr int hgfx_slots = 12; // hero pictures: 0-3 walking, 4 in the air, 5-8 shooting
constexpr uint32_t shot_spacing_ms = 250;

// The level file is this record byte for byte (32-bit little-endian integers).
struct level_cell {
    int32_t tile;  // index into gfx; 14 marks the exit
    uint8_t solid; // non-zero blocks the hero, enemies, falling and shots
    uint8_t unused[3];
};

struct level_item {
    int32_t cell; // absolute cell
    int32_t type; // 0 = no item; otherwise the kind, rolled 1 to 5 at each load
};

struct level_rec {
    char title[256];
    int32_t enemy_cells[max_enemies]; // 0 = no enemy in that slot
    int32_t start_cell;
    level_cell cells[level_cells];
    level_item items[max_items];
};

static_assert(sizeof(level_cell) == 8, "level cell is 8 bytes in the file");
static_assert(sizeof(level_item) == 8, "level item is 8 bytes in the file");
static_assert(sizeof(level_rec) == 64860, "a level file is 64,860 bytes");
static_assert(offsetof(level_rec, title) == 0, "title offset");
static_assert(offsetof(level_rec, enemy_cells) == 256, "enemy cells offset");
static_assert(offsetof(level_rec, start_cell) == 456, "start cell offset");
static_assert(offsetof(level_rec, cells) == 460, "cells offset");
static_assert(offsetof(level_rec, items) == 64460, "items offset");

struct hero_rec {
    int32_t cell; // view-relative top-left cell of the 2x4 body; absolute = offset + cell
    int32_t x;    // screen position of the last drawing, 0,0 when not drawn
    int32_t y;
    int32_t frame;  // hgfx index: 0-3 walking, 4 in the air, 5-8 shooting
    int32_t facing; // 1 right, 0 left
};

struct enemy_sprite_set {
    SDL_Surface *gfx[enemy_frames];
    int num; // the set's own index in evil_gfx
};

struct enemy_rec {
    int32_t cell; // absolute top-left cell of the 2x4 body
    int32_t x;    // screen position of the last drawing
    int32_t y;
    int32_t frame; // 0-4 walking, 5-7 dying
    int32_t dir;   // 0 left (drawn mirrored), 1 right
    int32_t kind;  // sprite set number; -1 marks an empty slot
    int32_t dying;
    enemy_sprite_set *sprites;
};

struct shot_rec {
    int32_t x;
    int32_t y;
    int32_t flying; // 0 = free slot
    int32_t cell;   // absolute cell
    int32_t dir;    // 1 right, 0 left
};

// Held state of the four play actions, read once per tick.
struct play_input {
    bool left;
    bool right;
    bool jump;
    bool shoot;
};

// Pad buttons that count for play only once they have been seen released: the button that
// resumed play from the pause screen is still held when the next tick reads it.
struct pad_release_wait {
    bool jump;
    bool shoot;
};

// The sizes of the pictures the hit tests read (width 0: no picture), filled by whoever loads the
// pictures: the programs from their surfaces, the level checker from the files' headers.
struct sprite_size {
    int32_t w;
    int32_t h;
};

struct sprite_sizes {
    std::array<sprite_size, hgfx_slots> hero;
    std::array<std::array<sprite_size, enemy_frames>, enemy_sets> enemy; // by sprite set number
    sprite_size shot;
};

extern sprite_sizes sprite_table;

// The pictures whose sizes sprite_table holds, as start-up loads them, ended by null: the hero's
// by slot (in img/hero/), and the directory of each enemy sprite set (pictures evil1.bmp to
// evil10.bmp); the shot is img/shot.bmp.
constexpr const char *shot_picture = "img/shot.bmp";
constexpr const char *hero_picture_dir = "img/hero/";
extern const char *const hstr[];
extern const char *const enemy_set_dirs[];

// Where the two programs' rules differ, as a row of plain values: each state carries the row it
// is played by (the program sets its build's row into the player's state at start-up).
struct play_rules {
    // A step left also needs the top cell of the column beyond the one stepped into (hero and
    // enemies alike).
    bool left_step_needs_far_top;
};

constexpr play_rules standard_play_rules{false};
constexpr play_rules joystick_play_rules{true};

// What play did that the program shows or plays: reported by the tick and the play step in the
// order it happened, taken and acted on by the program in the same tick or frame.
enum class play_event_kind : uint8_t {
    shot_fired,     // a shot was released (also when the shot table was full)
    item_collected, // value: the item's kind (the program logs it for the player)
    enemy_killed,   // an enemy's death animation ended
    hero_died,      // the hero touched an enemy and lost a life
    level_exit,     // the hero reached the exit
    game_over,      // no lives left
    // Only logged, by the program for the player's state (a search steps thousands of states):
    warning,          // play refused a step; value: a play_warning
    hero_frame_reset, // value: the hero's picture index, out of range, that became 0
};

enum class play_warning : int32_t {
    move_left_without_level,
    move_right_without_level,
    shot_outside_level,
    particles_without_level,
};

struct play_event {
    play_event_kind kind;
    int32_t value;
};

constexpr int play_event_capacity = 16;

struct play_events {
    std::array<play_event, play_event_capacity> at;
    int count;
};

// The line a warning event's value stands for (without the newline).
const char *play_warning_text(int32_t warning);

// Number of level sets in level_str (the table's last entry is the empty end marker).
constexpr int level_set_count = 2;

// Level-set directory prefixes, ended by an empty entry.
extern const char *const level_str[];
constexpr int levels_per_set = 8;
// The path of level number (1 to levels_per_set) of a set, relative to the resource directory.
std::string set_level_path(int set, int number);

// Game progress, the program's and not a state's: which level comes
// next. Score and lives are play state (below).
constexpr int start_lives = 10; // a new game's lives
extern int cur_level;
extern int cur_levels;
extern int custom_level;
constexpr int custom_lvl_size = 256;
extern char custom_lvl[custom_lvl_size];

// The play state's fields, listed once: X(T, name, extent, kept) for each variable the tick and
// the play step read and write besides the level's items. extent is empty or the array bound;
// kept is 1 for what decides play, which the snapshot checksum and the demo file's start state
// hold, in this order. The state's fields, the snapshot record, take, restore, clear, the
// checksum and the demo encoding all follow from this list, so a new field is one line here
// (and a new demo format version when it is kept).
#define ZNK_PLAY_STATE(X)                                                                          \
    X(hero_rec, hero, , 1)                                                                         \
    X(enemy_rec, evil, [max_enemies], 1)                                                           \
    X(shot_rec, emiter, [max_shots], 1)                                                            \
    X(int, lost_focus, [max_enemies], 1) /* no charging until the enemy turned at a wall */        \
    X(int, offset, , 1)                  /* the view's first cell: the scroll */                   \
    X(int, hero_ani, , 1)                /* walking */                                             \
    X(int, jump, , 1)                    /* ticks into a jump, 0 when not jumping */               \
    X(int, jump_ok, , 1)                 /* standing: a jump may start */                          \
    X(int, shoot_ani, , 1)               /* a shot's animation is running */                       \
    X(int, walk_step, , 1)               /* the walking-animation step 0..3, across frames */      \
    X(int, score, , 1)                                                                             \
    X(int, lives, , 1)                                                                             \
    X(uint32_t, last_fire_ticks, , 1) /* the play clock at the last shot */                        \
    /* Shapes only the input a tick reads from the devices, which recorded play keeps already */   \
    /* decided. */                                                                                 \
    X(pad_release_wait, pad_wait, , 0)

// One simulation of play. A plain record: play_state{} is an empty state under the standard
// rules. It owns its level record (clear_play_state releases it), so a copy must not outlive
// or release the original's; a copy of what decides play is a play_snapshot.
struct play_state {
#define ZNK_PLAY_STATE_FIELD(T, name, extent, kept) T name extent{};
    ZNK_PLAY_STATE(ZNK_PLAY_STATE_FIELD)
#undef ZNK_PLAY_STATE_FIELD
    level_rec *level = nullptr; // the level played, or none
    // Set by a tick that ends with the hero's top-left cell on an exit, taken by the play
    // step's exit check: when frames come slower than ticks, an exit the hero walked over
    // between two frames still ends the level. Always clear once a frame has followed the
    // tick, where snapshots are taken, so it is not part of one.
    bool exit_reached_in_tick = false;
    play_events events{}; // reported and not yet taken, oldest first
    play_rules rules = standard_play_rules;
    // The item kinds' roll at each load: glibc's rand() sequence, so a seed rolls the kinds it
    // always has (load_next_level seeds it).
    glibc_rand_state item_roll{};

    // A state owns its level, so a copy would free it twice: play is copied through snapshots
    // (take_play_snapshot, restore_play_snapshot).
    play_state() = default;
    play_state(const play_state &) = delete;
    play_state &operator=(const play_state &) = delete;
};

extern enemy_sprite_set evil_gfx[enemy_sets];

// Nothing reports more than a handful in one tick or frame; a caller that never takes them (a
// tool) only loses the newest.
void report_play_event(play_state &s, play_event_kind kind, int32_t value = 0);
// The events reported since the last call, oldest first; the queue is empty afterwards.
play_events take_play_events(play_state &s);

// A variable of the play state as a snapshot holds it: arrays as std::array.
template <typename T> struct snapshot_of { using type = T; };
template <typename T, size_t N> struct snapshot_of<T[N]> { using type = std::array<T, N>; };

// What decides play, as one record taken from a state and put back into one. The level's
// cells never change in play, so of the level record only its items are kept (first, before
// the listed state): a snapshot belongs to the level it was taken on. The sprite-set pointers
// in the enemies point into evil_gfx.
struct play_snapshot {
    std::array<level_item, max_items> items;
#define ZNK_SNAPSHOT_FIELD(T, name, extent, kept) snapshot_of<T extent>::type name;
    ZNK_PLAY_STATE(ZNK_SNAPSHOT_FIELD)
#undef ZNK_SNAPSHOT_FIELD
};

// Each 32-bit value of what a snapshot keeps for the checksum and the demo file, in the order of
// the list (the sprite pointers and the unkept fields left out).
template <typename Visit> void visit_value(int32_t &v, Visit visit) {
    visit(v);
}
template <typename Visit> void visit_value(uint32_t &v, Visit visit) {
    int32_t value = static_cast<int32_t>(v);
    visit(value);
    v = static_cast<uint32_t>(value);
}
template <typename Visit> void visit_value(level_item &item, Visit visit) {
    visit(item.cell);
    visit(item.type);
}
template <typename Visit> void visit_value(hero_rec &h, Visit visit) {
    for (int32_t *v : {&h.cell, &h.x, &h.y, &h.frame, &h.facing}) {
        visit(*v);
    }
}
template <typename Visit> void visit_value(enemy_rec &e, Visit visit) {
    for (int32_t *v : {&e.cell, &e.x, &e.y, &e.frame, &e.dir, &e.kind, &e.dying}) {
        visit(*v);
    }
}
template <typename Visit> void visit_value(shot_rec &s, Visit visit) {
    for (int32_t *v : {&s.x, &s.y, &s.flying, &s.cell, &s.dir}) {
        visit(*v);
    }
}
template <typename T, size_t N, typename Visit> void visit_value(std::array<T, N> &a, Visit visit) {
    for (T &v : a) {
        visit_value(v, visit);
    }
}
template <typename Visit> void visit_kept_values(play_snapshot &s, Visit visit) {
    visit_value(s.items, visit);
#define ZNK_VISIT_KEPT(T, name, extent, kept)                                                      \
    if constexpr (kept) {                                                                          \
        visit_value(s.name, visit);                                                                \
    }
    ZNK_PLAY_STATE(ZNK_VISIT_KEPT)
#undef ZNK_VISIT_KEPT
}
template <typename Visit> void visit_kept_values(const play_snapshot &s, Visit visit) {
    play_snapshot copy = s;
    visit_kept_values(copy, [&visit](int32_t v) { visit(v); });
}
// The number of 32-bit values visit_kept_values gives.
size_t kept_value_count();

// Both need the state's level loaded (items are taken from and put into its record).
void take_play_snapshot(const play_state &s, play_snapshot &out);
void restore_play_snapshot(play_state &s, const play_snapshot &in);
// A checksum of what decides play (no pointers), the same on every run of every build.
uint32_t play_snapshot_checksum(const play_snapshot &snapshot);
// The same of a state as it is now.
uint32_t play_state_checksum(const play_state &s);
// Empties a state: no level, hero, enemies or shots, no events, every flag and counter at
// rest. Its rules row and item roll stay as they are.
void clear_play_state(play_state &s);
// Drops the enemy sprite sets without freeing them (their owner frees them).
void forget_enemy_pictures();

// Level file and level sets. Loading a record puts s's hero at its start and fills s's enemy
// table from it; the caller makes it s.level (or releases it).
level_rec *load_level(play_state &s, const char *path);
// The same from a level file's bytes already read (a short one is filled with zeros).
level_rec *load_level_bytes(play_state &s, const uint8_t *bytes, size_t size);
void release_level(level_rec *record);
// Loads the next level of the progress (the --run file again, or the set's next level; a --run
// file that has gone gives the sets from their first level) into s and starts it: the hero at
// its start, the item kinds rolled from seed, no scroll, no shots. The program then shows its
// intro (reload_level).
void load_next_level(play_state &s, uint32_t seed);
// Every present item of s's level becomes kind 1 to 5 with equal chance, drawn from s's item
// roll.
void roll_item_kinds(play_state &s);
// The path load_next_level last loaded the level from ("" when none loaded).
const char *loaded_level_path();
void fill_evil(enemy_rec *slot, int cell, int kind);
// Fills s's enemy table from the level's enemy cells (as at load and after a death).
void fill_enemy_table(play_state &s, const level_rec *record);

// Index checks; out-of-range cells count as solid. Cells are taken wide, so arithmetic on a cell
// read from a file cannot overflow.
bool tile_solid_safe(const play_state &s, int64_t cell);
bool cell_in_level(int64_t cell);
// The hero's absolute cell, offset + hero cell, computed without overflow.
int64_t hero_abs_cell(const play_state &s);
// True when the hero's top-left cell is an exit cell.
bool hero_on_exit(const play_state &s);
int tile_block_safe(const play_state &s, int cell);

// Hero movement.
void scroll_left(play_state &s);
void scroll_right(play_state &s);
void move_left(play_state &s);
void move_right(play_state &s);
void hero_rise_or_fall(play_state &s);

// The tick and the per-frame play step.
// Jump start, shot start and step for one tick; 1 when neither left nor right was held.
int check_input(play_state &s, const play_input &input);
// The rules of one tick.
void game_tick(play_state &s, const play_input &input);
// The shot release and the hero's animation of one frame; now_ms is the play clock.
void logic(play_state &s, uint32_t now_ms);
// What the map view's frame does besides drawing, before it draws: logic, the walk animation,
// where each sprite stands on the frame (the positions the hit tests read), then the exit and
// the game over, reported as events.
void play_frame_step(play_state &s, uint32_t now_ms);
// The screen position of view cell j, as the map view draws it.
int view_cell_x(int j);
int view_cell_y(int j);

// Enemies and shots.
// The collision test of two rectangles: only an a wholly inside the frame, not touching its
// edge, can collide; the order of the arguments matters (b reaches one pixel further).
struct play_rect {
    int x;
    int y;
    int w;
    int h;
};
bool rects_collide(const play_rect &a, const play_rect &b);
void init_particles(shot_rec *table);
int get_off_particle(const shot_rec *table);
void rls_particle(shot_rec *table, int cell, int flying, int dir);
void rls_bullet(play_state &s, uint32_t now_ms);
// The shots' flight and the enemies' fall, walk, charge and hits of one tick.
void proc_particles(play_state &s);

// Items, lives, death.
void proc_collect(play_state &s);
void collect_item(play_state &s, int type);
void hero_die(play_state &s);
