// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The bare present: what any program must do each frame to show one 640x480 picture letterboxed
// in a GL ES window (upload, clear, one quad, swap), with nothing of the game's renderer.
#pragma once

#include <glad/gles2.h>

struct bare_present {
    GLuint program = 0;
    GLuint tex = 0;
    GLuint vao = 0;
    GLuint vbo = 0;
};

constexpr int bare_picture_w = 640;
constexpr int bare_picture_h = 480;

// Needs a current GL ES 3.0 context with glad loaded. False when a shader does not build.
bool bare_present_open(bare_present &p);
// Uploads pixels (bare_picture_w x bare_picture_h, RGBA bytes), clears the window and draws the
// picture letterboxed to 4:3; the caller swaps.
void bare_present_draw(const bare_present &p, const void *pixels, int window_w, int window_h);
void bare_present_close(bare_present &p);
