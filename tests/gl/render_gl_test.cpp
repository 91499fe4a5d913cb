// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The renderer on a real GL ES 3 context: programs, pass chain orientation, the cross-fade, the
// wobble's colour arithmetic, the letterbox bars and the release sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "gl/render_gl_window.h"

namespace {

using namespace gltest;

// Draws known pictures through the renderer and compares the window's bytes with values worked out
// on the CPU. The usual path is paint front, set the effect stack, upload, plan, draw, then read
// back before a swap. Window, context and renderer are opened once per suite, so a test that
// resizes the window or releases the renderer has to put it back for the tests after it.
class RenderGl : public game_window_test {
  protected:
    // GL keeps an error flag until it is asked for, so the check covers the drawing before the
    // read as well as the read itself.
    void read_window() {
        shot.read();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // Takes front coordinates and needs an earlier read_window(). With 80-pixel bars in the 800 x
    // 480 window, front pixel (40, 40) is read at window column 120 and, counted from the bottom,
    // row 439.
    rgb shown_px(int x, int y) const {
        return shot.shown(x, y);
    }

    // Draws one frame of the given stack without swapping and reads it back.
    void draw_stack(std::initializer_list<collect_fx_entry> entries, uint32_t now, float time_s) {
        // Starting from zero replaces whatever stack an earlier draw left. The caller keeps the
        // list within the size of collect_fx_stack.
        collect_fx_count = 0;
        for (const collect_fx_entry &e : entries) {
            collect_fx_stack[collect_fx_count++] = e;
        }
        upload_frame(front);
        draw_frame(plan_frame(frame_request{front, false, now}, time_s), time_s);
        // Read before any swap, because the back buffer's contents are undefined after one.
        read_window();
    }

    // The GL drawable follows the X window only after a swap has seen the new size.
    static void resize_window(int w, int h) {
        SDL_SetWindowSize(window, w, h);
        for (int i = 0; i < 3; i++) {
            SDL_GL_SwapWindow(window);
            SDL_Delay(20);
            SDL_PumpEvents();
        }
    }
};

TEST_F(RenderGl, EveryProgramAndUniformIsThere) {
    for (GLuint program : {gl_program, gl_fx_mix_program, gl_fx_program, gl_fx_type5_program,
                           gl_fx_type0_program, gl_fx_item5_program}) {
        // Fatal on purpose: querying the link status of program 0 would itself raise a GL error.
        ASSERT_NE(program, 0u);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);
    }
    // The wobble program's resolution is unused and may be optimised away; the rest are read.
    for (GLint loc : {gl_program_flip_y_loc,  gl_fx_mix_base_loc,
                      gl_fx_mix_effect_loc,   gl_fx_mix_amount_loc,
                      gl_fx_mix_flip_y_loc,   gl_fx_samp_loc,
                      gl_fx_time_loc,         gl_fx_wobble_loc,
                      gl_flip_y_loc,          gl_fx_type5_samp_loc,
                      gl_fx_type5_time_loc,   gl_fx_type5_resolution_loc,
                      gl_fx_type5_flip_y_loc, gl_fx_type0_samp_loc,
                      gl_fx_type0_time_loc,   gl_fx_type0_resolution_loc,
                      gl_fx_type0_flip_y_loc, gl_fx_item5_samp_loc,
                      gl_fx_item5_time_loc,   gl_fx_item5_flip_y_loc}) {
        // GL gives location -1 for a uniform that is missing or was optimised away, and silently
        // ignores writes to it, so a misspelt name would otherwise show up only as a wrong
        // picture.
        EXPECT_GE(loc, 0);
    }
    for (int i = 0; i < 2; i++) {
        glBindFramebuffer(GL_FRAMEBUFFER, gl_pingpong_fbo[i]);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER),
                  static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    }
    // The loop leaves an off-screen framebuffer bound. Binding 0 again makes the window the target
    // for the check below and for later reads.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The sRGB switch may be queried only where the extension is listed; elsewhere glIsEnabled
    // raises GL_INVALID_ENUM. If it were on, written colours would be re-encoded and the byte
    // comparisons in the other tests would not hold.
    if (srgb_write_control_listed(reinterpret_cast<const char *>(glGetString(GL_EXTENSIONS)))) {
        EXPECT_FALSE(glIsEnabled(GL_FRAMEBUFFER_SRGB_EXT));
    }
    // The mix program reads its effect from unit 1.
    GLint unit = -1;
    // A sampler uniform starts out as unit 0, so reading 1 shows that the renderer set it. With
    // both samplers on unit 0 the mix would blend a picture with itself.
    glGetUniformiv(gl_fx_mix_program, gl_fx_mix_effect_loc, &unit);
    EXPECT_EQ(unit, 1);
}

