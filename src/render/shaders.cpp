// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// GLSL ES 3.00 texts both builds share: the wobble and the body of the kaleidoscope.
#include "render/shaders.h"

// Wobble and hue rotation; iResolution is declared for a uniform set shared with the others.
const char *const wobble_fragment_src = R"(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D samp;
uniform float time_f;
uniform vec2 iResolution;
uniform float wobble_intensity;
out vec4 color;
void main() {
    vec2 uv = v_uv;
    uv.x += sin(uv.y * 14.0 + time_f * 1.7) * wobble_intensity;
    uv.y += sin(uv.x * 11.0 + time_f * 1.3) * wobble_intensity;
    vec3 c = texture(samp, uv).rgb;

    // Hue rotation in YIQ space.
    float a = time_f * 0.8;
    float Y = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
    float I = 0.596 * c.r - 0.274 * c.g - 0.322 * c.b;
    float Q = 0.211 * c.r - 0.523 * c.g + 0.312 * c.b;
    float I2 = cos(a) * I + sin(a) * Q;
    float Q2 = -sin(a) * I + cos(a) * Q;
    c = vec3(Y + 0.956 * I2 + 0.621 * Q2,
             Y - 0.272 * I2 - 0.647 * Q2,
             Y - 1.106 * I2 + 1.703 * Q2);

    float lum = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(vec3(lum), c, 1.7);
    color = vec4(clamp(c, 0.0, 1.5), 1.0);
}
)";

// The built-in smoothstep is undefined for a falling edge (e0 > e1), so the kaleidoscope's
// glow uses the formula written out.
const char *const kaleidoscope_fragment_src = R"(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D samp;
uniform float time_f;
uniform vec2 iResolution;
out vec4 color;

const float PI = 3.1415926535897932384626433832795;

float pingPong(float x, float len) {
    float m = mod(x, len * 2.0);
    return m <= len ? m : len * 2.0 - m;
}

