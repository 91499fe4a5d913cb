// The collect-effect stack and the per-frame composition of front into the window.
#include "render/render.h"

#include "core/game.h"

std::array<collect_fx_entry, collect_fx_capacity> collect_fx_stack{};
int collect_fx_count = 0;

int collect_fx_type_for_item(int) {
    return 0;
}

void activate_collect_shader_effect(int) {}

void reset_collect_shader_effect() {
    collect_fx_count = 0;
}

void present_frame() {
    SDL_GL_SwapWindow(window);
}
