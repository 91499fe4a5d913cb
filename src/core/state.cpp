// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Definitions of the core shared state, the path buffer and the sound helper.
#include "core/game.h"
#include "screens/sounds.h"

#include <cstdio>
#include <cstring>

#include "level/level.h"
#include "screens/interface.h"
#include "support/pixelbuffer.h"

void reset_game_progress() {
    player.score = 0;
    player.lives = 0;
    cur_level = 0;
    cur_levels = 0;
    custom_level = 0;
    memset(custom_lvl, 0, sizeof(custom_lvl));
}

static char sbuf[4096];

// The first argument is ignored. The result lives in the shared sbuf, so the next call overwrites
// it; names beyond 4094 characters are cut.
const char *get_path(const char *, const char *name) {
    snprintf(sbuf, 4095, "%s", name ? name : "");
    return sbuf;
}
