// Presentation: GL ES renderer objects, the letterbox, the collect-effect stack and the frame.
#pragma once

#include <glad/gles2.h>

#include <SDL.h>

#include <array>
#include <cstdint>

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

extern int viewport_x;
extern int viewport_y;
extern int viewport_w;
extern int viewport_h;

struct letterbox {
    int x;
    int y;
    int w;
    int h;
};

// The 4:3 rectangle inside a drawable of w x h pixels (pure, no window needed).
letterbox compute_letterbox(int w, int h);

int init_gl_renderer();
void update_viewport();
void release_gl_renderer();

// Collect effects.
struct collect_fx_entry {
    int32_t type;
    uint32_t until_ticks;
    float wobble_intensity;
};

constexpr int collect_fx_capacity = 8;
constexpr uint32_t collect_fx_life_ms = 8000;

extern std::array<collect_fx_entry, collect_fx_capacity> collect_fx_stack;
extern int collect_fx_count;

// Effect type for an item type, 0 for none.
int collect_fx_type_for_item(int item_type);
// Called with game_lock held (from the tick or the main thread).
void activate_collect_shader_effect(int item_type);
void reset_collect_shader_effect();

// Uploads front, composes the live effects into the letterbox and swaps.
void present_frame();
