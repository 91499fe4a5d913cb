// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The stack of collect effects: up to eight run at once, each drawn over the ones before it, and
// the last one left cross-fades back to the clean picture.
#include "render/render.h"

// The last live entry cross-fades back to the clean picture over this many final ms.
static constexpr int fade_ms = 900;

void collect_fx_activate_at(int item_type, uint32_t now) {
    int type = collect_fx_type_for_item(item_type);
    if (type == 0) {
        return;
    }
    // Wobbles collected in a row pile up in strength; entries ended but not yet pruned count.
    int wobbles = 0;
    for (int i = 0; i < collect_fx_count; i++) {
        if (collect_fx_stack[i].type == collect_fx_wobble) {
            wobbles++;
        }
    }
    float intensity = collect_fx_wobble_rest;
    if (type == collect_fx_wobble) {
        intensity = collect_fx_wobble_rest + collect_fx_wobble_step * static_cast<float>(wobbles);
        if (intensity > collect_fx_wobble_cap) {
            intensity = collect_fx_wobble_cap;
        }
    }
    // A full stack makes room by dropping its oldest entry.
    if (collect_fx_count >= collect_fx_capacity) {
        for (int i = 1; i < collect_fx_capacity; i++) {
            collect_fx_stack[i - 1] = collect_fx_stack[i];
        }
        collect_fx_count = collect_fx_capacity - 1;
    }
    collect_fx_stack[collect_fx_count] = {type, now + collect_fx_life_ms, intensity};
    collect_fx_count++;
}

void reset_collect_shader_effect() {
    collect_fx_count = 0;
}

collect_fx_frame collect_fx_take_frame(uint32_t now, bool drawn) {
    collect_fx_frame frame{};
    frame.fade = 1.0f;
    // A frame that draws none of them leaves the stack as it is.
    if (!drawn) {
        return frame;
    }
    int kept = 0;
    for (int i = 0; i < collect_fx_count; i++) {
        if (collect_fx_ticks_left(collect_fx_stack[i].until_ticks, now) > 0) {
            collect_fx_stack[kept++] = collect_fx_stack[i];
        }
    }
    collect_fx_count = kept;
    frame.count = kept;
    for (int i = 0; i < kept; i++) {
        frame.entries[i] = collect_fx_stack[i];
    }
    if (kept == 1) {
        int32_t left = collect_fx_ticks_left(collect_fx_stack[0].until_ticks, now);
        if (left < fade_ms) {
            frame.fade = static_cast<float>(left < 0 ? 0 : left) / static_cast<float>(fade_ms);
        }
    }
    return frame;
}
