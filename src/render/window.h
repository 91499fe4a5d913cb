// SPDX-FileCopyrightText: 2027 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The game's window: opened by start-up (core/startup.cpp), its size kept by the frame loop's
// events, and its mode changed at once by the options screen.
#pragma once

#include <SDL.h>

// The standard build in a web page (Emscripten): a canvas for the window, and the frame loop
// driven by the browser's animation frames.
#ifdef __EMSCRIPTEN__
constexpr bool web_build = true;
#else
constexpr bool web_build = false;
#endif

extern SDL_Window *window;
// The window's size as the last size event reported it.
extern int WIDTH;
extern int HEIGHT;

// The window start-up opens, and the GL ES 3.0 attributes it sets before making it (false when
// SDL refuses one); the benchmark opens its window the same way.
constexpr Uint32 windowed_flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
// Made full screen at once: switching a window that already covers the display from desktop
// full screen to full screen ends in the same window, mode and size, but SDL's X11 driver then
// waits 100 ms for a size change that never comes.
constexpr Uint32 fullscreen_flags = SDL_WINDOW_FULLSCREEN | windowed_flags;
bool set_gl_attributes();

// The settings' window mode applied to the open window at once (the options screen's window
// row): full screen at the desktop's size, a window of the settings' size, or the program's
// own default (the standard build full screen, the joystick build a 1440x1080 window).
void apply_window_setting();
// The desktop's size, or false when it cannot be read.
bool desktop_size(int &width, int &height);
