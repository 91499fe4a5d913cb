// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The standard build's shader texts: the flip for framebuffer textures, opaque output, the
// cross-fade, and the hypno and ripple effects.
#include "render/shaders.h"

// Framebuffer textures hold their rows bottom-up, the frame texture top-down: flip_y mirrors v
// for a pass that reads a framebuffer texture.
static constexpr const char *vertex_src = R"(#version 300 es
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
uniform float flip_y;
out vec2 v_uv;
void main() {
    v_uv = vec2(a_uv.x, mix(a_uv.y, 1.0 - a_uv.y, flip_y));
    gl_Position = vec4(a_pos, 0.0, 1.0);
}
)";

// front's alpha byte means nothing, so the window always gets opaque pixels.
static constexpr const char *plain_src = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
uniform sampler2D u_tex;
out vec4 frag_color;
void main() {
    frag_color = vec4(texture(u_tex, v_uv).rgb, 1.0);
}
)";

static constexpr const char *mix_src = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
uniform sampler2D base_samp;
uniform sampler2D effect_samp;
uniform float mix_amount;
out vec4 color;
void main() {
    vec3 base = texture(base_samp, v_uv).rgb;
    vec3 effect = texture(effect_samp, v_uv).rgb;
    color = vec4(mix(base, effect, clamp(mix_amount, 0.0, 1.0)), 1.0);
}
)";

static constexpr const char *kaleidoscope_end_src = R"(    color = vec4(finalRGB, 1.0);
}
)";

// A sphere with moving rings, a colour split and a light; it inverts briefly at each peak.
static constexpr const char *hypno_src = R"(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D samp;
uniform float time_f;
uniform vec2 iResolution;
out vec4 color;

const float PI = 3.14159265;

vec3 hypno(float t) {
    return 0.5 + 0.5 * cos(6.28318 * (t * 1.5 + vec3(0.0, 0.25, 0.5)));
}

void main() {
    float t = time_f;
    float bass = 0.5 + 0.5 * sin(t * 0.90);
    float mid = 0.5 + 0.5 * sin(t * 1.15 + 1.1);
    float hiMid = 0.5 + 0.5 * sin(t * 1.55 + 2.4);
    float treble = 0.5 + 0.5 * sin(t * 2.20 + 0.6);
    float ampPeak = 0.5 + 0.5 * sin(t * 0.75 + 0.8);
    float ampSmooth = 0.5 + 0.5 * sin(t * 0.45);

    float aspect = iResolution.x / iResolution.y;
    vec2 p = (v_uv - 0.5) * 2.0;
    p.x *= aspect;
    float d = length(p);

    float sphereRadius = 1.0 + bass * 0.3;
    float z = sqrt(max(0.0, sphereRadius * sphereRadius - d * d));
    float fisheye = atan(d, z) / (PI * 0.5);

    // The exact centre has no direction; it maps to the middle of the picture.
    vec2 sphereUV = d > 0.0 ? (p / d) * fisheye : vec2(0.0);
    sphereUV.x /= aspect;
    sphereUV = sphereUV * 0.5 + 0.5;

    float ringFreq = 15.0 + hiMid * 12.0;
    float rings = sin(d * ringFreq - t * 3.0 - bass * 8.0);
    sphereUV += (p / (d + 0.01)) * rings * 0.015 * (1.0 + mid);
    sphereUV = abs(fract(sphereUV * 0.5 + 0.5) * 2.0 - 1.0);

    float chroma = treble * 0.05;
    float bandAngle = atan(p.y, p.x);
    vec2 chromaDir = vec2(cos(bandAngle), sin(bandAngle)) * chroma;
    vec3 col;
    col.r = texture(samp, sphereUV + chromaDir).r;
    col.g = texture(samp, sphereUV).g;
    col.b = texture(samp, sphereUV - chromaDir).b;

    vec3 bandColor = hypno(d * 2.0 - t * 0.3 + bass);
    float bandMask = rings * 0.5 + 0.5;
    col = mix(col, col * bandColor, bandMask * (0.3 + mid * 0.25));

    vec3 normal = normalize(vec3(p.x, p.y, z));
    float lightAngle = t * 0.5 + mid * 3.0;
    vec3 lightDir = normalize(vec3(sin(lightAngle), cos(lightAngle), 1.0));
    float diff = max(dot(normal, lightDir), 0.0);
    float spec = pow(max(dot(reflect(-lightDir, normal), vec3(0.0, 0.0, 1.0)), 0.0), 16.0);
    col *= 0.6 + diff * 0.4;
    col += spec * 0.3 * (1.0 + ampPeak * 2.0);

    float coreGlow = exp(-d * 4.0) * (1.0 + bass * 1.2);
    col += vec3(1.0, 0.95, 0.85) * coreGlow * 0.2;
    col *= 0.85 + ampSmooth * 0.35;
    col = mix(col, vec3(1.0) - col, smoothstep(0.93, 1.0, ampPeak));
    color = vec4(col, 1.0);
}
)";

// Half the plain picture over half a rippled and twisted copy.
static constexpr const char *ripple_src = R"(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D samp;
uniform float time_f;
out vec4 color;

const float rippleSpeed = 5.0;
const float rippleAmplitude = 0.03;
const float rippleWavelength = 10.0;
const float twistStrength = 1.0;

void main() {
    float radius = length(v_uv - vec2(0.5, 0.5));
    float ripple = sin(v_uv.x * rippleWavelength + time_f * rippleSpeed) * rippleAmplitude +
                   sin(v_uv.y * rippleWavelength + time_f * rippleSpeed) * rippleAmplitude;
    vec2 rippleUV = v_uv + vec2(ripple, ripple);

    float angle = twistStrength * (radius - 1.0) + time_f;
    vec2 p = v_uv - vec2(0.5, 0.5);
    vec2 twistedUV = vec2(cos(angle) * p.x + sin(angle) * p.y,
                          -sin(angle) * p.x + cos(angle) * p.y) + vec2(0.5, 0.5);

    vec4 plain = texture(samp, v_uv);
    vec4 displaced = texture(samp, mix(rippleUV, twistedUV, 0.5));
    color = mix(plain, displaced, 0.5);
}
)";

// Hypno for item 4, ripple for item 5; the effects run through the framebuffers and end in the
// cross-fade; the window's writes are kept from sRGB conversion.
const render_build this_render_build = {
    vertex_src, plain_src, kaleidoscope_end_src, hypno_src, ripple_src, true, mix_src, true};
