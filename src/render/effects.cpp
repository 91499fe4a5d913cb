// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The collect effects' shared part: the item table, the frame's plan, the credits
// wobble and the shader clock. Each build's own rules are in effects_pad.cpp or
// effects_joystick.cpp.
#include "render/render.h"

#include <algorithm>
#include <cmath>

#include "support/settings.h"

// Effect type by item type 0..5; item type 0 is "no item".
static constexpr std::array<int, 6> fx_for_item = {0,
                                                   collect_fx_kaleidoscope,
                                                   collect_fx_wobble,
                                                   collect_fx_wobble,
                                                   collect_fx_of_item4,
                                                   collect_fx_of_item5};

static constexpr uint32_t seconds_per_day = 86400;
static constexpr double credits_period_s = 6.0;

std::array<collect_fx_entry, collect_fx_capacity> collect_fx_stack{};
int collect_fx_count = 0;

int collect_fx_type_for_item(int item_type) {
    if (item_type < 1 || item_type > 5) {
        return 0;
    }
    return fx_for_item[static_cast<size_t>(item_type)];
}

float credits_wobble_intensity(float time_s) {
    double phase = std::fmod(static_cast<double>(time_s), credits_period_s);
    float c = cosf(static_cast<float>(phase / credits_period_s * 6.2831855));
    return ((0.5f - 0.5f * c) * 7.0f + 1.0f) * collect_fx_wobble_rest;
}

float shader_clock_seconds(long long tv_sec, long tv_nsec) {
    return static_cast<float>(tv_sec % seconds_per_day) + static_cast<float>(tv_nsec) * 1e-9f;
}

float calm_item_cue(uint32_t now) {
    float cue = 0.0f;
    for (int i = 0; i < collect_fx_count; ++i) {
        const int32_t left =
            collect_fx_ticks_left(collect_fx_stack[static_cast<size_t>(i)].until_ticks, now);
        if (left <= 0) {
            continue;
        }
        // Up from nothing over the first four seconds and down again over the last four; an
        // effect that lasts longer starts its cue when eight seconds are left.
        const float part = std::min(static_cast<float>(left) / collect_fx_life_ms, 1.0f);
        cue = std::max(cue, sinf(part * 3.14159265f));
    }
    return cue;
}

frame_plan plan_frame(const frame_request &request, float time_s) {
    frame_plan plan{};
    plan.credits = request.credits;
    // The credits draw their own effect instead of the collected ones.
    plan.fx = collect_fx_take_frame(request.now, !plan.credits);
    // Calm effects: no item effect changes the picture (they flash and hide the hero); they
    // still age and end as usual.
    if (settings.calm_effects) {
        plan.fx.count = 0;
    }
    // With calm effects the credits are a still picture: no wobble either.
    if (plan.credits && !settings.calm_effects) {
        plan.credits_wobble = credits_wobble_intensity(time_s);
    }
    return plan;
}
