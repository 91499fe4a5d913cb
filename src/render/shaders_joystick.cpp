// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The joystick build's shader texts: no flip, the picture's own alpha kept, and the blur and
// pixelate effects.
#include "render/shaders.h"

// The joystick build draws straight from the frame texture, so it needs no flip.
static constexpr const char *vertex_src = R"(#version 300 es
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
out vec2 v_uv;
void main() {
    v_uv = a_uv;
    gl_Position = vec4(a_pos, 0.0, 1.0);
}
)";

static constexpr const char *plain_src = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
uniform sampler2D u_tex;
out vec4 frag_color;
void main() {
    frag_color = texture(u_tex, v_uv);
}
)";

static constexpr const char *kaleidoscope_end_src = R"(    color = vec4(finalRGB, baseTex.a);
}
)";

// A wide tent blur whose brightness sweeps with time, then a cosine colour shift.
static constexpr const char *blur_src = R"(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D samp;
uniform float time_f;
uniform vec2 iResolution;
out vec4 color;

const float kernel[100] = float[100](
    0.5, 1.0, 1.5, 2.0, 2.5, 2.5, 2.0, 1.5, 1.0, 0.5,
    1.0, 2.0, 2.5, 3.0, 3.5, 3.5, 3.0, 2.5, 2.0, 1.0,
    1.5, 2.5, 3.0, 3.5, 4.0, 4.0, 3.5, 3.0, 2.5, 1.5,
    2.0, 3.0, 3.5, 4.0, 4.5, 4.5, 4.0, 3.5, 3.0, 2.0,
    2.5, 3.5, 4.0, 4.5, 5.0, 5.0, 4.5, 4.0, 3.5, 2.5,
    2.5, 3.5, 4.0, 4.5, 5.0, 5.0, 4.5, 4.0, 3.5, 2.5,
    2.0, 3.0, 3.5, 4.0, 4.5, 4.5, 4.0, 3.5, 3.0, 2.0,
    1.5, 2.5, 3.0, 3.5, 4.0, 4.0, 3.5, 3.0, 2.5, 1.5,
    1.0, 2.0, 2.5, 3.0, 3.5, 3.5, 3.0, 2.5, 2.0, 1.0,
    0.5, 1.0, 1.5, 2.0, 2.5, 2.5, 2.0, 1.5, 1.0, 0.5);

float pingPong(float x, float len) {
    float m = mod(x, len * 2.0);
    return m <= len ? m : len * 2.0 - m;
}

void main() {
    float sum = 0.0;
    for (int i = 0; i < 100; i++) {
        sum += kernel[i];
    }
    vec2 texelSize = 1.0 / iResolution;
    vec4 total = vec4(0.0);
    for (int y = -5; y < 5; y++) {
        for (int x = -5; x < 5; x++) {
            total += texture(samp, v_uv + vec2(float(x), float(y)) * texelSize) *
                     kernel[(y + 5) * 10 + (x + 5)];
        }
    }
    vec4 pix = total / sum;

    float time_t = pingPong(time_f, 10.0) + 1.0;
    pix *= time_t;
    pix.rgb = 0.5 + 0.5 * cos(pix.rgb * 3.14159265 * 0.5);
    pix.rgb = mix(vec3(1.0, 1.0, 1.0), pix.rgb, 0.8);
    color = pix;
}
)";

// Coarse blocks with few colour levels.
static constexpr const char *pixelate_src = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
uniform sampler2D samp;
out vec4 color;
void main() {
    vec2 grid = vec2(256.0, 240.0);
    vec2 coord = floor(v_uv * grid) / grid;
    vec4 texColor = texture(samp, coord);
    vec3 levels = floor(texColor.rgb * 6.0 + 0.5) / 6.0;
    color = vec4(levels, texColor.a);
}
)";

// Blur for item 4, pixelate for item 5; one effect straight into the letterbox, no cross-fade;
// the driver's sRGB setting is left as it is.
const render_build this_render_build = {
    vertex_src, plain_src, kaleidoscope_end_src, blur_src, pixelate_src, false, nullptr, false};
