// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The effect passes as they stood when the benchmark's guard on them was set (see passes.h).
#include "passes.h"

#include <cstring>
#include <string>

#include "core/game.h"
#include "render/shaders.h"

// The standard build's texts, unchanged.
static const char *const vertex_src = R"(#version 300 es
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
uniform float flip_y;
out vec2 v_uv;
void main() {
    v_uv = vec2(a_uv.x, mix(a_uv.y, 1.0 - a_uv.y, flip_y));
    gl_Position = vec4(a_pos, 0.0, 1.0);
}
)";

// Closes the pass chain by copying the last picture unaltered in colour and with alpha forced to
// 1, so whatever alpha a pass left behind does not reach the window. Its sampler is called u_tex,
// while the effects call theirs samp.
static const char *const plain_src = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
uniform sampler2D u_tex;
out vec4 frag_color;
void main() {
    frag_color = vec4(texture(u_tex, v_uv).rgb, 1.0);
}
)";

// The x shift comes first and the y shift reads the shifted x, so swapping the two lines gives
// other pixels. With wobble_intensity 0 the picture stands still but is still recoloured: hue
// turns by time_f * 0.8 radians, a full turn in about 7.85, and saturation is raised by 1.7. The
// clamp to 1.5 leaves values above 1 for the 8-bit target to cut. iResolution is declared but not
// read.
static const char *const wobble_src = R"(#version 300 es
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

// The dearest text: each preBlendColor call makes nine reads (tent weights add up to 16), and main
// calls it four times besides one direct read, 37 per pixel. The guards matter: at time_f 0 period
// is 0, so k is set to 0 instead of divided, and the 1e-6 added to rD keeps log finite at the
// centre. At 640x480 radius is about 2.17 while r stays within 0..1, so glow is 1 and the last mix
// has weight PI * 0.8, about 2.51: it goes past outCol, and the target clamps the result.
static const char *const kaleidoscope_src = R"(#version 300 es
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
    color = vec4(finalRGB, 1.0);
}
)";

// Six sine oscillators made from time_f alone stand in for sound levels, so equal times give equal
// pictures. The fisheye reaches 1 where d meets sphereRadius, as z is 0 from there on. The
// abs(fract()) line mirrors coordinates back into 0..1: 1.2 becomes 0.8 and -0.1 becomes 0.1. Red
// and blue are then read up to 0.05 to either side of green, and the colours invert while ampPeak
// is near its top (from 0.93).
static const char *const hypno_src = R"(#version 300 es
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

// Reads the picture once in place and once at the midpoint of a rippled and a twisted coordinate,
// then averages the two. The ripple moves both axes by the same amount, at most 0.06. Coordinates
// may leave 0..1; the clamp set in frame_sized_texture then repeats the border pixels. It has
// neither iResolution nor wobble_intensity, so those locations are -1 for this program.
static const char *const ripple_src = R"(#version 300 es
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

// Indexed by the result of effect_index, as are the arrays in pass_reference; a change of order
// here must be made there too.
static const char *const effect_texts[4] = {wobble_src, kaleidoscope_src, hypno_src, ripple_src};

// Every program shares vertex_src, so one vertex array serves them all and each has a flip_y to
// set.
static GLuint build(const char *fragment) {
    return create_program(vertex_src, fragment);
}

// Maps a pass type to its slot in effect_texts. A type without a case takes slot 0, the wobble, so
// the result is always a valid index from 0 to 3.
static int effect_index(int32_t type) {
    switch (type) {
    case collect_fx_kaleidoscope:
        return 1;
    case collect_fx_of_item4:
        return 2;
    case collect_fx_of_item5:
        return 3;
    default:
        return 0;
    }
}

// Gives tex its sampling state and its storage, and leaves it bound. Used for the uploaded picture
// and for both framebuffer textures, so the passes can read either kind alike.
static void frame_sized_texture(GLuint tex) {
    glBindTexture(GL_TEXTURE_2D, tex);
    // The default minifying filter expects mipmaps; with only level 0 present the texture would be
    // incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Storage only, contents undefined: the upload or a pass's clear must write it before it is
    // read.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, front_w, front_h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
}

