// SPDX-FileCopyrightText: 2027 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The renderer's GL ES objects, uniform locations and passes: the one header that hands GL to
// the files that draw with it.
#pragma once

#include <glad/gles2.h>

#include <SDL.h>

#include <array>

#include "render/render.h"

extern SDL_GLContext gl_ctx;

extern GLuint gl_program;
extern GLuint gl_fx_mix_program;
extern GLuint gl_fx_program;
extern GLuint gl_fx_type5_program;
extern GLuint gl_fx_type0_program;
extern GLuint gl_fx_item5_program;
extern GLuint gl_vao;
extern GLuint gl_vbo;
extern GLuint gl_tex;
extern GLuint gl_pingpong_fbo[2];
extern GLuint gl_pingpong_tex[2];

// Uniform locations; -1 when the program lacks the uniform or the build has no such program.
extern GLint gl_program_flip_y_loc;
extern GLint gl_fx_mix_base_loc;
extern GLint gl_fx_mix_effect_loc;
extern GLint gl_fx_mix_amount_loc;
extern GLint gl_fx_mix_flip_y_loc;
extern GLint gl_fx_samp_loc;
extern GLint gl_fx_time_loc;
extern GLint gl_fx_resolution_loc;
extern GLint gl_fx_wobble_loc;
extern GLint gl_flip_y_loc;
extern GLint gl_fx_type5_samp_loc;
extern GLint gl_fx_type5_time_loc;
extern GLint gl_fx_type5_resolution_loc;
extern GLint gl_fx_type5_flip_y_loc;
extern GLint gl_fx_type0_samp_loc;
extern GLint gl_fx_type0_time_loc;
extern GLint gl_fx_type0_resolution_loc;
extern GLint gl_fx_type0_flip_y_loc;
extern GLint gl_fx_item5_samp_loc;
extern GLint gl_fx_item5_time_loc;
extern GLint gl_fx_item5_flip_y_loc;

// One program of a texture pass and where its uniform locations are kept. A null pointer means
// the program takes no such uniform in either build.
struct pass_uniforms {
    GLuint *program;
    const char *sampler; // bound to texture unit 0
    GLint *samp;
    GLint *time;
    GLint *resolution;
    GLint *wobble;
    GLint *flip_y;
};
// The plain copy and the four effect programs.
extern const std::array<pass_uniforms, 5> pass_programs;

GLuint compile_shader(GLenum type, const char *source);
GLuint create_program(const char *vertex_source, const char *fragment_source);

// One full-screen pass of program reading source into target (0 = the window).
void render_texture_pass(GLuint program, GLuint source, GLuint target, int x, int y, int w, int h,
                         float time_s, float wobble_intensity);
// Cross-fade from base to effect into the letterbox by amount (clamped to 0..1 in the shader);
// only a build with the ping-pong framebuffers has the mix program.
void render_mix_pass(GLuint base_tex, GLuint effect_tex, float amount);
// The full-screen quad, with whatever program and textures are bound.
void draw_quad();
