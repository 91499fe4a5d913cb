// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Calm effects: the texts drawn in a new random colour every frame keep each colour for a third
// of a second instead, and the item effects are not drawn.
#include "screens/interface.h"

#include <array>
#include <cstdlib>

#include "core/game.h"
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

Uint32 flashing_colour(int slot) {
    return steady(slot, random_colour);
}

Uint8 flashing_channel(int slot) {
    return static_cast<Uint8>(steady(slot, [] { return static_cast<Uint32>(rand() % 255); }));
}
