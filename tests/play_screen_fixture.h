// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Shared by the effect tests of both builds: each test starts on the play screen, reached as the
// game reaches it, with no effect running, and leaves the screens and the effect state at rest.
#pragma once

#include <gtest/gtest.h>

#include "core/game.h"
#include "game_flow.h"
#include "render/render.h"

class play_screen_test : public testing::Test {
  protected:
    void SetUp() override {
        ztest::reach_screen(scr_game);
        reset_collect_shader_effect();
    }
    void TearDown() override {
        reset_collect_shader_effect();
        ztest::leave_screens();
    }
};
