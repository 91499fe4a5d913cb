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

// Uniform locations; -1 when the program lacks the uniform (or the build has no such program).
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

// True when the driver's extension string mentions GL_EXT_sRGB_write_control anywhere.
bool srgb_write_control_listed(const char *extensions);

// Main thread only, with the context current.
GLuint compile_shader(GLenum type, const char *source);
GLuint create_program(const char *vertex_source, const char *fragment_source);
int init_gl_renderer();
void update_viewport();
// Deletes the GL objects and finally the context; the window and front are the caller's.
void release_gl_renderer();

// Collect effects.
struct collect_fx_entry {
    int32_t type;
    uint32_t until_ticks;
    float wobble_intensity;
};

constexpr int collect_fx_capacity = 8;
constexpr uint32_t collect_fx_life_ms = 8000;
// The last live entry cross-fades back to the clean picture over this many final ms.
constexpr int collect_fx_fade_ms = 900;
// A fade amount below this runs the cross-fade; at or above it the effect is drawn in full.
constexpr float collect_fx_crossfade_below = 0.999f;

extern std::array<collect_fx_entry, collect_fx_capacity> collect_fx_stack;
extern int collect_fx_count;

#ifdef ZNK_JOYSTICK
// The joystick build runs one effect at a time (guarded by game_lock).
constexpr uint32_t collect_fx_decay_ms = 3000; // wobble fade-out after the 8 s
extern int active_collect_fx_type;             // 0 = none
extern uint32_t collect_fx_until_ticks;
extern uint32_t collect_fx_decay_end_ticks;
extern float collect_fx_wobble_intensity;
#endif

// Effect type for an item type, 0 for none.
int collect_fx_type_for_item(int item_type);
// Called with game_lock held (from the tick or the main thread).
void activate_collect_shader_effect(int item_type);
void reset_collect_shader_effect();

// The rules behind them, with the tick count passed in; game_lock held by the caller.
void collect_fx_activate_at(int item_type, uint32_t now);
// Wobble strength of the credits screen's breathing effect at shader time time_s.
float credits_wobble_intensity(float time_s);
// Seconds since midnight UTC as a float, from a calendar time.
float shader_clock_seconds(long long tv_sec, long tv_nsec);

#ifndef ZNK_JOYSTICK
// The live entries of one frame, copied out of the stack so that drawing needs no lock.
struct collect_fx_frame {
    int count;
    std::array<collect_fx_entry, collect_fx_capacity> entries;
    float fade; // 1.0, or below while the only entry is in its last 900 ms
};
// Drops the ended entries (keeping order) and returns the rest with the fade amount.
collect_fx_frame collect_fx_take_frame(uint32_t now);
#else
// One frame of the single effect: decays a stacked wobble that has passed its 8 s.
void collect_fx_decay(uint32_t now);
// The type to draw this frame away from the credits, 0 for none; an ended effect is reset.
int collect_fx_live_type(uint32_t now);
#endif

// What one frame draws, decided under game_lock.
struct frame_plan {
    bool credits;
    float credits_wobble;
#ifndef ZNK_JOYSTICK
    collect_fx_frame fx;
#else
    int fx_type;
    float fx_wobble;
#endif
};

// Takes game_lock briefly: reads the screen, prunes or decays the effects and copies them out.
frame_plan plan_frame(uint32_t now, float time_s);
// Copies front into the frame texture.
void upload_frame();
// All the GL work of one frame, without the swap; no lock needed.
void draw_frame(const frame_plan &plan, float time_s);
// One full-screen pass of program reading source into target (0 = the window).
void render_texture_pass(GLuint program, GLuint source, GLuint target, int x, int y, int w, int h,
                         float time_s, float wobble_intensity);
#ifndef ZNK_JOYSTICK
// Cross-fade from base to effect into the letterbox by amount (clamped to 0..1 in the shader).
void render_mix_pass(GLuint base_tex, GLuint effect_tex, float amount);
#endif

// Uploads front, composes the live effects into the letterbox and swaps. Called without
// game_lock held.
void present_frame();
