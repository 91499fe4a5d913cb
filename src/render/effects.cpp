// The collect-effect stack and the per-frame composition of front into the window.
#include "render/render.h"

#include <cmath>
#include <ctime>
#include <mutex>

#include "core/game.h"

// Effect types the item table produces.
static constexpr int fx_wobble = 1;
static constexpr int fx_kaleidoscope = 2;
static constexpr int fx_ripple = 3; // pixelate in the joystick build
static constexpr int fx_hypno = 5;  // blur and colour shift in the joystick build

// Effect type by item type 0..5; item type 0 is "no item".
static constexpr std::array<int, 6> fx_for_item = {0,         fx_kaleidoscope, fx_wobble,
                                                   fx_wobble, fx_hypno,        fx_ripple};

static constexpr float wobble_base = 0.012f;
static constexpr float wobble_step = 0.008f;
static constexpr float wobble_cap = 0.072f;
static constexpr uint32_t seconds_per_day = 86400;
static constexpr double credits_period_s = 6.0;

std::array<collect_fx_entry, collect_fx_capacity> collect_fx_stack{};
int collect_fx_count = 0;

#ifdef ZNK_JOYSTICK
static constexpr uint32_t js_effect_life_ms = collect_fx_life_ms + collect_fx_decay_ms;
// The decay ends the wobble once it is this close to the resting strength.
static constexpr float wobble_rest_limit = 0.0121f;

int active_collect_fx_type = 0;
uint32_t collect_fx_until_ticks = 0;
uint32_t collect_fx_decay_end_ticks = 0;
float collect_fx_wobble_intensity = wobble_base;
#endif

// Signed so that an end just past the wrap of the 32-bit tick counter still lies ahead.
static int32_t ticks_left(uint32_t until, uint32_t now) {
    return static_cast<int32_t>(until - now);
}

