// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The 4:3 letterbox inside drawables of every shape, the viewport without a window, and the
// sRGB extension check.
#include <gtest/gtest.h>

#include "core/game.h"
#include "render/render.h"

namespace {

struct letterbox_case {
    int w, h;
    letterbox want;
};

constexpr letterbox_case letterbox_cases[] = {
    {1920, 1080, {240, 0, 1440, 1080}}, // wide: bars left and right
    {2560, 1440, {320, 0, 1920, 1440}},
    {1280, 1024, {0, 32, 1280, 960}}, // tall: bars top and bottom
    {640, 480, {0, 0, 640, 480}},     // exact 4:3 fills the drawable
    {1024, 768, {0, 0, 1024, 768}},
    {1440, 1080, {0, 0, 1440, 1080}},
    {1921, 1080, {240, 0, 1440, 1080}}, // odd surplus halved towards zero
    {640, 481, {0, 0, 640, 480}},
    {800, 0, {400, 0, 0, 0}}, // zero height: empty box in the middle
    {0, 0, {0, 0, 0, 0}},     // 0/0 is not a number: tall branch
};

TEST(RenderLetterbox, TableOfDrawables) {
    for (const letterbox_case &c : letterbox_cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        letterbox got = compute_letterbox(c.w, c.h);
        EXPECT_EQ(got.x, c.want.x);
        EXPECT_EQ(got.y, c.want.y);
        EXPECT_EQ(got.w, c.want.w);
        EXPECT_EQ(got.h, c.want.h);
    }
}

TEST(RenderLetterbox, NoDrawableGivesTheUnscaledFrame) {
    SDL_Window *saved = window;
    window = nullptr;
    viewport_x = 7;
    viewport_y = 7;
    viewport_w = 7;
    viewport_h = 7;
    update_viewport(window);
    EXPECT_EQ(viewport_x, 0);
    EXPECT_EQ(viewport_y, 0);
    EXPECT_EQ(viewport_w, 640);
    EXPECT_EQ(viewport_h, 480);
    window = saved;
}

TEST(RenderSetup, SrgbWriteControlFoundAnywhereInTheList) {
    const struct {
        const char *extensions;
        bool listed;
    } cases[] = {
        {nullptr, false},
        {"", false},
        {"GL_EXT_sRGB GL_OES_texture_float", false},
        {"GL_EXT_sRGB_write_control", true},
        {"GL_OES_depth24 GL_EXT_sRGB_write_control GL_EXT_blend_minmax", true},
        {"GL_XYZ_GL_EXT_sRGB_write_control_extra", true}, // inside a longer name counts too
    };
    for (const auto &c : cases) {
        EXPECT_EQ(srgb_write_control_listed(c.extensions), c.listed)
            << (c.extensions ? c.extensions : "(null)");
    }
}

} // namespace
