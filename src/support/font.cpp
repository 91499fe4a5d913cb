// Text drawing over SDL2_ttf.
#include "support/font.h"

SDL_Font *SDL_InitFont(const char *, int) {
    return nullptr;
}
void SDL_FreeFont(SDL_Font *) {}
int SDL_PrintText(SDL_Surface *, SDL_Font *, int, int, Uint32, const char *) {
    return 1;
}
void SDL_PrintTextScaled(SDL_Surface *, SDL_Font *, int, int, int, int, Uint32, const char *) {}
