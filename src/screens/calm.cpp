// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Calm effects: the texts drawn in a new random colour every frame keep each colour for a third
// of a second instead, and an item's effect is a slow tint of the frame of play.
#include "screens/interface.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "screens/assets.h"
#include "screens/state.h"
#include "support/pixelbuffer.h"
#include "support/settings.h"

// A colour changes only when the clock enters a new period: at most three changes in any second.
constexpr Uint32 calm_period_ms = 334;
constexpr int calm_slots = 8;

struct held_colour {
    bool rolled;
    Uint32 period;
    Uint32 value;
};

static std::array<held_colour, calm_slots> held{};

static Uint32 steady(int slot, Uint32 (*roll)()) {
    if (!settings.calm_effects || slot < 0 || slot >= calm_slots) {
        return roll();
    }
    held_colour &h = held[static_cast<size_t>(slot)];
    const Uint32 period = SDL_GetTicks() / calm_period_ms;
    if (!h.rolled || h.period != period) {
        h = {true, period, roll()};
    }
    return h.value;
}

Uint32 calm_colour(int slot, Uint32 drawn) {
    if (!settings.calm_effects || slot < 0 || slot >= calm_slots) {
        return drawn;
    }
    held_colour &h = held[static_cast<size_t>(slot)];
    const Uint32 period = SDL_GetTicks() / calm_period_ms;
    if (!h.rolled || h.period != period) {
        h = {true, period, drawn};
    }
    return h.value;
}

void tint_for_calm_cue(SDL_Surface *target, float amount) {
    if (!target || amount <= 0.0f || target->format->BytesPerPixel != 4) {
        return;
    }
    // At most a quarter of the way to the gold, so the play stays as it was under it.
    const Uint32 weight = static_cast<Uint32>(std::min(amount, 1.0f) * 64.0f);
    if (weight == 0) {
        return;
    }
    const SDL_PixelFormat *f = target->format;
    const Uint32 gold[3] = {255, 205, 90};
    const Uint32 masks[3] = {f->Rmask, f->Gmask, f->Bmask};
    const Uint8 shifts[3] = {f->Rshift, f->Gshift, f->Bshift};
    uint8_t *pixels = lock(target);
    if (!pixels) {
        return;
    }
    for (int y = 0; y < target->h; ++y) {
        auto *row = reinterpret_cast<Uint32 *>(pixels + static_cast<size_t>(y) * target->pitch);
        for (int x = 0; x < target->w; ++x) {
            Uint32 p = row[x];
            for (int c = 0; c < 3; ++c) {
                const Uint32 v = (p & masks[c]) >> shifts[c];
                const Uint32 t = (v * (256 - weight) + gold[c] * weight) >> 8;
                p = (p & ~masks[c]) | (t << shifts[c]);
            }
            row[x] = p;
        }
    }
    unlock(target);
}

Uint32 flashing_colour(int slot) {
    return steady(slot, random_colour);
}

Uint8 flashing_channel(int slot) {
    return static_cast<Uint8>(steady(slot, [] { return static_cast<Uint32>(rand() % 255); }));
}
