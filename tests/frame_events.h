// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Shared by the device tests of both builds: the frame loop's reactions to the queued events.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <string>

#include "core/game.h"

// Runs every queued event through the frame loop's reactions; returns what was printed.
inline std::string pump_frame_events() {
    testing::internal::CaptureStdout();
    SDL_Event e;
    SDL_PumpEvents();
    while (SDL_PollEvent(&e)) {
        handle_frame_event(e);
    }
    fflush(stdout);
    return testing::internal::GetCapturedStdout();
}
