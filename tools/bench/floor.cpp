// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The bare present, shared by the benchmark's window and the bare floor program.
#include "floor.h"

// Shows one RGBA picture by copying it into a texture and drawing that on a single quad. Opening
// builds the shader program, the quad and the texture storage once; each draw only refills the
// texture and reuses the rest, until closing deletes them. The handles live in the caller's
// bare_present, so all three calls need the same GL context current. The uv line flips y: the top
// corners, y = 1, get v = 0, so the first row of pixels lands at the top.
static const char *const vertex_source = R"(#version 300 es
layout(location = 0) in vec2 corner;
out vec2 uv;
void main() {
    uv = vec2(corner.x * 0.5 + 0.5, 0.5 - corner.y * 0.5);
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

static const char *const fragment_source = R"(#version 300 es
precision mediump float;
in vec2 uv;
uniform sampler2D picture;
out vec4 colour;
void main() {
    colour = texture(picture, uv);
}
)";

static GLuint compile(GLenum kind, const char *source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool bare_present_open(bare_present &p) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex_source);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_source);
    if (!vs || !fs) {
        return false;
    }
    p.program = glCreateProgram();
    glAttachShader(p.program, vs);
    glAttachShader(p.program, fs);
    glLinkProgram(p.program);
    // Only flags the shaders: they stay attached and go when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(p.program, GL_LINK_STATUS, &linked);
    if (!linked) {
        return false;
    }
    static const float corners[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    glGenVertexArrays(1, &p.vao);
    glBindVertexArray(p.vao);
    glGenBuffers(1, &p.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, p.vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The null pointer is an offset of 0 into the bound vbo, which the vao remembers, so drawing
    // binds the vao alone.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
    glGenTextures(1, &p.tex);
    glBindTexture(GL_TEXTURE_2D, p.tex);
    // The default minifying filter expects mipmaps; with just level 0 the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, bare_picture_w, bare_picture_h, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    return true;
}

void bare_present_draw(const bare_present &p, const void *pixels, int window_w, int window_h) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, p.tex);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, bare_picture_w, bare_picture_h, GL_RGBA,
                    GL_UNSIGNED_BYTE, pixels);
    // The largest 4:3 rectangle, centred.
    int w = window_w;
    // A 1920x1080 window gives h = 1440, too tall, so h = 1080 and w = 1440, with bars of 240 at
    // each side.
    int h = window_w * 3 / 4;
    if (h > window_h) {
        h = window_h;
        w = window_h * 4 / 3;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport((window_w - w) / 2, (window_h - h) / 2, w, h);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Clearing ignores the viewport, so the bars turn black too.
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(p.program);
    glBindVertexArray(p.vao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
}

void bare_present_close(bare_present &p) {
    glDeleteTextures(1, &p.tex);
    glDeleteBuffers(1, &p.vbo);
    glDeleteVertexArrays(1, &p.vao);
    glDeleteProgram(p.program);
    // Zeroed handles make a second close harmless, as GL ignores deleting 0.
    p = bare_present{};
}
