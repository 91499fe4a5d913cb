// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The joystick build's renderer on a real GL ES 3 context: its five programs, the single pass
// straight from the frame texture, and the blur and pixelate shaders' colour arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "gl/render_gl_window.h"

namespace {

using namespace gltest;

class RenderJsGl : public game_window_test {
  protected:
    // One frame with the given effect (0 = none) running since now, read back unswapped.
    void draw_effect(int item_type, float time_s) {
        const uint32_t now = 1000;
        collect_fx_activate_at(item_type, now);
        upload_frame();
        draw_frame(plan_frame(now + 100, time_s), time_s);
        shot.read();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
};

TEST_F(RenderJsGl, FiveProgramsAndNoFramebuffers) {
    for (GLuint program : {gl_program, gl_fx_program, gl_fx_type5_program, gl_fx_type0_program,
                           gl_fx_item5_program}) {
        EXPECT_NE(program, 0u);
    }
    EXPECT_EQ(gl_fx_mix_program, 0u);
    EXPECT_EQ(gl_pingpong_fbo[0], 0u);
    EXPECT_EQ(gl_pingpong_tex[1], 0u);
    for (GLint loc : {gl_fx_samp_loc, gl_fx_time_loc, gl_fx_wobble_loc, gl_fx_type5_samp_loc,
                      gl_fx_type5_time_loc, gl_fx_type5_resolution_loc, gl_fx_type0_samp_loc,
                      gl_fx_type0_time_loc, gl_fx_type0_resolution_loc, gl_fx_item5_samp_loc}) {
        EXPECT_GE(loc, 0);
    }
    for (GLint loc : {gl_program_flip_y_loc, gl_flip_y_loc, gl_fx_item5_time_loc}) {
        EXPECT_EQ(loc, -1);
    }
}

// Without framebuffers every path reads the frame texture top-down, with no flip.
TEST_F(RenderJsGl, PictureStaysUpright) {
    paint_marker();
    for (int item : {0, 5}) {
        SCOPED_TRACE(item);
        draw_effect(item, 0.0f);
        EXPECT_TRUE(is_white(shot.shown(40, 40)));
        EXPECT_TRUE(is_black(shot.shown(600, 40)));
        EXPECT_TRUE(is_black(shot.shown(40, 440)));
        EXPECT_TRUE(is_black(shot.shown(600, 440)));
        EXPECT_TRUE(is_black(shot.at(10, 240))); // the bars
        EXPECT_TRUE(is_black(shot.at(790, 240)));
    }
}

TEST_F(RenderJsGl, PixelateKeepsSevenLevelsPerChannel) {
    paint_front([](int x, int y) { return rgb{x * 255 / 639, y * 255 / 479, 128}; });
    draw_effect(5, 0.0f);
    std::set<int> levels;
    for (int y = 0; y < front_h; y += 7) {
        for (int x = 0; x < front_w; x += 5) {
            rgb c = shot.shown(x, y);
            levels.insert(c.r);
            levels.insert(c.g);
            levels.insert(c.b);
        }
    }
    // k/6 for k = 0..6, as bytes (42.5 may land on either side).
    ASSERT_EQ(levels.size(), 7u);
    int k = 0;
    for (int level : levels) {
        EXPECT_NEAR(level, k++ * 255.0 / 6.0, 0.6);
    }
}

// On an even picture the blur changes nothing, which leaves the brightness sweep and the
// cosine colour shift to check.
TEST_F(RenderJsGl, BlurShiftsAnEvenColourByItsFormula) {
    const rgb in = {60, 120, 200};
    paint_front([&](int, int) { return in; });
    for (float t : {0.0f, 0.5f, 13.0f}) {
        SCOPED_TRACE(t);
        reset_collect_shader_effect();
        draw_effect(4, t);
        float sweep = std::fmod(t, 20.0f);
        sweep = (sweep <= 10.0f ? sweep : 20.0f - sweep) + 1.0f;
        const int channels[3] = {in.r, in.g, in.b};
        rgb got = shot.shown(320, 240);
        const int got_ch[3] = {got.r, got.g, got.b};
        for (int i = 0; i < 3; i++) {
            float v = channels[i] / 255.0f * sweep;
            v = 0.5f + 0.5f * std::cos(v * 3.14159265f * 0.5f);
            v = 1.0f + 0.8f * (v - 1.0f);
            EXPECT_NEAR(got_ch[i], std::lround(v * 255.0f), 2) << "channel " << i;
        }
    }
}

TEST_F(RenderJsGl, PresentFrameAndReleaseLeaveNoGlErrors) {
    for (int item = 1; item <= 5; item++) {
        activate_collect_shader_effect(item);
        present_frame();
    }
    cur_scr = scr_credits;
    present_frame();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    release_gl_renderer();
    for (GLuint name : {gl_program, gl_fx_program, gl_fx_type5_program, gl_fx_type0_program,
                        gl_fx_item5_program, gl_vao, gl_vbo, gl_tex}) {
        EXPECT_EQ(name, 0u);
    }
    EXPECT_EQ(gl_ctx, nullptr);
    ready = open_context() && init_gl_renderer() == 0;
    EXPECT_TRUE(ready);
}

} // namespace
