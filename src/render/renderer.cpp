// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Renderer set-up: shader programs, quad, frame texture, ping-pong framebuffers, letterbox.
#include "render/gl_objects.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "level/level.h"
#include "render/shaders.h"

// Four (x, y, u, v) vertices drawn as a triangle strip; v = 0 is the top of the screen.
static constexpr std::array<GLfloat, 16> quad = {
    -1.0f, 1.0f,  0.0f, 0.0f, // top left
    -1.0f, -1.0f, 0.0f, 1.0f, // bottom left
    1.0f,  1.0f,  1.0f, 0.0f, // top right
    1.0f,  -1.0f, 1.0f, 1.0f, // bottom right
};

// GL cuts a longer log off at this many characters, the closing zero included.
static constexpr int info_log_size = 1024;
// Held in single precision on purpose: the letterbox arithmetic is defined on this value.
static constexpr float aspect_4_3 = 4.0f / 3.0f;

SDL_GLContext gl_ctx = nullptr;
// Zero means "not created" for this name and those below: release_gl_renderer tests for it and
// puts it back, and look_up_uniforms takes a zero mix program as a build without cross-fade.
GLuint gl_program = 0;
GLuint gl_fx_mix_program = 0;
GLuint gl_fx_program = 0;
GLuint gl_fx_type5_program = 0;
GLuint gl_fx_type0_program = 0;
GLuint gl_fx_item5_program = 0;
GLuint gl_vao = 0;
GLuint gl_vbo = 0;
GLuint gl_tex = 0;
GLuint gl_pingpong_fbo[2] = {0, 0};
GLuint gl_pingpong_tex[2] = {0, 0};

// GL also answers -1 for an unknown uniform, and the setters here and in frame.cpp skip negative
// locations.
GLint gl_program_flip_y_loc = -1;
GLint gl_fx_mix_base_loc = -1;
GLint gl_fx_mix_effect_loc = -1;
GLint gl_fx_mix_amount_loc = -1;
GLint gl_fx_mix_flip_y_loc = -1;
GLint gl_fx_samp_loc = -1;
GLint gl_fx_time_loc = -1;
GLint gl_fx_resolution_loc = -1;
GLint gl_fx_wobble_loc = -1;
GLint gl_flip_y_loc = -1;
GLint gl_fx_type5_samp_loc = -1;
GLint gl_fx_type5_time_loc = -1;
GLint gl_fx_type5_resolution_loc = -1;
GLint gl_fx_type5_flip_y_loc = -1;
GLint gl_fx_type0_samp_loc = -1;
GLint gl_fx_type0_time_loc = -1;
GLint gl_fx_type0_resolution_loc = -1;
GLint gl_fx_type0_flip_y_loc = -1;
GLint gl_fx_item5_samp_loc = -1;
GLint gl_fx_item5_time_loc = -1;
GLint gl_fx_item5_flip_y_loc = -1;

// The plain copy's sampler, looked up like every other program's.
static GLint gl_program_samp_loc = -1;

// The rows hold addresses, not values, because the programs are still 0 when the table is built;
// uniforms_of compares the current values at each pass. Every row needs a sampler entry, since
// look_up_uniforms reads through it without a null test.
const std::array<pass_uniforms, 5> pass_programs = {{
    {&gl_program, "u_tex", &gl_program_samp_loc, nullptr, nullptr, nullptr, &gl_program_flip_y_loc},
    {&gl_fx_program, "samp", &gl_fx_samp_loc, &gl_fx_time_loc, &gl_fx_resolution_loc,
     &gl_fx_wobble_loc, &gl_flip_y_loc},
    {&gl_fx_type5_program, "samp", &gl_fx_type5_samp_loc, &gl_fx_type5_time_loc,
     &gl_fx_type5_resolution_loc, nullptr, &gl_fx_type5_flip_y_loc},
    {&gl_fx_type0_program, "samp", &gl_fx_type0_samp_loc, &gl_fx_type0_time_loc,
     &gl_fx_type0_resolution_loc, nullptr, &gl_fx_type0_flip_y_loc},
    {&gl_fx_item5_program, "samp", &gl_fx_item5_samp_loc, &gl_fx_item5_time_loc, nullptr, nullptr,
     &gl_fx_item5_flip_y_loc},
}};

int viewport_x = 0;
int viewport_y = 0;
int viewport_w = front_w;
int viewport_h = front_h;

// Nearest filtering, clamped edges and a 640x480 RGBA8 level 0 for the bound texture.
static void setup_frame_sized_texture() {
    // Only level 0 exists, and GL's default minifying filter expects mipmaps; left at that, the
    // texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The null pointer reserves storage without filling it. upload_frame depends on that storage,
    // as glTexSubImage2D can only replace texels that already exist.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, front_w, front_h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
}

// glUniform1i acts on the program in use, so the caller selects it with glUseProgram first.
static void set_sampler_unit(GLint loc, GLint unit) {
    if (loc >= 0) {
        glUniform1i(loc, unit);
    }
}

