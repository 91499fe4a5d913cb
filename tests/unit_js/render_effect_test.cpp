// The joystick build's single collect effect: replacement, stacking wobble, decay, expiry.
#include <gtest/gtest.h>

#include "play_screen_fixture.h"

namespace {

class RenderSingleEffect : public play_screen_test {
  protected:
    static void expect_reset() {
        EXPECT_EQ(active_collect_fx_type, 0);
        EXPECT_EQ(collect_fx_until_ticks, 0u);
        EXPECT_EQ(collect_fx_decay_end_ticks, 0u);
        EXPECT_FLOAT_EQ(collect_fx_wobble_intensity, 0.012f);
    }
};

TEST_F(RenderSingleEffect, NewItemReplacesTheRunningEffect) {
    collect_fx_activate_at(2, 1000);
    collect_fx_activate_at(2, 1500);
    ASSERT_FLOAT_EQ(collect_fx_wobble_intensity, 0.020f);

    collect_fx_activate_at(1, 2000);
    EXPECT_EQ(active_collect_fx_type, 2);
    EXPECT_EQ(collect_fx_until_ticks, 10000u);
    EXPECT_EQ(collect_fx_decay_end_ticks, 13000u);
    EXPECT_FLOAT_EQ(collect_fx_wobble_intensity, 0.012f);

    // A wobble after another effect starts from the resting strength.
    collect_fx_activate_at(3, 2500);
    EXPECT_EQ(active_collect_fx_type, 1);
    EXPECT_FLOAT_EQ(collect_fx_wobble_intensity, 0.012f);

    for (int item : {0, 6}) {
        collect_fx_activate_at(item, 3000);
    }
    EXPECT_EQ(active_collect_fx_type, 1);
    EXPECT_EQ(collect_fx_until_ticks, 10500u);
}

TEST_F(RenderSingleEffect, WobbleGrowsUpToTheCap) {
    const float want[] = {0.012f, 0.020f, 0.028f, 0.036f, 0.044f,
                          0.052f, 0.060f, 0.068f, 0.072f, 0.072f};
    for (float w : want) {
        collect_fx_activate_at(2, 100);
        EXPECT_NEAR(collect_fx_wobble_intensity, w, 1e-6f);
    }
}

TEST_F(RenderSingleEffect, StackedWobbleDecaysAfterEightSeconds) {
    collect_fx_activate_at(2, 1000);
    collect_fx_activate_at(2, 1000); // 0.020
    collect_fx_decay(8999);          // still in its 8 s
    EXPECT_FLOAT_EQ(collect_fx_wobble_intensity, 0.020f);
    collect_fx_decay(10500); // half of the decay left
    EXPECT_NEAR(collect_fx_wobble_intensity, 0.016f, 1e-6f);
    collect_fx_decay(10500); // each frame shrinks the previous frame's value
    EXPECT_NEAR(collect_fx_wobble_intensity, 0.014f, 1e-6f);
    EXPECT_EQ(collect_fx_live_type(10500), 1);
    for (int frame = 0; frame < 10 && active_collect_fx_type != 0; frame++) {
        collect_fx_decay(10500);
    }
    expect_reset();
}

TEST_F(RenderSingleEffect, RestingWobbleEndsWithItsEightSeconds) {
    collect_fx_activate_at(2, 1000);
    collect_fx_decay(8999);
    EXPECT_EQ(collect_fx_live_type(8999), 1);
    collect_fx_decay(9000);
    expect_reset();
    EXPECT_EQ(collect_fx_live_type(9000), 0);
}

TEST_F(RenderSingleEffect, OtherEffectsRunElevenSecondsAcrossTheWrap) {
    const uint32_t start = 0xFFFFFFFFu - 5000u;
    collect_fx_activate_at(4, start);
    collect_fx_decay(start + 10000); // only the wobble decays
    EXPECT_EQ(collect_fx_live_type(start + 10999), 5);
    EXPECT_EQ(collect_fx_live_type(start + 11000), 0);
    expect_reset();
}

TEST_F(RenderSingleEffect, ResetClearsEverything) {
    collect_fx_activate_at(2, 1000);
    collect_fx_activate_at(2, 1000);
    reset_collect_shader_effect();
    expect_reset();
    EXPECT_EQ(collect_fx_live_type(2000), 0);
}

TEST_F(RenderSingleEffect, FramePlanPicksCreditsOrTheEffect) {
    collect_fx_activate_at(5, 1000);
    cur_scr = scr_credits;
    frame_plan plan = plan_frame(20000, 3.0f);
    EXPECT_TRUE(plan.credits);
    EXPECT_NEAR(plan.credits_wobble, 0.096f, 1e-5f);
    EXPECT_EQ(active_collect_fx_type, 3); // the credits do not end the effect

    cur_scr = scr_game;
    plan = plan_frame(2000, 0.0f);
    EXPECT_FALSE(plan.credits);
    EXPECT_EQ(plan.fx_type, 3);
    plan = plan_frame(20000, 0.0f);
    EXPECT_EQ(plan.fx_type, 0);
    expect_reset();
}

} // namespace
