// GLSL ES 3.00 texts of the renderer's programs (the set depends on the build).
#pragma once

extern const char *const vertex_shader_src;
extern const char *const plain_fragment_src;
extern const char *const wobble_fragment_src;
extern const char *const kaleidoscope_fragment_src;
#ifndef ZNK_JOYSTICK
extern const char *const mix_fragment_src;
extern const char *const hypno_fragment_src;
extern const char *const ripple_fragment_src;
#else
extern const char *const blur_fragment_src;
extern const char *const pixelate_fragment_src;
#endif