static void look_up(GLuint program, GLint *loc, const char *name) {
    if (loc) {
        *loc = glGetUniformLocation(program, name);
    }
}

// Every program is attempted so that all compile errors are reported in one run.
static bool build_programs() {
    const render_build &b = this_render_build;
    // This string has to outlive the create_program call that takes its c_str(); glShaderSource
    // then makes GL's own copy.
    const std::string kaleidoscope =
        std::string(kaleidoscope_fragment_src) + b.kaleidoscope_end_src;
    gl_program = create_program(b.vertex_src, b.plain_fragment_src);
    if (b.mix_fragment_src) {
        gl_fx_mix_program = create_program(b.vertex_src, b.mix_fragment_src);
    }
    gl_fx_program = create_program(b.vertex_src, wobble_fragment_src);
    gl_fx_type5_program = create_program(b.vertex_src, b.type5_fragment_src);
    gl_fx_type0_program = create_program(b.vertex_src, kaleidoscope.c_str());
    gl_fx_item5_program = create_program(b.vertex_src, b.item5_fragment_src);
    // The mix program may be 0 only when the build has no source for it; a source that failed to
    // build fails the whole set. Programs that did link stay in their globals, where
    // release_gl_renderer finds them.
    return gl_program && (gl_fx_mix_program || !b.mix_fragment_src) && gl_fx_program &&
           gl_fx_type5_program && gl_fx_type0_program && gl_fx_item5_program;
}

static void build_quad() {
    glGenVertexArrays(1, &gl_vao);
    // The vertex array records the attribute set-up below together with its buffer, which is why
    // draw_quad binds nothing else for its vertices.
    glBindVertexArray(gl_vao);
    glGenBuffers(1, &gl_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, gl_vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // A vertex takes 16 bytes: x and y at offset 0 for attribute 0, u and v at offset 8 for
    // attribute 1. The second vertex therefore starts at byte 16.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat),
                          reinterpret_cast<const void *>(2 * sizeof(GLfloat)));
}

