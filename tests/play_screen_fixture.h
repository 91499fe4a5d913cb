// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Shared by the effect tests of both builds: each test starts on the play screen with no
// effect running, and leaves the screen and the effect state as it found them.
#pragma once

#include <gtest/gtest.h>

#include "core/game.h"
#include "render/render.h"

class play_screen_test : public testing::Test {
  protected:
    void SetUp() override {
        saved_scr = cur_scr;
        cur_scr = scr_game;
        reset_collect_shader_effect();
    }
    void TearDown() override {
        reset_collect_shader_effect();
        cur_scr = saved_scr;
    }

    int saved_scr = 0;
};
