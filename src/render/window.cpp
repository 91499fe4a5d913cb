// SPDX-FileCopyrightText: 2027 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The game's window and its mode (render/window.h).
#include "render/window.h"
#include "support/build.h"

#include <cstdio>

#include "support/settings.h"

// Holds the window pointer and its last known size, and applies the window mode from the settings
// to the open window. apply_window_setting works out a size and a mode, asking desktop_size for
// the full-screen case and falling back on WIDTH and HEIGHT. set_gl_attributes has to run before
// the window is made, as SDL reads these attributes at creation.
SDL_Window *window = nullptr;
int WIDTH = 1440;
int HEIGHT = 1080;

bool desktop_size(int &width, int &height) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        return false;
    }
    width = mode.w;
    height = mode.h;
    return true;
}

void apply_window_setting() {
    if (!window || web_build) {
        return;
    }
    int w = 0;
    int h = 0;
    bool full = settings.window == window_fullscreen ||
                (settings.window == window_default && !joystick_build);
    if (settings.window == window_sized) {
        w = settings.window_w;
        h = settings.window_h;
    } else if (full) {
        if (!desktop_size(w, h)) {
            w = WIDTH;
            h = HEIGHT;
        }
    } else {
        w = 1440;
        h = 1080;
    }
    if (!full) {
        // Full screen is left first, so that the size and the centring act on a plain window.
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, w, h);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        return;
    }
    // SDL chooses the full-screen display mode from the window's size, so the size is set before
    // the switch.
    SDL_SetWindowSize(window, w, h);
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0) {
        fprintf(stderr, "Warning: cannot go full screen: %s\n", SDL_GetError());
    }
}

bool set_gl_attributes() {
    if (SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES) != 0 ||
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3) != 0 ||
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0) != 0 ||
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1) != 0) {
        return false;
    }
    if constexpr (!joystick_build) {
        // A refusal here does not turn the result false, unlike the four attributes above.
        SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 0);
    }
    return true;
}