// Framebuffer i draws into texture i. draw_through_framebuffers relies on this pairing when it
// renders to one index and then reads the texture of the same index.
static bool build_pingpong() {
    glGenTextures(2, gl_pingpong_tex);
    glGenFramebuffers(2, gl_pingpong_fbo);
    for (int i = 0; i < 2; i++) {
        glBindTexture(GL_TEXTURE_2D, gl_pingpong_tex[i]);
        setup_frame_sized_texture();
        glBindFramebuffer(GL_FRAMEBUFFER, gl_pingpong_fbo[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               gl_pingpong_tex[i], 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            fprintf(stderr, "Ping-pong framebuffer %d is incomplete\n", i);
            // A failure skips the unbinding at the end of init_gl_renderer, so the window's
            // framebuffer is bound again here. The names stay in the globals for
            // release_gl_renderer.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
    }
    return true;
}

// A uniform a build's program lacks (a build without framebuffers has no flip_y, for one) is
// found at -1. Sampler units are kept by each program, so they are set here once and never per
// pass.
static void look_up_uniforms() {
    for (const pass_uniforms &u : pass_programs) {
        const GLuint program = *u.program;
        glUseProgram(program);
        look_up(program, u.samp, u.sampler);
        set_sampler_unit(*u.samp, 0);
        look_up(program, u.time, "time_f");
        look_up(program, u.resolution, "iResolution");
        look_up(program, u.wobble, "wobble_intensity");
        look_up(program, u.flip_y, "flip_y");
    }
    if (!gl_fx_mix_program) {
        return;
    }
    glUseProgram(gl_fx_mix_program);
    gl_fx_mix_base_loc = glGetUniformLocation(gl_fx_mix_program, "base_samp");
    // Units 0 and 1 must match render_mix_pass, which binds the clean picture to unit 0 and the
    // effect to unit 1.
    set_sampler_unit(gl_fx_mix_base_loc, 0);
    gl_fx_mix_effect_loc = glGetUniformLocation(gl_fx_mix_program, "effect_samp");
    set_sampler_unit(gl_fx_mix_effect_loc, 1);
    gl_fx_mix_amount_loc = glGetUniformLocation(gl_fx_mix_program, "mix_amount");
    gl_fx_mix_flip_y_loc = glGetUniformLocation(gl_fx_mix_program, "flip_y");
}

// Returns 0 after printing the log when compiling fails; otherwise the caller owns the shader and
// has to delete it.
GLuint compile_shader(GLenum type, const char *source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) {
        return shader;
    }
    char log[info_log_size] = {};
    glGetShaderInfoLog(shader, info_log_size, nullptr, log);
    fprintf(stderr, "Shader compile error: %s\n", log);
    glDeleteShader(shader);
    return 0;
}

GLuint create_program(const char *vertex_source, const char *fragment_source) {
    // Both shaders are compiled before either result is tested, so one call reports the errors of
    // both.
    GLuint vs = compile_shader(GL_VERTEX_SHADER, vertex_source);
    GLuint fs = compile_shader(GL_FRAGMENT_SHADER, fragment_source);
    if (!vs || !fs) {
        // Whichever one did compile is not needed any more.
        if (vs) {
            glDeleteShader(vs);
        }
        if (fs) {
            glDeleteShader(fs);
        }
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    // An attached shader is only marked for deletion here and goes away with its program, so this
    // suits a good link and a failed one alike.
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (ok == GL_TRUE) {
        return program;
    }
    char log[info_log_size] = {};
    glGetProgramInfoLog(program, info_log_size, nullptr, log);
    fprintf(stderr, "Program link error: %s\n", log);
    glDeleteProgram(program);
    return 0;
}

bool srgb_write_control_listed(const char *extensions) {
    // A plain substring test, as drivers list names separated by spaces in no fixed order.
    return extensions && strstr(extensions, "GL_EXT_sRGB_write_control");
}

letterbox compute_letterbox(int w, int h) {
    // A zero height gives an infinite aspect and the wide branch; 0/0 is NaN, which compares
    // false and takes the tall branch.
    float aspect = static_cast<float>(w) / static_cast<float>(h);
    if (aspect > aspect_4_3) {
        // For 1920x1080 the width is 1080 * 4/3 = 1440, and the spare 480 pixels leave bars of 240
        // left and right. With an odd spare the right bar is one pixel wider.
        int vw = static_cast<int>(static_cast<float>(h) * aspect_4_3);
        return {(w - vw) / 2, 0, vw, h};
    }
    // For 1280x1024 the height is 1280 / (4/3) = 960, with bars of 32 above and below. An exact
    // 4:3 size also comes here, as the test above is strict, and gets no bars.
    int vh = static_cast<int>(static_cast<float>(w) / aspect_4_3);
    return {0, (h - vh) / 2, w, vh};
}

// Returns 0, or -1 when a program or framebuffer fails. Whatever was made by then remains in the
// globals, so release_gl_renderer can clear up after a partial start too.
int init_gl_renderer() {
    // The switch exists only with the extension; without it glDisable would raise a GL error.
    if (this_render_build.srgb_writes_off &&
        srgb_write_control_listed(reinterpret_cast<const char *>(glGetString(GL_EXTENSIONS)))) {
        glDisable(GL_FRAMEBUFFER_SRGB_EXT);
    }
    if (!build_programs()) {
        return -1;
    }
    build_quad();

    glGenTextures(1, &gl_tex);
    glBindTexture(GL_TEXTURE_2D, gl_tex);
    setup_frame_sized_texture();

    if (this_render_build.framebuffers && !build_pingpong()) {
        return -1;
    }
    // Locations exist only once a program is linked, so this has to follow build_programs.
    look_up_uniforms();

    // The vertex array keeps its own reference to the buffer for each attribute, so unbinding it
    // here does not detach the quad.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // front's rows follow each other with no gap.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    return 0;
}

void update_viewport(SDL_Window *window) {
    // Without a window SDL leaves the start values, which give the unscaled frame.
    int w = front_w;
    int h = front_h;
    // This size is in pixels, which on a high-DPI display can differ from the window size, and
    // glViewport counts in pixels. The passes read the stored result, so a changed drawable takes
    // effect only after another call.
    SDL_GL_GetDrawableSize(window, &w, &h);
    letterbox box = compute_letterbox(w, h);
    viewport_x = box.x;
    viewport_y = box.y;
    viewport_w = box.w;
    viewport_h = box.h;
}

static void delete_program(GLuint &program) {
    if (program) {
        glDeleteProgram(program);
        program = 0;
    }
}

// Each group is tested and then zeroed, so a second call finds nothing to delete.
void release_gl_renderer() {
    if (gl_pingpong_fbo[0] || gl_pingpong_fbo[1]) {
        glDeleteFramebuffers(2, gl_pingpong_fbo);
        gl_pingpong_fbo[0] = 0;
        gl_pingpong_fbo[1] = 0;
    }
    if (gl_tex || gl_pingpong_tex[0] || gl_pingpong_tex[1]) {
        // glDeleteTextures ignores zero names, so a build without ping-pong textures can pass all
        // three.
        const GLuint textures[3] = {gl_tex, gl_pingpong_tex[0], gl_pingpong_tex[1]};
        glDeleteTextures(3, textures);
        gl_tex = 0;
        gl_pingpong_tex[0] = 0;
        gl_pingpong_tex[1] = 0;
    }
    if (gl_vbo) {
        glDeleteBuffers(1, &gl_vbo);
        gl_vbo = 0;
    }
    if (gl_vao) {
        glDeleteVertexArrays(1, &gl_vao);
        gl_vao = 0;
    }
    delete_program(gl_program);
    delete_program(gl_fx_program);
    delete_program(gl_fx_type5_program);
    delete_program(gl_fx_type0_program);
    delete_program(gl_fx_item5_program);
    delete_program(gl_fx_mix_program);
    // The context goes last because the deletions above need it current.
    if (gl_ctx) {
        SDL_GL_DeleteContext(gl_ctx);
        gl_ctx = nullptr;
    }
}
