// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Level files and level sets: loading, releasing and moving to the next level.
#include "level/level.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "support/regular_file.h"

const char *const level_str[] = {"", "Brannock/", ""};

level_rec *level = nullptr;
hero_rec hero{};
enemy_rec evil[max_enemies]{};
shot_rec emiter[max_shots]{};
int lost_focus[max_enemies]{};
enemy_sprite_set evil_gfx[enemy_sets]{};
int offset = 0;
int hero_ani = 0;
int jump = 0;
int jump_ok = 0;
int shoot_ani = 0;
uint32_t last_fire_ticks = 0;
pad_release_wait pad_wait{};
int walk_step = 0;
bool exit_reached_in_tick = false;

int score = 0;
int lives = 0;
int cur_level = 0;
int cur_levels = 0;
int custom_level = 0;
char custom_lvl[custom_lvl_size] = {};

constexpr size_t level_path_size = 256;
constexpr int levels_per_set = 8;
constexpr int item_kinds = 5;

static char loaded_path[level_path_size] = {};

// Every present item becomes kind 1 to 5 with equal chance.
static void roll_item_kinds(level_rec *record) {
    for (level_item &item : record->items) {
        if (item.type == 0) {
            continue;
        }
        do {
            item.type = rand() % (item_kinds + 1);
        } while (item.type == 0);
    }
}

// Path of the next level to play: the --run file again, or the next level of the set.
static void next_level_path(char (&path)[level_path_size]) ZNK_REQUIRES(game_lock) {
    if (custom_level) {
        const size_t n = strnlen(custom_lvl, custom_lvl_size - 1);
        memcpy(path, custom_lvl, n);
        path[n] = '\0';
        return;
    }
    ++cur_level;
    // A set number that names no set plays the game's own levels rather than reading past
    // the table.
    const int set = cur_levels >= 0 && cur_levels < level_set_count ? cur_levels : 0;
    snprintf(path, level_path_size, "%slevel/level%d.zlv", level_str[set], cur_level);
}

static void read_record(int file, level_rec *record) {
    auto *bytes = reinterpret_cast<char *>(record);
    size_t got = 0;
    while (got < sizeof(level_rec)) {
        const ssize_t n = read(file, bytes + got, sizeof(level_rec) - got);
        if (n > 0) {
            got += static_cast<size_t>(n);
        } else if (n == 0 || errno != EINTR) {
            return;
        }
    }
}

// The same message start-up gives for a --run file it cannot open.
static level_rec *load_reported(const char *path) ZNK_REQUIRES(game_lock) {
    level_rec *record = load_level(path);
    if (!record) {
        fprintf(stderr, "Error level map %s not found!", path);
    }
    return record;
}

static level_rec *start_loaded_level(level_rec *record) ZNK_REQUIRES(game_lock);

level_rec *load_level(const char *path) {
    if (!path) {
        return nullptr;
    }
    // Only a regular file: a FIFO or a device would wait or never end.
    const int file = open_regular_file(path, any_size);
    if (file < 0) {
        return nullptr;
    }
    auto *record = static_cast<level_rec *>(calloc(1, sizeof(level_rec)));
    if (!record) {
        close(file);
        return nullptr;
    }
    // A short file leaves the rest zero; anything past one record is ignored.
    read_record(file, record);
    close(file);
    return start_loaded_level(record);
}

level_rec *load_level_bytes(const uint8_t *bytes, size_t size) {
    auto *record = static_cast<level_rec *>(calloc(1, sizeof(level_rec)));
    if (!record) {
        return nullptr;
    }
    if (size > 0) {
        memcpy(record, bytes, size < sizeof(level_rec) ? size : sizeof(level_rec));
    }
    return start_loaded_level(record);
}

static level_rec *start_loaded_level(level_rec *record) {
    // Every reader of the title may treat it as a C string: a title that fills its field is
    // cut at 255 bytes.
    record->title[sizeof(record->title) - 1] = '\0';

    hero.cell = record->start_cell;
    hero.frame = 0;
    hero.facing = 1;
    fill_enemy_table(record);
    exit_reached_in_tick = false; // an exit of the level before is not this one's
    return record;
}

void release_level(level_rec *record) {
    free(record);
}

void fill_evil(enemy_rec *slot, int cell, int kind) {
    if (!slot) {
        return;
    }
    slot->cell = cell;
    slot->kind = kind;
    slot->dir = 0;
    slot->sprites = kind >= 0 && kind < enemy_sets ? &evil_gfx[kind] : nullptr;
}

void fill_enemy_table(const level_rec *record) {
    memset(evil, 0, sizeof(evil));
    for (int i = 0; i < max_enemies; ++i) {
        if (record && record->enemy_cells[i] != 0) {
            fill_evil(&evil[i], record->enemy_cells[i], 0);
        } else {
            evil[i].kind = -1;
        }
    }
}

const char *loaded_level_path() {
    return loaded_path;
}

