// Level files and level sets: loading, releasing and moving to the next level.
#include "level/level.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "core/game.h"
#include "screens/interface.h"
#include "support/files.h"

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

constexpr size_t level_path_size = 256;
constexpr int levels_per_set = 8;
constexpr int item_kinds = 5;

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
static void next_level_path(char (&path)[level_path_size]) {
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
static level_rec *load_reported(const char *path) {
    level_rec *record = load_level(path);
    if (!record) {
        fprintf(stderr, "Error level map %s not found!", path);
    }
    return record;
}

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
    // Every reader of the title may treat it as a C string: a title that fills its field is
    // cut at 255 bytes.
    record->title[sizeof(record->title) - 1] = '\0';

    hero.cell = record->start_cell;
    hero.frame = 0;
    hero.facing = 1;
    fill_enemy_table(record);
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

void reload_level() {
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
    if (!level && custom_level) {
        // The --run file has gone: the level sets from their first level, as when it is
        // missing at start-up.
        custom_level = 0;
        cur_level = 0;
        next_level_path(path);
        level = load_reported(path);
    }
    if (level) {
        hero.cell = level->start_cell;
    }
    srand(SDL_GetTicks());
    if (level) {
        roll_item_kinds(level);
    }
    offset = 0;
    init_particles(emiter);
    show_level_intro();
}

bool cell_in_level(int64_t cell) {
    return cell >= 0 && cell < level_cells;
}

bool cell_solid_wide(int64_t cell) {
    if (!level || !cell_in_level(cell)) {
        return true;
    }
    return level->cells[cell].solid != 0;
}

bool tile_solid_safe(int cell) {
    return cell_solid_wide(cell);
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

bool gfx_index_valid(int tile) {
    return tile >= 0 && tile < gfx_slots && gfx[tile];
}

bool collect_index_valid(int kind) {
    return kind >= 0 && kind < collect_slots && collect[kind];
}