TEST_F(RenderGl, BrokenShadersAreReportedAndGiveZero) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(compile_shader(GL_FRAGMENT_SHADER, "#version 300 es\nnot glsl"), 0u);
    std::string log = testing::internal::GetCapturedStderr();
    // rfind with start position 0 can match only at the beginning, so this is a starts-with test.
    // Any other log gives npos, and the text is printed.
    EXPECT_EQ(log.rfind("Shader compile error: ", 0), 0u) << log;

    // Compiles alone, but reads an input the vertex shader never writes.
    const char *unmatched = "#version 300 es\nprecision mediump float;\nin vec3 v_missing;\n"
                            "out vec4 color;\nvoid main() { color = vec4(v_missing, 1.0); }\n";
    const char *vertex = "#version 300 es\nlayout(location = 0) in vec2 a_pos;\n"
                         "void main() { gl_Position = vec4(a_pos, 0.0, 1.0); }\n";
    testing::internal::CaptureStderr();
    // Both stages compile, so the failure can come only from linking, and the log prefix below
    // tells the two error paths apart.
    EXPECT_EQ(create_program(vertex, unmatched), 0u);
    log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.rfind("Program link error: ", 0), 0u) << log;
    // A failed compile or link is a status and not a GL error, so the failure paths must not leave
    // an error flag for a later check to trip over.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Wobble entries at intensity 0 and shader time 0 leave black and white as they are, so the
// picture must arrive upright whatever the number of passes.
TEST_F(RenderGl, PictureStaysUprightThroughEveryPath) {
    const uint32_t now = 50000;
    const collect_fx_entry live = {1, now + 5000, 0.0f};
    const collect_fx_entry fading = {1, now + 450, 0.0f};
    const struct {
        const char *name;
        int passes;
        bool fade;
        bool credits;
    } cases[] = {{"no effect", 0, false, false},  {"one pass", 1, false, false},
                 {"two passes", 2, false, false}, {"eight passes", 8, false, false},
                 {"cross-fade", 1, true, false},  {"credits", 0, false, true}};
    paint_marker();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The stack is global, so each case rebuilds it from empty; otherwise the eight passes
        // would still be there for the cross-fade.
        collect_fx_count = 0;
        for (int i = 0; i < c.passes; i++) {
            collect_fx_stack[collect_fx_count++] = c.fade ? fading : live;
        }
        upload_frame(front);
        frame_plan plan = plan_frame(frame_request{front, c.credits, now}, 0.0f);
        // Guards the picture checks: if the plan dropped entries, the case would quietly test a
        // shorter path. The credits case expects no collect effects at all.
        ASSERT_EQ(plan.fx.count, c.credits ? 0 : c.passes);
        draw_frame(plan, 0.0f);
        read_window();
        // The credits wobble moves the picture by a few pixels, so look well inside.
        EXPECT_TRUE(is_white(shown_px(40, 40)));
        EXPECT_TRUE(is_white(shown_px(90, 90)));
        // Each black point catches one kind of mirroring. A left-right flip brings the marker to
        // (600, 40), an upside-down flip to (40, 440), since 479 - 440 = 39 lies inside the
        // 128-pixel square, and both together to (600, 440).
        EXPECT_TRUE(is_black(shown_px(600, 40)));
        EXPECT_TRUE(is_black(shown_px(40, 440)));
        EXPECT_TRUE(is_black(shown_px(600, 440)));
    }
}