// Builds everything even after a failure and reports the combined result at the end, so
// pass_reference_close can be given r in either case.
bool pass_reference_open(pass_reference &r) {
    r.plain = build(plain_src);
    bool built = r.plain != 0;
    glUseProgram(r.plain);
    // glUniform1i acts on the program in use, hence the glUseProgram before it. Unit 0 is the one
    // begin_pass binds the source to; the program keeps the value, so drawing need not set it
    // again.
    glUniform1i(glGetUniformLocation(r.plain, "u_tex"), 0);
    r.plain_flip_loc = glGetUniformLocation(r.plain, "flip_y");
    for (int i = 0; i < 4; ++i) {
        r.effect[i] = build(effect_texts[i]);
        built = built && r.effect[i] != 0;
        glUseProgram(r.effect[i]);
        glUniform1i(glGetUniformLocation(r.effect[i], "samp"), 0);
        // A uniform the linked program does not use gets location -1, which pass_reference_draw
        // tests for before setting it.
        r.time_loc[i] = glGetUniformLocation(r.effect[i], "time_f");
        r.resolution_loc[i] = glGetUniformLocation(r.effect[i], "iResolution");
        r.wobble_loc[i] = glGetUniformLocation(r.effect[i], "wobble_intensity");
        r.flip_loc[i] = glGetUniformLocation(r.effect[i], "flip_y");
    }
    // Each vertex is x, y, u, v, in strip order: top left, bottom left, top right, bottom right. v
    // is 0 at the top because the first uploaded row is the picture's top row.
    static const GLfloat quad[16] = {-1.0f, 1.0f, 0.0f, 0.0f, -1.0f, -1.0f, 0.0f, 1.0f,
                                     1.0f,  1.0f, 1.0f, 0.0f, 1.0f,  -1.0f, 1.0f, 1.0f};
    glGenVertexArrays(1, &r.vao);
    glBindVertexArray(r.vao);
    glGenBuffers(1, &r.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, r.vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Attributes 0 and 1 match the layout locations in vertex_src. The stride is 16 bytes and u, v
    // start at byte 8.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat),
                          reinterpret_cast<const void *>(2 * sizeof(GLfloat)));
    glBindVertexArray(0);
    // The vertex array remembers vbo through its attribute pointers, so the buffer need not stay
    // bound for drawing.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glGenTextures(1, &r.tex);
    frame_sized_texture(r.tex);
    glGenTextures(2, r.fbo_tex);
    glGenFramebuffers(2, r.fbo);
    // Framebuffer i draws into fbo_tex[i]. Two are needed because a pass may not sample the
    // texture it is drawing into.
    for (int i = 0; i < 2; ++i) {
        frame_sized_texture(r.fbo_tex[i]);
        glBindFramebuffer(GL_FRAMEBUFFER, r.fbo[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, r.fbo_tex[i],
                               0);
        built = built && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return built;
}

// Needs the same context current as when the objects were made.
void pass_reference_close(pass_reference &r) {
    glDeleteFramebuffers(2, r.fbo);
    glDeleteTextures(2, r.fbo_tex);
    glDeleteTextures(1, &r.tex);
    glDeleteBuffers(1, &r.vbo);
    glDeleteVertexArrays(1, &r.vao);
    for (GLuint program : r.effect) {
        glDeleteProgram(program);
    }
    glDeleteProgram(r.plain);
    // Back to zero names and -1 locations: GL ignores deletion of name 0, so closing twice does no
    // harm.
    r = pass_reference{};
}

// Compares byte for byte, so even a changed space or shader comment counts as a difference.
bool pass_reference_texts_same() {
    const render_build &b = this_render_build;
    // The game keeps this shader in two pieces. The joined string has to outlive the loop, since
    // pairs holds only its c_str pointer.
    const std::string kaleidoscope =
        std::string(kaleidoscope_fragment_src) + b.kaleidoscope_end_src;
    const char *const pairs[][2] = {
        {vertex_src, b.vertex_src},        {plain_src, b.plain_fragment_src},
        {wobble_src, wobble_fragment_src}, {kaleidoscope_src, kaleidoscope.c_str()},
        {hypno_src, b.type5_fragment_src}, {ripple_src, b.item5_fragment_src},
    };
    for (const auto &p : pairs) {
        if (strcmp(p[0], p[1]) != 0) {
            return false;
        }
    }
    // Equal texts are not enough: a build with its framebuffers flag off also gives false.
    return b.framebuffers;
}

// A pass as the game began it: target cleared, source bound, program in use.
static void begin_pass(GLuint program, GLuint source, GLuint target, int x, int y, int w, int h) {
    // Target 0 is the window; other values are one of r.fbo.
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(x, y, w, h);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // glClear is not limited by the viewport, so for the window it also blackens the bars around
    // the letterbox.
    glClear(GL_COLOR_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    // Must come before the caller's glUniform calls, which act on the program in use.
    glUseProgram(program);
}

// Draws the two triangles of the strip; begin_pass must have set target, source and program.
static void quad(GLuint vao) {
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
}

void pass_reference_draw(const pass_reference &r, const void *pixels, const collect_fx_frame &frame,
                         float time_s, int x, int y, int w, int h) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, r.tex);
    // Reads 640 * 480 * 4 = 1228800 bytes from pixels, tightly packed, into the storage made at
    // opening.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, front_w, front_h, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    GLuint source = r.tex;
    int index = 0;
    // Each pass reads what the one before wrote. With three entries the chain is tex to fbo[0], to
    // fbo[1], to fbo[0], then the window; with none, tex goes straight to the window.
    for (int i = 0; i < frame.count; ++i) {
        const int e = effect_index(frame.entries[i].type);
        begin_pass(r.effect[e], source, r.fbo[index], 0, 0, front_w, front_h);
        if (r.time_loc[e] >= 0) {
            glUniform1f(r.time_loc[e], time_s);
        }
        if (r.resolution_loc[e] >= 0) {
            glUniform2f(r.resolution_loc[e], static_cast<float>(front_w),
                        static_cast<float>(front_h));
        }
        if (r.wobble_loc[e] >= 0) {
            glUniform1f(r.wobble_loc[e], frame.entries[i].wobble_intensity);
        }
        if (r.flip_loc[e] >= 0) {
            // The upload has the picture's top at v = 0, a framebuffer texture has it at v = 1. So
            // the first pass reads unflipped, and later ones turn the top vertex's v from 0 into
            // 1; without this the picture would turn over from pass to pass.
            glUniform1f(r.flip_loc[e], source == r.tex ? 0.0f : 1.0f);
        }
        quad(r.vao);
        // Take the texture just drawn before switching index; the other order would hand the next
        // pass the wrong texture.
        source = r.fbo_tex[index];
        index = 1 - index;
    }
    begin_pass(r.plain, source, 0, x, y, w, h);
    // After at least one pass the source is a framebuffer texture and needs the flip; with no
    // passes it is still r.tex. The window framebuffer stays bound for the swap.
    glUniform1f(r.plain_flip_loc, source == r.tex ? 0.0f : 1.0f);
    quad(r.vao);
}
