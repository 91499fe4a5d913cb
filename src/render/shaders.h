// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// GLSL ES 3.00 texts of the renderer's programs, and what sets one build's renderer apart.
#pragma once

// Shared by both builds.
extern const char *const wobble_fragment_src;
// The kaleidoscope up to its output; the build's kaleidoscope_end_src finishes it.
extern const char *const kaleidoscope_fragment_src;

// One build's row, defined in shaders_pad.cpp or shaders_joystick.cpp.
struct render_build {
    const char *vertex_src;
    const char *plain_fragment_src;
    const char *kaleidoscope_end_src; // the kaleidoscope's last lines: how it writes alpha
    const char *type5_fragment_src;   // the effect of item 4
    const char *item5_fragment_src;   // the effect of item 5
    // True: the effects run at front's size through two framebuffers, one over the other, and
    // the last cross-fades with mix_fragment_src. False: the one effect draws straight into the
    // letterbox at its size, and mix_fragment_src is null.
    bool framebuffers;
    const char *mix_fragment_src;
    // Writes to the window are kept from sRGB conversion where the driver offers the control.
    bool srgb_writes_off;
};

extern const render_build this_render_build;