float edgeStep(float e0, float e1, float x) {
    float t = clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

vec2 rotate2(vec2 p, float a) {
    return vec2(cos(a) * p.x + sin(a) * p.y, -sin(a) * p.x + cos(a) * p.y);
}

vec2 rotateUV(vec2 uv, float angle, vec2 c, float aspect) {
    vec2 p = uv - c;
    p.x *= aspect;
    p = rotate2(p, angle);
    p.x /= aspect;
    return p + c;
}

vec2 reflectUV(vec2 uv, float segments, vec2 c, float aspect) {
    vec2 p = uv - c;
    p.x *= aspect;
    float ang = atan(p.y, p.x);
    float rad = length(p);
    float stepA = 6.28318530718 / segments;
    ang = mod(ang, stepA);
    ang = abs(ang - stepA * 0.5);
    vec2 r = vec2(cos(ang), sin(ang)) * rad;
    r.x /= aspect;
    return r + c;
}

vec2 fractalFold(vec2 uv, float zoom, float t, vec2 c, float aspect) {
    vec2 p = uv;
    for (int i = 0; i < 6; i++) {
        float fi = float(i);
        p = abs((p - c) * (zoom + 0.15 * sin(t * 0.35 + fi))) - 0.5 + c;
        p = rotateUV(p, t * 0.12 + fi * 0.07, c, aspect);
    }
    return p;
}

vec3 neonPalette(float t) {
    vec3 pink = vec3(1.0, 0.15, 0.75);
    vec3 blue = vec3(0.10, 0.55, 1.0);
    vec3 green = vec3(0.10, 1.00, 0.45);
    float ph = fract(t * 0.08);
    vec3 k1 = mix(pink, blue, smoothstep(0.00, 0.33, ph));
    vec3 k2 = mix(blue, green, smoothstep(0.33, 0.66, ph));
    vec3 k3 = mix(green, pink, smoothstep(0.66, 1.00, ph));
    float a = step(ph, 0.33);
    float b = step(0.33, ph) * step(ph, 0.66);
    float cv = step(0.66, ph);
    return normalize(a * k1 + b * k2 + cv * k3) * 1.05;
}

vec3 softTone(vec3 c) {
    c = pow(max(c, 0.0), vec3(0.95));
    float l = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(vec3(l), c, 0.9);
    return clamp(c, 0.0, 1.0);
}

vec3 tentBlur3(sampler2D img, vec2 uv, vec2 res) {
    vec2 ts = 1.0 / res;
    vec2 gx = dFdx(uv);
    vec2 gy = dFdy(uv);
    vec3 sum = vec3(0.0);
    for (int dy = -1; dy <= 1; dy++) {
        for (int dx = -1; dx <= 1; dx++) {
            float w = (dx == 0 ? 2.0 : 1.0) * (dy == 0 ? 2.0 : 1.0);
            sum += textureGrad(img, uv + ts * vec2(float(dx), float(dy)), gx, gy).rgb * w;
        }
    }
    return sum / 16.0;
}

vec3 preBlendColor(vec2 uv) {
    vec3 tex = tentBlur3(samp, uv, iResolution);
    float aspect = iResolution.x / iResolution.y;
    vec2 p = (uv - 0.5) * vec2(aspect, 1.0);
    float r = length(p);
    vec3 neon = neonPalette(time_f + r * 1.3);
    float neonAmt = 0.3 + 0.4 * (1.0 - smoothstep(0.1, 0.8, r));
    vec3 grad = mix(tex, neon, neonAmt);
    grad = mix(grad, tex, 0.2);
    return softTone(grad);
}

float diamondRadius(vec2 p) {
    p = sin(abs(p));
    return max(p.x, p.y);
}

vec2 diamondFold(vec2 uv, vec2 c, float aspect) {
    vec2 p = abs((uv - c) * vec2(aspect, 1.0));
    if (p.y > p.x) {
        p = p.yx;
    }
    p.x /= aspect;
    return p + c;
}

void main() {
    vec4 baseTex = texture(samp, v_uv);
    vec2 uv = v_uv * 2.0 - 1.0;
    float aspect = iResolution.x / iResolution.y;
    uv.x *= aspect;

    float r = pingPong(sin(length(uv) * time_f), 5.0);
    float radius = sqrt(aspect * aspect + 1.0) + 0.5;
    float glow = edgeStep(radius, radius - 0.25, r);

    vec2 m = vec2(0.5, 0.5);
    vec2 ar = vec2(aspect, 1.0);
    vec3 baseCol = preBlendColor(v_uv);

    float seg = 4.0 + 2.0 * sin(time_f * 0.33);
    vec2 kUV = reflectUV(v_uv, seg, m, aspect);
    kUV = diamondFold(kUV, m, aspect);
    float foldZoom = 1.45 + 0.55 * sin(time_f * 0.42);
    kUV = fractalFold(kUV, foldZoom, time_f, m, aspect);
    kUV = rotateUV(kUV, time_f * 0.23, m, aspect);
    kUV = diamondFold(kUV, m, aspect);

    vec2 pv = (kUV - m) * ar;
    vec2 q = abs(pv);
    if (q.y > q.x) {
        q = q.yx;
    }

    float base = 1.82 + 0.18 * pingPong(sin(time_f * 0.2) * (PI * time_f), 5.0);
    float period = log(base) * pingPong(time_f * PI, 5.0);
    float tz = time_f * 0.65;

    float rD = diamondRadius(pv) + 1e-6;
    float ang = atan(q.y, q.x) + tz * 0.35 + 0.35 * sin(rD * 18.0 + time_f * 0.6);
    float k = period != 0.0 ? fract((log(rD) - tz) / period) : 0.0;
    float rw = exp(k * period);
    vec2 pwrap = vec2(cos(ang), sin(ang)) * rw;

    vec2 u0 = fract(pwrap / ar + m);
    vec2 u1 = fract((pwrap * 1.045) / ar + m);
    vec2 u2 = fract((pwrap * 0.955) / ar + m);
    vec2 dir = normalize(pwrap + vec2(1e-6, 1e-6));
    vec2 off = dir * (0.0015 + 0.001 * sin(time_f * 1.3)) * vec2(1.0, 1.0 / aspect);

    float vign = 1.0 - smoothstep(0.75, 1.2, length((v_uv - m) * ar));
    vign = mix(0.9, 1.15, vign);

    vec3 kaleidoRGB = vec3(preBlendColor(u0 + off).r, preBlendColor(u1).g,
                           preBlendColor(u2 - off).b);
    float ring = smoothstep(0.0, 0.7, sin(log(rD + 1e-3) * 9.5 + time_f * 1.2)) *
                 pingPong(time_f * PI, 5.0);
    float pulse = 0.5 + 0.5 * sin(time_f * 2.0 + rD * 28.0 + k * 12.0);

    vec3 outCol = kaleidoRGB * (0.75 + 0.25 * ring) * (0.85 + 0.15 * pulse) * vign;
    vec3 over = max(outCol - 0.6, 0.0);
    outCol += outCol * outCol * 0.18 + over * over * 0.12;
    outCol = mix(outCol, baseCol, pingPong(pulse * PI, 5.0) * 0.18);
    outCol = clamp(outCol, 0.05, 0.97);

    vec3 finalRGB = mix(baseTex.rgb, outCol, pingPong(glow * PI, 5.0) * 0.8);
)";
