// The level intro: the level's title, the lives left and the start prompt, then the start test.
#include "screens/interface.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/game.h"
#include "level/level.h"
#include "support/font.h"
#include "support/pixelbuffer.h"

constexpr size_t line_buf_size = 1024;
constexpr size_t line_limit = 1023; // bytes written at most, the NUL included
constexpr int text_x = 150;
constexpr int frame_h = 480; // the maker's logo sits on this bottom edge, whatever front is

static char sbuf[line_buf_size];
static char lifebuf[line_buf_size];

static void format_lines() ZNK_REQUIRES(game_lock) {
    // Without a level record the title is empty; the intro still shows and can be started.
    const char *title = level ? level->title : "";
    const int title_len = level ? static_cast<int>(strnlen(title, sizeof level->title)) : 0;
    snprintf(sbuf, line_limit, "Now Entering Level %.*s", title_len, title);
    snprintf(lifebuf, line_limit, "Lives: %d", lives);
}

void render_enter_level() {
    SDL_Surface *backdrop = current_backdrop();
    if (backdrop) {
        SDL_Rect at{0, 0, backdrop->w, backdrop->h};
        SDL_BlitSurface(backdrop, nullptr, front, &at);
    }
    SDL_Rect box{50, 50, 540, 380};
    fill_rect(front, &box, 0);
    blit_keyed(hgfx[0], 100, 100);
    format_lines();
    const Uint32 title_colour = SDL_MapRGB(front->format, 255, 255, rand() % 255);
    SDL_PrintText(front, font, text_x, 100, title_colour, sbuf);
    SDL_PrintText(front, cfont, text_x, 175, SDL_MapRGB(front->format, 255, 255, 255), lifebuf);
    // Drawn twice, each in its own colour, so the prompt flickers in a blend of two.
    SDL_PrintText(front, font, text_x, 200, random_colour(), "Press Start to Play Level");
    SDL_PrintText(front, font, text_x, 200, random_colour(), "Press Start to Play Level");
    if (vlm) {
        SDL_Rect at{0, frame_h - vlm->h, vlm->w, vlm->h};
        SDL_BlitSurface(vlm, nullptr, front, &at);
    }
    check_enter_in();
}