static GLuint program_for_fx_type(int type) {
    switch (type) {
    case fx_kaleidoscope:
        return gl_fx_type0_program;
    case fx_ripple:
        return gl_fx_item5_program;
    case fx_hypno:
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

static void draw_quad() {
    glBindVertexArray(gl_vao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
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

int collect_fx_type_for_item(int item_type) {
    if (item_type < 1 || item_type > 5) {
        return 0;
    }
    return fx_for_item[static_cast<size_t>(item_type)];
}

float credits_wobble_intensity(float time_s) {
    double phase = std::fmod(static_cast<double>(time_s), credits_period_s);
    float c = cosf(static_cast<float>(phase / credits_period_s * 6.2831855));
    return ((0.5f - 0.5f * c) * 7.0f + 1.0f) * wobble_base;
}

float shader_clock_seconds(long long tv_sec, long tv_nsec) {
    return static_cast<float>(tv_sec % seconds_per_day) + static_cast<float>(tv_nsec) * 1e-9f;
}

void activate_collect_shader_effect(int item_type) {
    if (collect_fx_type_for_item(item_type) == 0) {
        return;
    }
    collect_fx_activate_at(item_type, SDL_GetTicks());
}

#ifndef ZNK_JOYSTICK
void collect_fx_activate_at(int item_type, uint32_t now) {
    int type = collect_fx_type_for_item(item_type);
    if (type == 0) {
        return;
    }
    // Wobbles collected in a row pile up in strength; entries ended but not yet pruned count.
    int wobbles = 0;
    for (int i = 0; i < collect_fx_count; i++) {
        if (collect_fx_stack[i].type == fx_wobble) {
            wobbles++;
        }
    }
    float intensity = wobble_base;
    if (type == fx_wobble) {
        intensity = wobble_base + wobble_step * static_cast<float>(wobbles);
        if (intensity > wobble_cap) {
            intensity = wobble_cap;
        }
    }
    // A full stack makes room by dropping its oldest entry.
    if (collect_fx_count >= collect_fx_capacity) {
        for (int i = 1; i < collect_fx_capacity; i++) {
            collect_fx_stack[i - 1] = collect_fx_stack[i];
        }
        collect_fx_count = collect_fx_capacity - 1;
    }
    collect_fx_stack[collect_fx_count] = {type, now + collect_fx_life_ms, intensity};
    collect_fx_count++;
}

void reset_collect_shader_effect() {
    collect_fx_count = 0;
}

collect_fx_frame collect_fx_take_frame(uint32_t now) {
    collect_fx_frame frame{};
    int kept = 0;
    for (int i = 0; i < collect_fx_count; i++) {
        if (ticks_left(collect_fx_stack[i].until_ticks, now) > 0) {
            collect_fx_stack[kept++] = collect_fx_stack[i];
        }
    }
    collect_fx_count = kept;
    frame.count = kept;
    for (int i = 0; i < kept; i++) {
        frame.entries[i] = collect_fx_stack[i];
    }
    frame.fade = 1.0f;
    if (kept == 1) {
        int32_t left = ticks_left(collect_fx_stack[0].until_ticks, now);
        if (left < collect_fx_fade_ms) {
            frame.fade =
                static_cast<float>(left < 0 ? 0 : left) / static_cast<float>(collect_fx_fade_ms);
        }
    }
    return frame;
}

frame_plan plan_frame(uint32_t now, float time_s) {
    frame_plan plan{};
    std::lock_guard<std::mutex> hold(game_lock);
    plan.credits = cur_scr == scr_credits;
    if (plan.credits) {
        // The credits draw their own effect and leave the stack as it is.
        plan.credits_wobble = credits_wobble_intensity(time_s);
        return plan;
    }
    plan.fx = collect_fx_take_frame(now);
    return plan;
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

void draw_frame(const frame_plan &plan, float time_s) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewport_x, viewport_y, viewport_w, viewport_h);
    clear_to_black();
    if (plan.credits) {
        render_texture_pass(gl_fx_program, gl_tex, 0, viewport_x, viewport_y, viewport_w,
                            viewport_h, time_s, plan.credits_wobble);
        return;
    }
    // Each pass reads the picture the one before left, oldest effect first.
    GLuint source = gl_tex;
    int index = 0;
    for (int i = 0; i < plan.fx.count; i++) {
        const collect_fx_entry &entry = plan.fx.entries[i];
        render_texture_pass(program_for_fx_type(entry.type), source, gl_pingpong_fbo[index], 0, 0,
                            front_w, front_h, time_s, entry.wobble_intensity);
        source = gl_pingpong_tex[index];
        index = 1 - index;
    }
    if (plan.fx.fade < collect_fx_crossfade_below) {
        // A clean copy goes into the framebuffer that does not hold the effect.
        render_texture_pass(gl_program, gl_tex, gl_pingpong_fbo[index], 0, 0, front_w, front_h,
                            time_s, 0.0f);
        render_mix_pass(gl_pingpong_tex[index], source, plan.fx.fade);
        return;
    }
    render_texture_pass(gl_program, source, 0, viewport_x, viewport_y, viewport_w, viewport_h,
                        time_s, 0.0f);
}

void present_frame() {
    uint32_t now = SDL_GetTicks();
    float time_s = shader_clock_now();
    upload_frame();
    frame_plan plan = plan_frame(now, time_s);
    draw_frame(plan, time_s);
    SDL_GL_SwapWindow(window);
}

#else // ZNK_JOYSTICK

void collect_fx_activate_at(int item_type, uint32_t now) {
    int type = collect_fx_type_for_item(item_type);
    if (type == 0) {
        return;
    }
    if (type == fx_wobble && active_collect_fx_type == fx_wobble) {
        collect_fx_wobble_intensity += wobble_step;
        if (collect_fx_wobble_intensity > wobble_cap) {
            collect_fx_wobble_intensity = wobble_cap;
        }
    } else {
        collect_fx_wobble_intensity = wobble_base;
    }
    // A new item replaces whatever effect is running.
    active_collect_fx_type = type;
    collect_fx_until_ticks = now + collect_fx_life_ms;
    collect_fx_decay_end_ticks = now + js_effect_life_ms;
}

void reset_collect_shader_effect() {
    active_collect_fx_type = 0;
    collect_fx_until_ticks = 0;
    collect_fx_decay_end_ticks = 0;
    collect_fx_wobble_intensity = wobble_base;
}

void collect_fx_decay(uint32_t now) {
    if (active_collect_fx_type != fx_wobble) {
        return;
    }
    int32_t decay_left = ticks_left(collect_fx_decay_end_ticks, now);
    if (ticks_left(collect_fx_until_ticks, now) > 0 || decay_left <= 0) {
        return;
    }
    // Each frame shrinks what the previous frame left, so the wobble settles quickly.
    collect_fx_wobble_intensity = wobble_base + (collect_fx_wobble_intensity - wobble_base) *
                                                    static_cast<float>(decay_left) /
                                                    static_cast<float>(collect_fx_decay_ms);
    if (collect_fx_wobble_intensity <= wobble_rest_limit) {
        reset_collect_shader_effect();
    }
}

int collect_fx_live_type(uint32_t now) {
    if (active_collect_fx_type == 0) {
        return 0;
    }
    if (ticks_left(collect_fx_until_ticks, now) > 0 ||
        ticks_left(collect_fx_decay_end_ticks, now) > 0) {
        return active_collect_fx_type;
    }
    reset_collect_shader_effect();
    return 0;
}

frame_plan plan_frame(uint32_t now, float time_s) {
    frame_plan plan{};
    std::lock_guard<std::mutex> hold(game_lock);
    collect_fx_decay(now);
    plan.credits = cur_scr == scr_credits;
    if (plan.credits) {
        plan.credits_wobble = credits_wobble_intensity(time_s);
        return plan;
    }
    plan.fx_type = collect_fx_live_type(now);
    plan.fx_wobble = collect_fx_wobble_intensity;
    return plan;
}

void draw_frame(const frame_plan &plan, float time_s) {
    GLuint program = gl_program;
    float wobble = 0.0f;
    if (plan.credits) {
        program = gl_fx_program;
        wobble = plan.credits_wobble;
    } else if (plan.fx_type != 0) {
        program = program_for_fx_type(plan.fx_type);
        wobble = plan.fx_wobble;
    }
    render_texture_pass(program, gl_tex, 0, viewport_x, viewport_y, viewport_w, viewport_h, time_s,
                        wobble);
}

void present_frame() {
    upload_frame();
    uint32_t now = SDL_GetTicks();
    float time_s = shader_clock_now();
    frame_plan plan = plan_frame(now, time_s);
    draw_frame(plan, time_s);
    SDL_GL_SwapWindow(window);
}
#endif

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

void render_texture_pass(GLuint program, GLuint source, GLuint target, int x, int y, int w, int h,
                         float time_s, float wobble_intensity) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(x, y, w, h);
    clear_to_black();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glUseProgram(program);

#ifndef ZNK_JOYSTICK
    // The effects are tuned to the size of front, whatever the target size.
    const float res_w = static_cast<float>(front_w);
    const float res_h = static_cast<float>(front_h);
    // Framebuffer textures hold their rows bottom-up; only the frame texture is top-down.
    const float flip = source == gl_tex ? 0.0f : 1.0f;
#else
    // Every pass goes straight into the window, so "iResolution" is the size of the letterbox;
    // nothing is ever read from a framebuffer, so nothing needs flipping.
    const float res_w = static_cast<float>(w);
    const float res_h = static_cast<float>(h);
    const float flip = 0.0f;
#endif
    if (const pass_uniforms *u = uniforms_of(program)) {
        set_float(location(u->time), time_s);
        set_vec2(location(u->resolution), res_w, res_h);
        set_float(location(u->wobble), wobble_intensity);
        set_float(location(u->flip_y), flip);
    }
    draw_quad();
}

void upload_frame() {
    // front is created after the renderer; a frame before that has nothing to upload.
    if (!front) {
        return;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gl_tex);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, front->w, front->h, GL_RGBA, GL_UNSIGNED_BYTE,
                    front->pixels);
}
