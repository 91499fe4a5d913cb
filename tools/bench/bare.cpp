// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The bare floor program: the least a program must do to show frames as the game does, built
// with the benchmark and timed beside the real game. It starts SDL with the game's subsystems,
// opens the same full-screen GL ES window (the game's window flags and GL attributes), then draws
// one letterboxed 640x480 picture per frame with the game's 10 ms sleep until it is asked to quit,
// and closes again. It opens and closes the sound device as the game does, with the game's
// parameters, and plays nothing: the close waits for the device's own thread, a cost every program
// with this sound pays. Like the game's logo second, a one-second timer that does nothing starts as
// it is about to show its first frame: the benchmark counts both programs' frames from its end. It
// prints the game's progress lines, so the benchmark reads both programs the same way.
#include <SDL.h>
#include <SDL_mixer.h>
#include <glad/gles2.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/game.h"
#include "floor.h"
#include "screens/interface.h"

constexpr Uint32 subsystems =
    SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;
constexpr int frame_sleep_ms = 10;
// The game's sound device: 44.1 kHz, 16-bit stereo, 4096-sample buffers.
constexpr int audio_rate = 44100;
constexpr Uint16 audio_format = AUDIO_S16LSB;
constexpr int audio_channels = 2;
constexpr int audio_buffer = 4096;

static bool start_sdl() {
    if (SDL_Init(subsystems) == 0) {
        return true;
    }
    // As the game does: without a sound device, everything else.
    SDL_Quit();
    return SDL_Init(subsystems & ~SDL_INIT_AUDIO) == 0;
}

static SDL_Window *open_window(int &w, int &h) {
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0) {
        w = mode.w;
        h = mode.h;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 0);
    return SDL_CreateWindow("Zarnok bare floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                            h, fullscreen_flags);
}

static Uint32 end_of_second(Uint32, void *) {
    return 0;
}

// Frames until SDL_QUIT, each a picture that changes so no upload can be skipped.
static void run_frames(const bare_present &p, SDL_Window *window, int w, int h) {
    std::vector<uint32_t> picture(static_cast<size_t>(bare_picture_w) * bare_picture_h);
    for (uint32_t frame = 0;; ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) {
                return;
            }
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                w = e.window.data1;
                h = e.window.data2;
            }
        }
        picture[frame % picture.size()] = 0xff000000u | frame;
        bare_present_draw(p, picture.data(), w, h);
        SDL_GL_SwapWindow(window);
        SDL_Delay(frame_sleep_ms);
    }
}

int main() {
    setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!start_sdl()) {
        fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    const bool audio = SDL_WasInit(SDL_INIT_AUDIO) != 0 &&
                       Mix_OpenAudio(audio_rate, audio_format, audio_channels, audio_buffer) == 0;
    int w = 640;
    int h = 480;
    SDL_Window *window = open_window(w, h);
    SDL_GLContext ctx = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!ctx || !gladLoadGLES2(reinterpret_cast<GLADloadfunc>(SDL_GL_GetProcAddress))) {
        fprintf(stderr, "no GL ES 3.0 window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_GL_SetSwapInterval(1);
    bare_present p;
    if (!bare_present_open(p)) {
        fprintf(stderr, "the bare shaders did not build\n");
        SDL_Quit();
        return 1;
    }
    SDL_AddTimer(logo_delay_ms, end_of_second, nullptr);
    printf("znk: initialized\n");
    run_frames(p, window, w, h);
    bare_present_close(p);
    SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(window);
    // After the window, so that quit to the window gone is measured as before.
    if (audio) {
        Mix_CloseAudio();
    }
    SDL_Quit();
    printf("znk: exit\n");
    return 0;
}