// Hue rotation in YIQ and the 1.7 saturation push, evaluated on the CPU.
rgb wobble_colour(rgb in, float t) {
    float r = in.r / 255.0f, g = in.g / 255.0f, b = in.b / 255.0f;
    float a = t * 0.8f;
    float Y = 0.299f * r + 0.587f * g + 0.114f * b;
    float I = 0.596f * r - 0.274f * g - 0.322f * b;
    float Q = 0.211f * r - 0.523f * g + 0.312f * b;
    // Turns the I/Q plane by the angle and leaves Y alone. A grey has I = Q = 0, so block {128,
    // 128, 128} keeps its colour at any time.
    float I2 = std::cos(a) * I + std::sin(a) * Q;
    float Q2 = -std::sin(a) * I + std::cos(a) * Q;
    float c[3] = {Y + 0.956f * I2 + 0.621f * Q2, Y - 0.272f * I2 - 0.647f * Q2,
                  Y - 1.106f * I2 + 1.703f * Q2};
    float lum = 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2];
    int out[3];
    for (int i = 0; i < 3; i++) {
        // Pushes each channel away from the luminance. With lum 0.4, a channel of 0.6 becomes 0.4
        // + 0.2 * 1.7 = 0.74 (byte 189), and one of 0.1 becomes -0.11, clamped to 0. Values
        // between 1 and 1.5 end as 255 in the next step.
        float v = std::clamp(lum + (c[i] - lum) * 1.7f, 0.0f, 1.5f);
        out[i] = static_cast<int>(std::lround(std::min(v, 1.0f) * 255.0f));
    }
    return {out[0], out[1], out[2]};
}

constexpr std::array<rgb, 12> block_colours = {{{200, 30, 30},
                                                {30, 200, 30},
                                                {30, 30, 200},
                                                {220, 220, 40},
                                                {40, 220, 220},
                                                {220, 40, 220},
                                                {128, 128, 128},
                                                {255, 128, 0},
                                                {90, 60, 30},
                                                {10, 10, 10},
                                                {250, 250, 250},
                                                {100, 180, 240}}};

// A 4 x 3 grid of 160-pixel blocks, one colour each.
void paint_blocks() {
    // Blocks are numbered row by row: pixel (400, 200) gives 1 * 4 + 2 = 6, the grey one. The last
    // pixel gives 2 * 4 + 3 = 11, the end of the table.
    paint_front(
        [](int x, int y) { return block_colours[static_cast<size_t>((y / 160) * 4 + x / 160)]; });
}

TEST_F(RenderGl, WobbleAtRestMatchesItsHueRotation) {
    paint_blocks();
    // The large time checks that the angle keeps its precision: a float near 40000 still has steps
    // of 1/256, so 40000.25 is exact here, while a coarser time in the shader would turn the hue
    // elsewhere.
    for (float t : {2.0f, 5.5f, 40000.25f}) {
        SCOPED_TRACE(t);
        draw_stack({{1, 60000, 0.0f}}, 50000, t);
        for (size_t i = 0; i < block_colours.size(); i++) {
            // Samples block centres, 80 pixels from the nearest edge, so neighbouring colours
            // cannot bleed in. Block 6 is read at (400, 240).
            int x = static_cast<int>(i % 4) * 160 + 80, y = static_cast<int>(i / 4) * 160 + 80;
            rgb want = wobble_colour(block_colours[i], t);
            rgb got = shown_px(x, y);
            EXPECT_NEAR(got.r, want.r, 2) << "block " << i;
            EXPECT_NEAR(got.g, want.g, 2) << "block " << i;
            EXPECT_NEAR(got.b, want.b, 2) << "block " << i;
        }
    }
}

