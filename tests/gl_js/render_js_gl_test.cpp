// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The joystick build's renderer on a real GL ES 3 context: its five programs, the single pass
// straight from the frame texture, and the blur and pixelate shaders' colour arithmetic.
#include <gtest/gtest.h>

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
        upload_frame(front);
        draw_frame(plan_frame(frame_request{front, false, now + 100}, time_s), time_s);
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
// cosine colour shift. A channel c at time t becomes 0.2 + 0.8 * (0.5 + 0.5 * cos(c * s * pi/2))
// with s = 1 + t going up to 11 and back down over 20 s; channels 0, 1/3 and 1 (bytes 0, 85,
// 255) make the cosines' arguments whole multiples of pi/6:
//   t = 0, s = 1: 1/3 gives cos(pi/6) = 0.866, 0.2 + 0.8 * 0.933 = 0.946 (241); 1 gives cos(pi/2)
//                 = 0, 0.2 + 0.4 = 0.6 (153); 0 always gives cos(0) = 1, so 1.0 (255)
//   t = 1, s = 2: cos(pi/3) = 0.5 gives 0.8 (204); cos(pi) = -1 gives 0.2 (51)
//   t = 2, s = 3: cos(pi/2) = 0 and cos(3pi/2) = 0 both give 0.6 (153)
//   t = 3, s = 4: cos(2pi/3) = -0.5 gives 0.4 (102); cos(2pi) = 1 gives 1.0 (255)
//   t = 17: on the way back down, s = 1 + (20 - 17) = 4 again
TEST_F(RenderJsGl, BlurShiftsAnEvenColourToWorkedValues) {
    paint_front([](int, int) { return rgb{0, 85, 255}; });
    const struct {
        float t;
        rgb want;
    } cases[] = {
        {0.0f, {255, 241, 153}}, {1.0f, {255, 204, 51}},   {2.0f, {255, 153, 153}},
        {3.0f, {255, 102, 255}}, {17.0f, {255, 102, 255}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.t);
        reset_collect_shader_effect();
        draw_effect(4, c.t);
        const rgb got = shot.shown(320, 240);
        EXPECT_NEAR(got.r, c.want.r, 2);
        EXPECT_NEAR(got.g, c.want.g, 2);
        EXPECT_NEAR(got.b, c.want.b, 2);
    }
}

TEST_F(RenderJsGl, PresentFrameAndReleaseLeaveNoGlErrors) {
    for (int item = 1; item <= 5; item++) {
        activate_collect_shader_effect(item);
        show_frame();
    }
    // The credits as the game opens them: from the menu, play's effects emptied on the way.
    ztest::reach_screen(scr_credits);
    show_frame();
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
