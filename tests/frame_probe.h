// SPDX-FileCopyrightText: 2027 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Shared by the tests of the screens that draw a frame only where it changed: whether a frame
// was drawn in part or whole.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstring>

// Whether draw drew target in part: the 32-bit pixel at x, y, far from anything that changes,
// is set to a value of its own first, and only a frame drawn whole covers it. After a frame
// drawn in part the pixel gets back what the frame held there, so the frame is as the drawing
// left it.
template <typename Draw> bool drawn_in_part(SDL_Surface *target, int x, int y, Draw draw) {
    uint8_t *probe = static_cast<uint8_t *>(target->pixels) + y * target->pitch + 4 * x;
    uint8_t held[4];
    memcpy(held, probe, 4);
    const uint8_t own_value[4] = {0x5a, 0xa5, 0x3c, 0xc3};
    memcpy(probe, own_value, 4);
    draw();
    const bool in_part = memcmp(probe, own_value, 4) == 0;
    if (in_part) {
        memcpy(probe, held, 4);
    }
    return in_part;
}
