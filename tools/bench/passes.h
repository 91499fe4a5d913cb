// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The effect passes as they stood when the benchmark's guard on them was set: their shader texts
// and their drawing (the frame texture, two 640x480 framebuffers one pass after another, the
// last copied into the letterbox), kept here unchanged so that the game's passes are timed
// against them in the same run, frame by frame. A pass the game makes dearer shows as a ratio
// above 1; one made cheaper, below.
#pragma once

#include <glad/gles2.h>

#include "render/gl_objects.h"

struct pass_reference {
    GLuint plain = 0;
    GLuint effect[4] = {0, 0, 0, 0}; // wobble, kaleidoscope, hypno (item 4), ripple (item 5)
    GLint time_loc[4] = {-1, -1, -1, -1};
    GLint resolution_loc[4] = {-1, -1, -1, -1};
    GLint wobble_loc[4] = {-1, -1, -1, -1};
    GLint flip_loc[4] = {-1, -1, -1, -1};
    GLint plain_flip_loc = -1;
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint tex = 0;
    GLuint fbo[2] = {0, 0};
    GLuint fbo_tex[2] = {0, 0};
};

// Needs the game's GL ES 3.0 context current. False when a program does not build.
bool pass_reference_open(pass_reference &r);
void pass_reference_close(pass_reference &r);
// True when the game's shader texts are still the ones kept here.
bool pass_reference_texts_same();
// Uploads pixels (640x480 RGBA), draws the passes of frame (none ending: no cross-fade) as they
// were drawn then, at shader time time_s, into the letterbox at x, y, w, h; the caller swaps.
void pass_reference_draw(const pass_reference &r, const void *pixels, const collect_fx_frame &frame,
                         float time_s, int x, int y, int w, int h);
