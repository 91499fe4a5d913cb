// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The joystick build's single collect effect: replacement, stacking wobble, decay, expiry.
#include <gtest/gtest.h>

#include "play_screen_fixture.h"

namespace {

class RenderSingleEffect : public play_screen_test {
  protected:
    // The running effect, which is the only entry there ever is.
    static const collect_fx_entry &running() {
        EXPECT_EQ(collect_fx_count, 1);
        return collect_fx_stack[0];
    }
    // One drawn frame at now: the type it draws (0 for none) and the wobble it draws with.
    static collect_fx_frame frame_at(uint32_t now) {
        collect_fx_frame frame = collect_fx_take_frame(now, true);
        EXPECT_LE(frame.count, 1);
        EXPECT_FLOAT_EQ(frame.fade, 1.0f);
        return frame;
    }
    static int drawn_type(uint32_t now) {
        collect_fx_frame frame = frame_at(now);
        return frame.count == 1 ? frame.entries[0].type : 0;
    }
    static void expect_reset() {
        EXPECT_EQ(collect_fx_count, 0);
    }
};

TEST_F(RenderSingleEffect, NewItemReplacesTheRunningEffect) {
    collect_fx_activate_at(2, 1000);
    collect_fx_activate_at(2, 1500);
    ASSERT_FLOAT_EQ(running().wobble_intensity, 0.020f);

    collect_fx_activate_at(1, 2000);
    EXPECT_EQ(running().type, 2);
    EXPECT_EQ(running().until_ticks, 10000u);
    EXPECT_FLOAT_EQ(running().wobble_intensity, 0.012f);
    // It runs 3 s past its 8 s.
    EXPECT_EQ(drawn_type(12999), 2);

    // A wobble after another effect starts from the resting strength.
    collect_fx_activate_at(3, 2500);
    EXPECT_EQ(running().type, 1);
    EXPECT_FLOAT_EQ(running().wobble_intensity, 0.012f);

    for (int item : {0, 6}) {
        collect_fx_activate_at(item, 3000);
    }
    EXPECT_EQ(running().type, 1);
    EXPECT_EQ(running().until_ticks, 10500u);
}

TEST_F(RenderSingleEffect, WobbleGrowsUpToTheCap) {
    const float want[] = {0.012f, 0.020f, 0.028f, 0.036f, 0.044f,
                          0.052f, 0.060f, 0.068f, 0.072f, 0.072f};
    for (float w : want) {
        collect_fx_activate_at(2, 100);
        EXPECT_NEAR(running().wobble_intensity, w, 1e-6f);
    }
}

TEST_F(RenderSingleEffect, StackedWobbleDecaysAfterEightSeconds) {
    collect_fx_activate_at(2, 1000);
    collect_fx_activate_at(2, 1000);         // 0.020
    collect_fx_frame frame = frame_at(8999); // still in its 8 s
    ASSERT_EQ(frame.count, 1);
    EXPECT_FLOAT_EQ(frame.entries[0].wobble_intensity, 0.020f);
    frame = frame_at(10500); // half of the decay left
    ASSERT_EQ(frame.count, 1);
    EXPECT_NEAR(frame.entries[0].wobble_intensity, 0.016f, 1e-6f);
    // Each frame shrinks the previous frame's value, drawn or not.
    collect_fx_take_frame(10500, false);
    EXPECT_NEAR(running().wobble_intensity, 0.014f, 1e-6f);
    EXPECT_EQ(drawn_type(10500), 1);
    for (int i = 0; i < 10 && collect_fx_count != 0; i++) {
        collect_fx_take_frame(10500, false);
    }
    expect_reset();
}

TEST_F(RenderSingleEffect, RestingWobbleEndsWithItsEightSeconds) {
    collect_fx_activate_at(2, 1000);
    EXPECT_EQ(drawn_type(8999), 1);
    collect_fx_take_frame(9000, false); // a frame of the credits
    expect_reset();
    EXPECT_EQ(drawn_type(9000), 0);
}

TEST_F(RenderSingleEffect, OtherEffectsRunElevenSecondsAcrossTheWrap) {
    const uint32_t start = 0xFFFFFFFFu - 5000u;
    collect_fx_activate_at(4, start);
    collect_fx_take_frame(start + 10000, false); // only the wobble decays
    EXPECT_FLOAT_EQ(running().wobble_intensity, 0.012f);
    EXPECT_EQ(drawn_type(start + 10999), 5);
    EXPECT_EQ(drawn_type(start + 11000), 0);
    expect_reset();
}

TEST_F(RenderSingleEffect, ResetClearsEverything) {
    collect_fx_activate_at(2, 1000);
    collect_fx_activate_at(2, 1000);
    reset_collect_shader_effect();
    expect_reset();
    EXPECT_EQ(drawn_type(2000), 0);
    // The stacked strength went with it.
    collect_fx_activate_at(2, 2000);
    EXPECT_FLOAT_EQ(running().wobble_intensity, 0.012f);
}

TEST_F(RenderSingleEffect, FramePlanPicksCreditsOrTheEffect) {
    collect_fx_activate_at(5, 1000);
    frame_plan plan = plan_frame(frame_request{nullptr, true, 20000}, 3.0f);
    EXPECT_TRUE(plan.credits);
    EXPECT_NEAR(plan.credits_wobble, 0.096f, 1e-5f);
    EXPECT_EQ(plan.fx.count, 0);
    EXPECT_EQ(running().type, 3); // the credits do not end the effect

    plan = plan_frame(frame_request{nullptr, false, 2000}, 0.0f);
    EXPECT_FALSE(plan.credits);
    ASSERT_EQ(plan.fx.count, 1);
    EXPECT_EQ(plan.fx.entries[0].type, 3);
    plan = plan_frame(frame_request{nullptr, false, 20000}, 0.0f);
    EXPECT_EQ(plan.fx.count, 0);
    expect_reset();
}

} // namespace
