// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Level files and level sets: loading, releasing and moving to the next level.
#include "level/level.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "support/printable.h"
#include "support/regular_file.h"
#include "support/releases.h"

const char *const level_str[] = {"", "Brannock/", ""};

enemy_sprite_set evil_gfx[enemy_sets]{};

int cur_level = 0;
int cur_levels = 0;
int custom_level = 0;
char custom_lvl[custom_lvl_size] = {};

constexpr size_t level_path_size = 256;
constexpr int item_kinds = 5;

static char loaded_path[level_path_size] = {};

// Every present item becomes kind 1 to 5 with equal chance.
void roll_item_kinds(play_state &s) {
    if (!s.level) {
        return;
    }
    for (level_item &item : s.level->items) {
        if (item.type == 0) {
            continue;
        }
        do {
            item.type = glibc_rand(s.item_roll) % (item_kinds + 1);
        } while (item.type == 0);
    }
}

// Path of the next level to play: the --run file again, or the next level of the set.
static void next_level_path(char (&path)[level_path_size]) {
    if (custom_level) {
        const size_t n = strnlen(custom_lvl, custom_lvl_size - 1);
        memcpy(path, custom_lvl, n);
        path[n] = '\0';
        return;
    }
    ++cur_level;
    snprintf(path, level_path_size, "%s", set_level_path(cur_levels, cur_level).c_str());
}

