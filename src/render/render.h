// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Presentation: the letterbox, the collect-effect stack and the frame, for the program; the GL
// objects themselves are in render/gl_objects.h, for the renderer's own files.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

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
int init_gl_renderer();
// The letterbox of the window's drawable (a null window keeps the unscaled frame).
void update_viewport(SDL_Window *window);
// Deletes the GL objects and finally the context; the window and front are the caller's.
void release_gl_renderer();

// Collect effects. Both builds keep their effects in this one record of entries, oldest first:
// the stack build holds up to eight, the single-effect build at most one.
struct collect_fx_entry {
    int32_t type;
    uint32_t until_ticks;
    float wobble_intensity;
};

constexpr int collect_fx_capacity = 8;
constexpr uint32_t collect_fx_life_ms = 8000;
// A fade amount below this runs the cross-fade; at or above it the effect is drawn in full.
constexpr float collect_fx_crossfade_below = 0.999f;

// Effect types; the pictures of the last two are the build's own (see its shader texts).
constexpr int32_t collect_fx_wobble = 1;
constexpr int32_t collect_fx_kaleidoscope = 2;
constexpr int32_t collect_fx_of_item5 = 3;
constexpr int32_t collect_fx_of_item4 = 5;

// The wobble's strength: a first one at rest, each wobble collected onto a running one stronger
// by a step, up to the cap.
constexpr float collect_fx_wobble_rest = 0.012f;
constexpr float collect_fx_wobble_step = 0.008f;
constexpr float collect_fx_wobble_cap = 0.072f;

extern std::array<collect_fx_entry, collect_fx_capacity> collect_fx_stack;
extern int collect_fx_count;

// Signed so that an end just past the wrap of the 32-bit tick counter still lies ahead.
inline int32_t collect_fx_ticks_left(uint32_t until, uint32_t now) {
    return static_cast<int32_t>(until - now);
}

// Effect type for an item type, 0 for none.
int collect_fx_type_for_item(int item_type);

// The passes of one frame, copied out of the effects.
struct collect_fx_frame {
    int count; // the single-effect build fills at most one
    std::array<collect_fx_entry, collect_fx_capacity> entries;
    float fade; // 1.0, or below while the last effect cross-fades to the clean picture
};

// The build's own effect rules (effects_pad.cpp or effects_joystick.cpp). An item without an effect
// changes nothing.
void collect_fx_activate_at(int item_type, uint32_t now);
void reset_collect_shader_effect();
// Brings the effects to now, dropping what has ended, and returns the passes to draw. A frame
// that shows something else of its own (drawn false) gets no passes; how the effects age on such
// a frame is the build's rule.
collect_fx_frame collect_fx_take_frame(uint32_t now, bool drawn);
// With calm effects on, the gentle cue of the live item effects at now: 0 to 1, rising and
// falling again over an effect's eight seconds (the strongest of them).
float calm_item_cue(uint32_t now);

// Wobble strength of the credits screen's breathing effect at shader time time_s.
float credits_wobble_intensity(float time_s);
// Seconds since midnight UTC as a float, from a calendar time.
float shader_clock_seconds(long long tv_sec, long tv_nsec);

// What the program hands the renderer for one frame: the picture, which screen's effect rule
// applies, and the play-clock time the effects run on. The renderer reads nothing else of the
// program.
struct frame_request {
    const SDL_Surface *picture = nullptr; // null before the frame exists: nothing to upload
    bool credits = false; // the credits draw their own breathing effect, not the items'
    uint32_t now = 0;
};

// What one frame draws.
struct frame_plan {
    bool credits;
    float credits_wobble;
    collect_fx_frame fx; // empty on the credits
};

// Brings the effects to the request's time and copies them out, by the screen's rule.
frame_plan plan_frame(const frame_request &request, float time_s);
// Copies the picture into the frame texture.
void upload_frame(const SDL_Surface *picture);
// All the GL work of one frame, without the swap.
void draw_frame(const frame_plan &plan, float time_s);

// Uploads the picture, composes the live effects into the letterbox and swaps the window.
void present_frame(SDL_Window *window, const frame_request &request);
