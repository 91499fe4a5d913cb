// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The collect-effect stack without GL: activation, the full stack, pruning, the fade, the tick
// wrap, the credits wobble and the shader clock.
#include <gtest/gtest.h>

#include "play_screen_fixture.h"
#include "support/settings.h"

namespace {

class RenderEffects : public play_screen_test {
  protected:
    // Puts entries ending at the given ticks (type = index + 1 to tell them apart).
    static void fill(std::initializer_list<uint32_t> ends) {
        collect_fx_count = 0;
        for (uint32_t end : ends) {
            collect_fx_stack[collect_fx_count] = {collect_fx_count + 1, end, 0.012f};
            collect_fx_count++;
        }
    }
};

TEST_F(RenderEffects, ItemTable) {
    const struct {
        int item, fx;
    } cases[] = {{-1, 0}, {0, 0}, {1, 2}, {2, 1}, {3, 1}, {4, 5}, {5, 3}, {6, 0}, {7, 0}};
    for (const auto &c : cases) {
        EXPECT_EQ(collect_fx_type_for_item(c.item), c.fx) << "item " << c.item;
    }
}

TEST_F(RenderEffects, WobblesInARowGrowStronger) {
    const uint32_t now = 1000;
    for (int i = 0; i < 3; i++) {
        collect_fx_activate_at(2 + i % 2, now + i); // item types 2 and 3 both wobble
    }
    ASSERT_EQ(collect_fx_count, 3);
    const float want[] = {0.012f, 0.020f, 0.028f};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(collect_fx_stack[i].type, 1);
        EXPECT_EQ(collect_fx_stack[i].until_ticks, now + i + 8000u);
        EXPECT_FLOAT_EQ(collect_fx_stack[i].wobble_intensity, want[i]);
    }
    // Other effects neither gain strength nor add to the wobble count.
    collect_fx_activate_at(1, now);
    collect_fx_activate_at(3, now);
    EXPECT_FLOAT_EQ(collect_fx_stack[3].wobble_intensity, 0.012f);
    EXPECT_FLOAT_EQ(collect_fx_stack[4].wobble_intensity, 0.036f);
}

TEST_F(RenderEffects, NinthWobbleDropsTheOldestAtTheCap) {
    for (uint32_t i = 0; i < 8; i++) {
        collect_fx_activate_at(2, 100 + i);
    }
    ASSERT_EQ(collect_fx_count, 8);
    EXPECT_FLOAT_EQ(collect_fx_stack[7].wobble_intensity, 0.068f);

    collect_fx_activate_at(2, 200);
    ASSERT_EQ(collect_fx_count, 8);
    EXPECT_FLOAT_EQ(collect_fx_stack[7].wobble_intensity, 0.072f);
    EXPECT_EQ(collect_fx_stack[7].until_ticks, 8200u);
    // The rest moved down one place in their order.
    for (uint32_t i = 0; i < 7; i++) {
        EXPECT_EQ(collect_fx_stack[i].until_ticks, 8101u + i);
    }
}

TEST_F(RenderEffects, ItemsWithoutEffectLeaveTheStackAlone) {
    collect_fx_activate_at(4, 50);
    const collect_fx_entry before = collect_fx_stack[0];
    collect_fx_stack[1] = {99, 0, 0.0f}; // nothing may be written behind the live entry
    for (int item : {0, 6, -3}) {
        collect_fx_activate_at(item, 60);
        activate_collect_shader_effect(item);
    }
    ASSERT_EQ(collect_fx_count, 1);
    EXPECT_EQ(collect_fx_stack[0].type, before.type);
    EXPECT_EQ(collect_fx_stack[0].until_ticks, before.until_ticks);
    EXPECT_EQ(collect_fx_stack[1].type, 99);
}

TEST_F(RenderEffects, ActivationUsesTheTickCounter) {
    uint32_t before = SDL_GetTicks();
    activate_collect_shader_effect(5);
    uint32_t after = SDL_GetTicks();
    ASSERT_EQ(collect_fx_count, 1);
    EXPECT_EQ(collect_fx_stack[0].type, 3);
    EXPECT_GE(collect_fx_stack[0].until_ticks, before + 8000);
    EXPECT_LE(collect_fx_stack[0].until_ticks, after + 8000);
}

TEST_F(RenderEffects, PruningKeepsTheLiveEntriesInOrder) {
    fill({5000, 900, 7000, 1000, 1001, 3000});
    collect_fx_frame frame = collect_fx_take_frame(1000, true);
    // An entry ending exactly now is over.
    const int32_t want_types[] = {1, 3, 5, 6};
    ASSERT_EQ(frame.count, 4);
    ASSERT_EQ(collect_fx_count, 4);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(frame.entries[i].type, want_types[i]);
        EXPECT_EQ(collect_fx_stack[i].type, want_types[i]);
    }
    EXPECT_FLOAT_EQ(frame.fade, 1.0f);

    frame = collect_fx_take_frame(10000, true);
    EXPECT_EQ(frame.count, 0);
    EXPECT_EQ(collect_fx_count, 0);
}