std::string set_level_path(int set, int number) {
    // A set number that names no set plays the game's own levels rather than reading past
    // the table.
    const int known = set >= 0 && set < level_set_count ? set : 0;
    return std::string(level_str[known]) + "level/level" + std::to_string(number) + ".zlv";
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
static level_rec *load_reported(play_state &s, const char *path) {
    level_rec *record = load_level(s, path);
    if (!record) {
        fprintf(stderr, "Error level map %s not found!", printable(path).c_str());
    }
    return record;
}

static level_rec *start_loaded_level(play_state &s, level_rec *record);

level_rec *load_level(play_state &s, const char *path) {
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
    return start_loaded_level(s, record);
}

level_rec *load_level_bytes(play_state &s, const uint8_t *bytes, size_t size) {
    auto *record = static_cast<level_rec *>(calloc(1, sizeof(level_rec)));
    if (!record) {
        return nullptr;
    }
    if (size > 0) {
        memcpy(record, bytes, size < sizeof(level_rec) ? size : sizeof(level_rec));
    }
    return start_loaded_level(s, record);
}

static level_rec *start_loaded_level(play_state &s, level_rec *record) {
    // Every reader of the title may treat it as a C string: a title that fills its field is
    // cut at 255 bytes.
    record->title[sizeof(record->title) - 1] = '\0';

    s.hero.cell = record->start_cell;
    s.hero.frame = 0;
    s.hero.facing = 1;
    fill_enemy_table(s, record);
    s.exit_reached_in_tick = false; // an exit of the level before is not this one's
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

void fill_enemy_table(play_state &s, const level_rec *record) {
    memset(s.evil, 0, sizeof(s.evil));
    for (int i = 0; i < max_enemies; ++i) {
        if (record && record->enemy_cells[i] != 0) {
            fill_evil(&s.evil[i], record->enemy_cells[i], 0);
        } else {
            s.evil[i].kind = -1;
        }
    }
}

const char *loaded_level_path() {
    return loaded_path;
}

void load_next_level(play_state &s, uint32_t seed) {
    if (cur_level > levels_per_set - 1) {
        cur_level = 0;
    }
    char path[level_path_size];
    next_level_path(path);

    if (s.level) {
        release_level(s.level);
        s.level = nullptr;
    }
    s.level = load_reported(s, path);
    snprintf(loaded_path, sizeof(loaded_path), "%s", s.level ? path : "");
    if (!s.level && custom_level) {
        // The --run file has gone: the level sets from their first level, as when it is
        // missing at start-up.
        custom_level = 0;
        cur_level = 0;
        next_level_path(path);
        s.level = load_reported(s, path);
        snprintf(loaded_path, sizeof(loaded_path), "%s", s.level ? path : "");
    }
    if (s.level) {
        s.hero.cell = s.level->start_cell;
    }
    glibc_srand(s.item_roll, seed);
    roll_item_kinds(s);
    s.offset = 0;
    init_particles(s.emiter);
}

bool cell_in_level(int64_t cell) {
    return cell >= 0 && cell < level_cells;
}

bool tile_solid_safe(const play_state &s, int64_t cell) {
    if (!s.level || !cell_in_level(cell)) {
        return true;
    }
    return s.level->cells[cell].solid != 0;
}

int tile_block_safe(const play_state &s, int cell) {
    if (!s.level || !cell_in_level(cell)) {
        return -1;
    }
    return s.level->cells[cell].tile;
}

int64_t hero_abs_cell(const play_state &s) {
    return static_cast<int64_t>(s.offset) + s.hero.cell;
}

bool hero_on_exit(const play_state &s) {
    const int64_t a = hero_abs_cell(s);
    return cell_in_level(a) && s.level && s.level->cells[a].tile == exit_tile;
}

// A listed variable into its snapshot field and back; arrays element by element.
template <typename T> static void copy_state(T &to, const T &from) {
    to = from;
}
template <typename T, size_t N> static void copy_state(std::array<T, N> &to, const T (&from)[N]) {
    std::copy(from, from + N, to.begin());
}
template <typename T, size_t N> static void copy_state(T (&to)[N], const std::array<T, N> &from) {
    std::copy(from.begin(), from.end(), to);
}

void clear_play_state(play_state &s) {
    if (s.level) {
        release_level(s.level);
        s.level = nullptr;
    }
    const play_snapshot rest{};
#define ZNK_CLEAR_PLAY_STATE(T, name, extent, kept) copy_state(s.name, rest.name);
    ZNK_PLAY_STATE(ZNK_CLEAR_PLAY_STATE)
#undef ZNK_CLEAR_PLAY_STATE
    fill_enemy_table(s, nullptr); // every slot empty
    s.exit_reached_in_tick = false;
    take_play_events(s);
}

void forget_enemy_pictures() {
    memset(evil_gfx, 0, sizeof(evil_gfx));
}
[[maybe_unused]] static const bool forget_enemy_pictures_registered =
    release_with_assets(forget_enemy_pictures);

void take_play_snapshot(const play_state &s, play_snapshot &out) {
    if (s.level) {
        copy_state(out.items, s.level->items);
    }
#define ZNK_TAKE_PLAY_STATE(T, name, extent, kept) copy_state(out.name, s.name);
    ZNK_PLAY_STATE(ZNK_TAKE_PLAY_STATE)
#undef ZNK_TAKE_PLAY_STATE
}

void restore_play_snapshot(play_state &s, const play_snapshot &in) {
    if (s.level) {
        copy_state(s.level->items, in.items);
    }
#define ZNK_RESTORE_PLAY_STATE(T, name, extent, kept) copy_state(s.name, in.name);
    ZNK_PLAY_STATE(ZNK_RESTORE_PLAY_STATE)
#undef ZNK_RESTORE_PLAY_STATE
    s.exit_reached_in_tick = false;
}

// FNV-1a over 32-bit values.
static void mix(uint32_t &h, int64_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        h = (h ^ ((v >> shift) & 0xff)) * 16777619u;
    }
}

uint32_t play_snapshot_checksum(const play_snapshot &snapshot) {
    uint32_t h = 2166136261u;
    visit_kept_values(snapshot, [&h](int32_t v) { mix(h, v); });
    return h;
}

uint32_t play_state_checksum(const play_state &s) {
    play_snapshot now;
    take_play_snapshot(s, now);
    return play_snapshot_checksum(now);
}

size_t kept_value_count() {
    size_t n = 0;
    visit_kept_values(play_snapshot{}, [&n](int32_t) { ++n; });
    return n;
}
