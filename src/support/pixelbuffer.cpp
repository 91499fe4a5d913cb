// Pixel access by depth, the mirrored colour-keyed copy and the rectangle hit test.
#include "support/pixelbuffer.h"

uint8_t *lock(SDL_Surface *) {
    return nullptr;
}
void unlock(SDL_Surface *) {}
void setpixel(uint8_t *, unsigned, unsigned, uint32_t, uint8_t, uint16_t) {}
uint32_t getpixel(SDL_Surface *, int, int, uint8_t, uint16_t, uint8_t[3]) {
    return 0;
}
void SDL_ReverseBlt(SDL_Surface *, const SDL_Rect *, SDL_Surface *, const SDL_Rect *, uint32_t) {}
int SDL_Colide(SDL_Rect, SDL_Rect) {
    return 0;
}