void load_next_level(uint32_t seed) {
    if (cur_level > levels_per_set - 1) {
        cur_level = 0;
    }
    char path[level_path_size];
    next_level_path(path);

    if (level) {
        release_level(level);
        level = nullptr;
    }
    level = load_reported(path);
    snprintf(loaded_path, sizeof(loaded_path), "%s", level ? path : "");
    if (!level && custom_level) {
        // The --run file has gone: the level sets from their first level, as when it is
        // missing at start-up.
        custom_level = 0;
        cur_level = 0;
        next_level_path(path);
        level = load_reported(path);
        snprintf(loaded_path, sizeof(loaded_path), "%s", level ? path : "");
    }
    if (level) {
        hero.cell = level->start_cell;
    }
    srand(seed);
    if (level) {
        roll_item_kinds(level);
    }
    offset = 0;
    init_particles(emiter);
}

bool cell_in_level(int64_t cell) {
    return cell >= 0 && cell < level_cells;
}

bool tile_solid_safe(int64_t cell) {
    if (!level || !cell_in_level(cell)) {
        return true;
    }
    return level->cells[cell].solid != 0;
}

int tile_block_safe(int cell) {
    if (!level || !cell_in_level(cell)) {
        return -1;
    }
    return level->cells[cell].tile;
}

int64_t hero_abs_cell() {
    return static_cast<int64_t>(offset) + hero.cell;
}

bool hero_on_exit() {
    const int64_t a = hero_abs_cell();
    return cell_in_level(a) && level && level->cells[a].tile == exit_tile;
}

void clear_play_state() {
    if (level) {
        release_level(level);
        level = nullptr;
    }
    hero = hero_rec{};
    fill_enemy_table(nullptr);
    init_particles(emiter);
    memset(lost_focus, 0, sizeof(lost_focus));
    offset = 0;
    hero_ani = 0;
    jump = 0;
    jump_ok = 0;
    shoot_ani = 0;
    walk_step = 0;
    last_fire_ticks = 0;
    pad_wait = pad_release_wait{};
    exit_reached_in_tick = false;
}

void forget_enemy_pictures() {
    memset(evil_gfx, 0, sizeof(evil_gfx));
}

void take_play_snapshot(play_snapshot &out) {
    if (level) {
        memcpy(out.items.data(), level->items, sizeof(level->items));
    }
    out.hero = hero;
    memcpy(out.evil.data(), evil, sizeof(evil));
    memcpy(out.emiter.data(), emiter, sizeof(emiter));
    memcpy(out.lost_focus.data(), lost_focus, sizeof(lost_focus));
    out.offset = offset;
    out.hero_ani = hero_ani;
    out.jump = jump;
    out.jump_ok = jump_ok;
    out.shoot_ani = shoot_ani;
    out.walk_step = walk_step;
    out.last_fire_ticks = last_fire_ticks;
    out.pad_wait = pad_wait;
    out.score = score;
    out.lives = lives;
}

void restore_play_snapshot(const play_snapshot &in) {
    if (level) {
        memcpy(level->items, in.items.data(), sizeof(level->items));
    }
    hero = in.hero;
    memcpy(evil, in.evil.data(), sizeof(evil));
    memcpy(emiter, in.emiter.data(), sizeof(emiter));
    memcpy(lost_focus, in.lost_focus.data(), sizeof(lost_focus));
    offset = in.offset;
    hero_ani = in.hero_ani;
    jump = in.jump;
    jump_ok = in.jump_ok;
    shoot_ani = in.shoot_ani;
    walk_step = in.walk_step;
    last_fire_ticks = in.last_fire_ticks;
    pad_wait = in.pad_wait;
    score = in.score;
    lives = in.lives;
    exit_reached_in_tick = false;
}

// FNV-1a over 32-bit values.
static void mix(uint32_t &h, int64_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        h = (h ^ ((v >> shift) & 0xff)) * 16777619u;
    }
}

uint32_t play_snapshot_checksum(const play_snapshot &s) {
    uint32_t h = 2166136261u;
    for (const level_item &item : s.items) {
        mix(h, item.cell);
        mix(h, item.type);
    }
    for (int v : {s.hero.cell, s.hero.x, s.hero.y, s.hero.frame, s.hero.facing}) {
        mix(h, v);
    }
    for (const enemy_rec &e : s.evil) {
        for (int v : {e.cell, e.x, e.y, e.frame, e.dir, e.kind, e.dying}) {
            mix(h, v);
        }
    }
    for (const shot_rec &shot : s.emiter) {
        for (int v : {shot.x, shot.y, shot.flying, shot.cell, shot.dir}) {
            mix(h, v);
        }
    }
    for (int v : s.lost_focus) {
        mix(h, v);
    }
    // The pad's release wait is left out: it shapes the input a tick reads from the devices,
    // which recorded play keeps already decided.
    for (int v : {s.offset, s.hero_ani, s.jump, s.jump_ok, s.shoot_ani, s.walk_step, s.score,
                  s.lives, static_cast<int>(s.last_fire_ticks)}) {
        mix(h, v);
    }
    return h;
}
