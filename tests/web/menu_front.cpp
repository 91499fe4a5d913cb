// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The desktop game's start menu as drawn into front, for the page's tests to compare with the
// canvas: run in the resource directory, it draws one frame of the menu (or of its logo second)
// with rand() seeded as asked, and writes front's 640 x 480 RGBA bytes.
//   znk_menu_front OUT SEED menu|logo
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/game.h"
#include "screens/interface.h"

int main(int argc, char **argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: %s OUT SEED menu|logo\n", argv[0]);
        return 2;
    }
    front = SDL_CreateRGBSurfaceWithFormat(0, front_w, front_h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!front) {
        fprintf(stderr, "no surface: %s\n", SDL_GetError());
        return 1;
    }
    open_fonts();
    load_pictures();
    {
        show_new_game_menu();
        cleanup_all_timers();
        shown_logo = strcmp(argv[3], "menu") == 0 ? 1 : 0;
        srand(static_cast<unsigned>(strtoul(argv[2], nullptr, 10)));
        draw_current_screen();
    }
    FILE *out = fopen(argv[1], "wb");
    if (!out) {
        perror(argv[1]);
        return 1;
    }
    for (int y = 0; y < front->h; ++y) {
        fwrite(static_cast<const uint8_t *>(front->pixels) + y * front->pitch, 4,
               static_cast<size_t>(front->w), out);
    }
    const bool written = fclose(out) == 0;
    free_assets();
    SDL_FreeSurface(front);
    return written ? 0 : 1;
}