TEST_F(RenderEffects, LastEntryFadesOverItsFinal900ms) {
    const struct {
        uint32_t left;
        float fade;
        bool crossfade;
    } cases[] = {
        {5000, 1.0f, false}, {900, 1.0f, false},       {899, 899.0f / 900.0f, true},
        {450, 0.5f, true},   {1, 1.0f / 900.0f, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.left);
        fill({20000 + c.left});
        collect_fx_frame frame = collect_fx_take_frame(20000, true);
        ASSERT_EQ(frame.count, 1);
        EXPECT_FLOAT_EQ(frame.fade, c.fade);
        EXPECT_EQ(frame.fade < collect_fx_crossfade_below, c.crossfade);
    }
    // With two live entries an ending one just vanishes.
    fill({20450, 25000});
    EXPECT_FLOAT_EQ(collect_fx_take_frame(20000, true).fade, 1.0f);
}

TEST_F(RenderEffects, EntryStaysLiveAcrossTheTickWrap) {
    const uint32_t start = 0xFFFFFFFFu - 3000u; // the end wraps past zero
    collect_fx_activate_at(1, start);
    const uint32_t end = collect_fx_stack[0].until_ticks;
    ASSERT_LT(end, start);

    EXPECT_EQ(collect_fx_take_frame(start + 1, true).count, 1);
    EXPECT_EQ(collect_fx_take_frame(0xFFFFFFFFu, true).count, 1);
    collect_fx_frame frame = collect_fx_take_frame(end - 450, true); // after the wrap
    EXPECT_EQ(frame.count, 1);
    EXPECT_FLOAT_EQ(frame.fade, 0.5f);
    EXPECT_EQ(collect_fx_take_frame(end, true).count, 0);
}

TEST_F(RenderEffects, CreditsWobbleBreathesEverySixSeconds) {
    const struct {
        float time, intensity;
    } cases[] = {{0.0f, 0.012f}, {3.0f, 0.096f},     {6.0f, 0.012f},
                 {1.5f, 0.054f}, {86394.0f, 0.012f}, {86397.0f, 0.096f}};
    for (const auto &c : cases) {
        EXPECT_NEAR(credits_wobble_intensity(c.time), c.intensity, 1e-5f) << "t " << c.time;
    }
}

TEST_F(RenderEffects, ShaderClockCountsSecondsSinceMidnight) {
    const long long day = 86400;
    EXPECT_FLOAT_EQ(shader_clock_seconds(20000 * day, 0), 0.0f);
    EXPECT_FLOAT_EQ(shader_clock_seconds(20000 * day + 3600, 500000000), 3600.5f);
    EXPECT_NEAR(shader_clock_seconds(20000 * day - 1, 0), 86399.0f, 1e-3f);
}

TEST_F(RenderEffects, CreditsFrameLeavesTheStackUntouched) {
    fill({100, 5000});
    frame_plan plan = plan_frame(frame_request{nullptr, true, 1000}, 3.0f);
    EXPECT_TRUE(plan.credits);
    EXPECT_NEAR(plan.credits_wobble, 0.096f, 1e-5f);
    EXPECT_EQ(collect_fx_count, 2);

    // Other screens keep drawing and expiring the stack.
    plan = plan_frame(frame_request{nullptr, false, 1000}, 3.0f);
    EXPECT_FALSE(plan.credits);
    EXPECT_EQ(plan.fx.count, 1);
    EXPECT_EQ(collect_fx_count, 1);
}

// Calm effects: a frame draws no item effect, and the effects still end when they would.
TEST_F(RenderEffects, CalmEffectsDrawNoItemEffect) {
    fill({100, 5000, 6000});
    { settings.calm_effects = true; }
    frame_plan plan = plan_frame(frame_request{nullptr, false, 1000}, 3.0f);
    EXPECT_EQ(plan.fx.count, 0);
    EXPECT_EQ(collect_fx_count, 2) << "the ended one is pruned as usual";
    { settings.calm_effects = false; }
    plan = plan_frame(frame_request{nullptr, false, 1000}, 3.0f);
    EXPECT_EQ(plan.fx.count, 2);
}

} // namespace

// Calm effects' cue instead of an item's effect: nothing as it starts, strongest half-way,
// nothing again as it ends; the strongest live effect counts; the credits are still.
TEST_F(RenderEffects, CalmCueRisesAndFadesOverTheEightSeconds) {
    const struct {
        std::initializer_list<uint32_t> ends;
        uint32_t now;
        float cue;
    } cases[] = {
        {{18000}, 10000, 0.0f},                 // just collected
        {{18000}, 12000, 0.7071f},              // two seconds in
        {{18000}, 14000, 1.0f},                 // half-way
        {{18000}, 16000, 0.7071f},              // two seconds left
        {{18000}, 18000, 0.0f},                 // ended
        {{18000}, 19000, 0.0f},                 // long ended
        {{21000}, 10000, 0.0f},                 // longer than eight seconds: not yet
        {{15000, 17000}, 13000, 1.0f},          // the one half-way wins
        {{}, 13000, 0.0f},                      // no effect
        {{1000u}, 0xFFFFFFFFu - 999u, 0.7071f}, // across the clock's wrap
    };
    for (const auto &c : cases) {
        fill(c.ends);
        EXPECT_NEAR(calm_item_cue(c.now), c.cue, 0.001f) << "at " << c.now;
    }
}

TEST_F(RenderEffects, CalmCreditsHaveNoWobble) {
    { settings.calm_effects = true; }
    EXPECT_EQ(plan_frame(frame_request{nullptr, true, 1000}, 3.0f).credits_wobble, 0.0f);
    { settings.calm_effects = false; }
    EXPECT_GT(plan_frame(frame_request{nullptr, true, 1000}, 3.0f).credits_wobble, 0.0f);
}