TEST_F(RenderGl, MixPassBlendsCleanAndEffectPictures) {
    paint_blocks();
    upload_frame(front);
    render_texture_pass(gl_fx_program, gl_tex, gl_pingpong_fbo[0], 0, 0, front_w, front_h, 2.0f,
                        0.0f);
    render_texture_pass(gl_program, gl_tex, gl_pingpong_fbo[1], 0, 0, front_w, front_h, 2.0f, 0.0f);
    // Shows a texture through the plain program and returns a copy of the bytes, so the next read
    // does not overwrite it. The references thus pass through the same window as the mixed
    // pictures.
    auto show = [&](GLuint tex) {
        render_texture_pass(gl_program, tex, 0, viewport_x, viewport_y, viewport_w, viewport_h,
                            0.0f, 0.0f);
        read_window();
        return shot.px;
    };
    const std::vector<uint8_t> effect = show(gl_pingpong_tex[0]);
    const std::vector<uint8_t> clean = show(gl_pingpong_tex[1]);
    // If both pictures were equal, any amount would give the same result and the loop below would
    // prove nothing.
    ASSERT_NE(effect, clean);

    for (float amount : {0.0f, 0.5f, 1.0f, -0.5f, 1.5f}) {
        SCOPED_TRACE(amount);
        // The mix is expected to clamp its amount: -0.5 must look like 0 and 1.5 like 1.
        float w = std::clamp(amount, 0.0f, 1.0f);
        render_mix_pass(gl_pingpong_tex[1], gl_pingpong_tex[0], amount);
        read_window();
        int worst = 0;
        for (size_t i = 0; i < shot.px.size(); i++) {
            float want = clean[i] + w * (effect[i] - clean[i]);
            // Adding 0.5 before the cast rounds the difference. For clean 100, effect 201 and
            // amount 0.5 the wanted value is 150.5: a byte of 150 counts as 1 and passes, 149
            // counts as 2 and fails.
            worst = std::max(worst, static_cast<int>(std::fabs(shot.px[i] - want) + 0.5f));
        }
        EXPECT_LE(worst, 1);
    }
}

TEST_F(RenderGl, LetterboxLeavesBlackBars) {
    paint_front([](int, int) { return rgb{255, 255, 255}; });
    const struct { int w, h; } windows[] = {{test_win_w, test_win_h}, {640, 600}};
    for (const auto &size : windows) {
        SCOPED_TRACE(testing::Message() << size.w << "x" << size.h);
        resize_window(size.w, size.h);
        // Has to follow the resize, whose swaps let the drawable take the new size. The second
        // window, 640 x 600, has spare height, so its bars lie above and below.
        update_viewport(window);
        letterbox box = compute_letterbox(size.w, size.h);
        ASSERT_EQ(viewport_x, box.x);
        ASSERT_EQ(viewport_y, box.y);
        draw_stack({}, 1000, 0.0f);
        ASSERT_EQ(shot.w, size.w);
        int wrong = 0;
        for (int y = 0; y < shot.h; y++) {
            for (int x = 0; x < shot.w; x++) {
                bool inside = x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
                rgb c = shot.at(x, y);
                // Adds 1 for each wrong pixel, so a misplaced box gives one failure with a count
                // and not thousands of messages.
                wrong += inside ? !is_white(c) : !is_black(c);
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    resize_window(test_win_w, test_win_h);
}

TEST_F(RenderGl, PresentFrameRunsEveryEffectWithoutGlErrors) {
    paint_blocks();
    for (int item = 1; item <= 5; item++) {
        activate_collect_shader_effect(item);
    }
    show_frame();
    // The credits as the game opens them: from the menu, play's effects emptied on the way.
    ztest::reach_screen(scr_credits);
    show_frame();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Between frames the renderer leaves the default state behind.
    GLint fbo = -1, vao = -1, unit = -1;
    // The variables start at -1, so a query that wrote nothing cannot pass for the expected 0.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    EXPECT_EQ(fbo, 0);
    EXPECT_EQ(vao, 0);
    EXPECT_EQ(unit, GL_TEXTURE0);
}

TEST_F(RenderGl, ReleaseDeletesEverythingAndTheRendererBuildsAgain) {
    release_gl_renderer();
    // The list is built after the release and so copies the globals as it left them. They must be
    // zero because close_game_window() releases again at the end of the suite.
    for (GLuint name :
         {gl_program, gl_fx_mix_program, gl_fx_program, gl_fx_type5_program, gl_fx_type0_program,
          gl_fx_item5_program, gl_vao, gl_vbo, gl_tex, gl_pingpong_fbo[0], gl_pingpong_fbo[1],
          gl_pingpong_tex[0], gl_pingpong_tex[1]}) {
        EXPECT_EQ(name, 0u);
    }
    EXPECT_EQ(gl_ctx, nullptr);
    // Writes the suite's shared flag: if the rebuild fails, later tests stop in SetUp and make no
    // GL calls without a context. The && keeps init_gl_renderer() from running when no context was
    // made.
    ready = open_context() && init_gl_renderer() == 0;
    ASSERT_TRUE(ready);
    EXPECT_NE(gl_pingpong_fbo[1], 0u);
}

} // namespace
