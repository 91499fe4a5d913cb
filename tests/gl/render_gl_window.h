// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Shared by the GL test programs of both builds: the game's window, context and front, and
// pixel read-back of the window.
#pragma once

#include <SDL.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "core/game.h"
#include "play_screen_fixture.h"
#include "render/gl_objects.h"

// AddressSanitizer builds: D-Bus (started by SDL) and the GL driver keep allocations past the
// end of the process. The suppressions name those libraries only; the game's own leaks still
// count. Include this header from one file per test program only.
extern "C" const char *__lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:swrast_dri.so\nleak:libGLX_mesa.so\n";
}

namespace gltest {

struct rgb {
    int r, g, b;
};

// A GL ES 3.0 context like the game's, current on this thread with its entry points loaded.
inline bool open_context() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    gl_ctx = SDL_GL_CreateContext(window);
    if (!gl_ctx) {
        return false;
    }
    return gladLoadGLES2(reinterpret_cast<GLADloadfunc>(SDL_GL_GetProcAddress)) != 0;
}

// Window, context, front and the renderer; false when any of them is missing.
inline bool open_game_window(int w, int h) {
    // llvmpipe's own worker threads and Mesa's shader-cache threads synchronise in ways
    // ThreadSanitizer cannot see into (a barrier in the driver is reported now and then); one
    // rendering thread and no cache keep the sanitizer builds about the game's threads alone.
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    if (!getenv("DISPLAY") || SDL_Init(SDL_INIT_VIDEO) < 0) {
        return false;
    }
    window = SDL_CreateWindow("Zarnok render test", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window || !open_context()) {
        return false;
    }
    // Keeps the driver mapped after SDL_Quit, so that the leak report can still name it.
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    front = SDL_CreateRGBSurfaceWithFormat(0, front_w, front_h, 32, SDL_PIXELFORMAT_ABGR8888);
    bool ok = front && init_gl_renderer() == 0;
    update_viewport(window);
    return ok;
}

inline void close_game_window() {
    release_gl_renderer();
    if (front) {
        SDL_FreeSurface(front);
        front = nullptr;
    }
    if (window) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    SDL_Quit();
}

inline void paint_front(const std::function<rgb(int, int)> &colour_at) {
    auto *px = static_cast<uint8_t *>(front->pixels);
    for (int y = 0; y < front_h; y++) {
        for (int x = 0; x < front_w; x++) {
            rgb c = colour_at(x, y);
            uint8_t *p = px + y * front->pitch + x * 4;
            p[0] = static_cast<uint8_t>(c.r);
            p[1] = static_cast<uint8_t>(c.g);
            p[2] = static_cast<uint8_t>(c.b);
            p[3] = 255;
        }
    }
}

// White top-left corner on black: any mirrored pass moves it.
inline void paint_marker() {
    paint_front([](int x, int y) {
        return x < 128 && y < 128 ? rgb{255, 255, 255} : rgb{0, 0, 0};
    });
}

inline bool is_white(rgb c) {
    return c.r > 240 && c.g > 240 && c.b > 240;
}
inline bool is_black(rgb c) {
    return c.r < 16 && c.g < 16 && c.b < 16;
}

// The window's pixels as the frame's GL work left them (rows bottom-up, RGBA).
struct window_shot {
    std::vector<uint8_t> px;
    int w = 0;
    int h = 0;

    void read() {
        SDL_GL_GetDrawableSize(window, &w, &h);
        px.assign(static_cast<size_t>(w) * h * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    }
    rgb at(int x, int y) const {
        const uint8_t *p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // The window pixel that shows front's pixel (x, y), counted top-down like front.
    rgb shown(int x, int y) const {
        int wx = viewport_x + (2 * x + 1) * viewport_w / (2 * front_w);
        int wy = viewport_y + viewport_h - 1 - (2 * y + 1) * viewport_h / (2 * front_h);
        return at(wx, wy);
    }
};

// Window size of the GL tests: wide on purpose, for 80-pixel bars left and right.
constexpr int test_win_w = 800;
constexpr int test_win_h = 480;

// A test on the game's own window and renderer, opened once per suite; without an X server
// every test is skipped.
class game_window_test : public play_screen_test {
  protected:
    static void SetUpTestSuite() {
        ready = open_game_window(test_win_w, test_win_h);
    }
    static void TearDownTestSuite() {
        close_game_window();
    }

    void SetUp() override {
        play_screen_test::SetUp();
        if (!getenv("DISPLAY")) {
            GTEST_SKIP() << "DISPLAY is not set; the GL tests need an X server such as Xvfb";
        }
        ASSERT_TRUE(ready) << "no GL ES 3 context or renderer: " << SDL_GetError();
        update_viewport(window);
    }

    static inline bool ready = false;
    window_shot shot;
};

} // namespace gltest
