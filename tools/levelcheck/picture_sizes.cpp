// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The play core's sprite sizes from the headers of the game's pictures (bmpsize.h).
#include "bmpsize.h"

#include <cstdio>

#include "level/level.h"

namespace {

// Leaves out untouched on failure, after naming the path and the reason on standard error.
bool picture_size(const char *resources, const std::string &name, sprite_size &out) {
    const std::string path = std::string(resources) + "/" + name;
    bmp_size size{};
    std::string why;
    if (!bmp_size_of_file(path, size, why)) {
        fprintf(stderr, "cannot use the picture %s: %s\n", path.c_str(), why.c_str());
        return false;
    }
    out = sprite_size{size.w, size.h};
    return true;
}

} // namespace

// Sizes gather in a local table first, so a failed run leaves sprite_table as it was.
bool note_picture_sizes(const char *resources) {
    sprite_sizes sizes{};
    bool complete = picture_size(resources, shot_picture, sizes.shot);
    for (size_t i = 0; hstr[i] && i < sizes.hero.size(); ++i) {
        // The call stands left of && so that it still runs after an earlier failure; one run thus
        // reports every unusable picture.
        complete =
            picture_size(resources, std::string(hero_picture_dir) + hstr[i], sizes.hero[i]) &&
            complete;
    }
    for (size_t set = 0; enemy_set_dirs[set] && set < sizes.enemy.size(); ++set) {
        for (size_t f = 0; f < enemy_drawn_frames; ++f) {
            // File numbers start at 1: f = 0 reads evil1.bmp. No separator is added, so the
            // directory string must end with its own.
            const std::string name =
                std::string(enemy_set_dirs[set]) + "evil" + std::to_string(f + 1) + ".bmp";
            complete = picture_size(resources, name, sizes.enemy[set][f]) && complete;
        }
    }
    if (complete) {
        sprite_table = sizes;
    }
    return complete;
}
