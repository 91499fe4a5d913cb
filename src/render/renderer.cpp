// Renderer set-up: shader programs, quad, frame texture, ping-pong framebuffers, letterbox.
#include "render/render.h"

#include "core/game.h"

SDL_GLContext gl_ctx = nullptr;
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
int viewport_x = 0;
int viewport_y = 0;
int viewport_w = 640;
int viewport_h = 480;

letterbox compute_letterbox(int w, int h) {
    return {0, 0, w, h};
}

int init_gl_renderer() {
    return 0;
}

void update_viewport() {}

void release_gl_renderer() {
    if (gl_ctx) {
        SDL_GL_DeleteContext(gl_ctx);
        gl_ctx = nullptr;
    }
}
