// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// One frame on the screen: the upload of front, the effect passes, the cross-fade and the swap.
#include "render/gl_objects.h"

#include <ctime>

#include "level/level.h"
#include "render/shaders.h"

static GLuint program_for_fx_type(int type) {
    switch (type) {
    case collect_fx_kaleidoscope:
        return gl_fx_type0_program;
    case collect_fx_of_item5:
        return gl_fx_item5_program;
    case collect_fx_of_item4:
        return gl_fx_type5_program;
    default:
        return gl_fx_program;
    }
}

static void set_float(GLint loc, float value) {
    if (loc >= 0) {
        glUniform1f(loc, value);
    }
}

static void set_vec2(GLint loc, float x, float y) {
    if (loc >= 0) {
        glUniform2f(loc, x, y);
    }
}

static void clear_to_black() {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

static float shader_clock_now() {
    timespec ts{};
    timespec_get(&ts, TIME_UTC);
    return shader_clock_seconds(static_cast<long long>(ts.tv_sec), ts.tv_nsec);
}

static const pass_uniforms *uniforms_of(GLuint program) {
    for (const pass_uniforms &u : pass_programs) {
        if (*u.program == program) {
            return &u;
        }
    }
    return nullptr;
}

static GLint location(const GLint *loc) {
    return loc ? *loc : -1;
}

// Each pass reads the picture the one before left, oldest effect first, through the two
// framebuffers; the last goes into the letterbox, cross-faded while it is the only one ending.
static void draw_through_framebuffers(const collect_fx_frame &fx, float time_s) {
    GLuint source = gl_tex;
    int index = 0;
    for (int i = 0; i < fx.count; i++) {
        const collect_fx_entry &entry = fx.entries[i];
        render_texture_pass(program_for_fx_type(entry.type), source, gl_pingpong_fbo[index], 0, 0,
                            front_w, front_h, time_s, entry.wobble_intensity);
        source = gl_pingpong_tex[index];
        index = 1 - index;
    }
    if (fx.fade < collect_fx_crossfade_below) {
        // A clean copy goes into the framebuffer that does not hold the effect.
        render_texture_pass(gl_program, gl_tex, gl_pingpong_fbo[index], 0, 0, front_w, front_h,
                            time_s, 0.0f);
        render_mix_pass(gl_pingpong_tex[index], source, fx.fade);
        return;
    }
    render_texture_pass(gl_program, source, 0, viewport_x, viewport_y, viewport_w, viewport_h,
                        time_s, 0.0f);
}

// The one effect, or the plain copy, straight from the frame texture into the letterbox.
static void draw_straight(const collect_fx_frame &fx, float time_s) {
    GLuint program = gl_program;
    float wobble = 0.0f;
    if (fx.count > 0) {
        program = program_for_fx_type(fx.entries[0].type);
        wobble = fx.entries[0].wobble_intensity;
    }
    render_texture_pass(program, gl_tex, 0, viewport_x, viewport_y, viewport_w, viewport_h, time_s,
                        wobble);
}

void draw_quad() {
    glBindVertexArray(gl_vao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
}

void render_texture_pass(GLuint program, GLuint source, GLuint target, int x, int y, int w, int h,
                         float time_s, float wobble_intensity) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(x, y, w, h);
    clear_to_black();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glUseProgram(program);

    // Effects that pass through the framebuffers are tuned to the size of front, whatever the
    // target size; effects drawn straight into the letterbox take its size.
    const bool at_front_size = this_render_build.framebuffers;
    const float res_w = static_cast<float>(at_front_size ? front_w : w);
    const float res_h = static_cast<float>(at_front_size ? front_h : h);
    // Framebuffer textures hold their rows bottom-up; only the frame texture is top-down.
    const float flip = source == gl_tex ? 0.0f : 1.0f;
    if (const pass_uniforms *u = uniforms_of(program)) {
        set_float(location(u->time), time_s);
        set_vec2(location(u->resolution), res_w, res_h);
        set_float(location(u->wobble), wobble_intensity);
        set_float(location(u->flip_y), flip);
    }
    draw_quad();
}

void render_mix_pass(GLuint base_tex, GLuint effect_tex, float amount) {
    glUseProgram(gl_fx_mix_program);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewport_x, viewport_y, viewport_w, viewport_h);
    clear_to_black();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, base_tex);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, effect_tex);
    set_float(gl_fx_mix_amount_loc, amount);
    set_float(gl_fx_mix_flip_y_loc, base_tex == gl_tex ? 0.0f : 1.0f);
    draw_quad();
    glActiveTexture(GL_TEXTURE0);
}

// Every pass clears the whole target first, so the letterbox bars come out black.
void draw_frame(const frame_plan &plan, float time_s) {
    if (plan.credits) {
        render_texture_pass(gl_fx_program, gl_tex, 0, viewport_x, viewport_y, viewport_w,
                            viewport_h, time_s, plan.credits_wobble);
        return;
    }
    if (this_render_build.framebuffers) {
        draw_through_framebuffers(plan.fx, time_s);
    } else {
        draw_straight(plan.fx, time_s);
    }
}

void upload_frame(const SDL_Surface *picture) {
    // front is created after the renderer; a frame before that has nothing to upload.
    if (!picture) {
        return;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gl_tex);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, picture->w, picture->h, GL_RGBA, GL_UNSIGNED_BYTE,
                    picture->pixels);
}

void present_frame(SDL_Window *window, const frame_request &request) {
    float time_s = shader_clock_now();
    upload_frame(request.picture);
    frame_plan plan = plan_frame(request, time_s);
    draw_frame(plan, time_s);
    SDL_GL_SwapWindow(window);
}
