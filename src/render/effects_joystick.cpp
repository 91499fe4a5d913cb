// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The single collect effect: a new item replaces the running effect, and after its 8 s a
// wobble strengthened by wobbles collected onto it decays back to rest.
#include "render/render.h"

// The effect lives this long after its 8 s; a stacked wobble fades out over it.
static constexpr uint32_t decay_ms = 3000;
// The decay ends the wobble once it is this close to the resting strength.
static constexpr float wobble_rest_limit = 0.0121f;

// The running effect, or null; it is always the stack's only entry.
static collect_fx_entry *running() {
    return collect_fx_count > 0 ? &collect_fx_stack[0] : nullptr;
}

void collect_fx_activate_at(int item_type, uint32_t now) {
    int type = collect_fx_type_for_item(item_type);
    if (type == 0) {
        return;
    }
    float intensity = collect_fx_wobble_rest;
    const collect_fx_entry *fx = running();
    if (type == collect_fx_wobble && fx && fx->type == collect_fx_wobble) {
        intensity = fx->wobble_intensity + collect_fx_wobble_step;
        if (intensity > collect_fx_wobble_cap) {
            intensity = collect_fx_wobble_cap;
        }
    }
    // A new item replaces whatever effect is running.
    collect_fx_stack[0] = {type, now + collect_fx_life_ms, intensity};
    collect_fx_count = 1;
}

void reset_collect_shader_effect() {
    collect_fx_count = 0;
}

// Each frame shrinks what the previous frame left, so a wobble settles quickly after its 8 s.
static void decay(collect_fx_entry &fx, uint32_t now) {
    if (fx.type != collect_fx_wobble) {
        return;
    }
    int32_t decay_left = collect_fx_ticks_left(fx.until_ticks + decay_ms, now);
    if (collect_fx_ticks_left(fx.until_ticks, now) > 0 || decay_left <= 0) {
        return;
    }
    fx.wobble_intensity = collect_fx_wobble_rest + (fx.wobble_intensity - collect_fx_wobble_rest) *
                                                       static_cast<float>(decay_left) /
                                                       static_cast<float>(decay_ms);
    if (fx.wobble_intensity <= wobble_rest_limit) {
        reset_collect_shader_effect();
    }
}

collect_fx_frame collect_fx_take_frame(uint32_t now, bool drawn) {
    collect_fx_frame frame{};
    frame.fade = 1.0f;
    // The wobble decays on every frame, drawn or not.
    if (collect_fx_entry *fx = running()) {
        decay(*fx, now);
    }
    const collect_fx_entry *fx = running();
    if (!drawn || !fx) {
        return frame;
    }
    if (collect_fx_ticks_left(fx->until_ticks, now) <= 0 &&
        collect_fx_ticks_left(fx->until_ticks + decay_ms, now) <= 0) {
        reset_collect_shader_effect();
        return frame;
    }
    frame.count = 1;
    frame.entries[0] = *fx;
    return frame;
}
