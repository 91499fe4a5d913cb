// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The one raw joystick in use: hot-plug and removal through the frame loop's events, on SDL's
// virtual joysticks.
#include <gtest/gtest.h>

#include <string>

#include "core/game.h"
#include "frame_events.h"
#include "screens/input_joystick.h"

namespace {

struct JoystickDeviceTest : ::testing::Test {
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        SDL_JoystickEventState(SDL_ENABLE);
    }
    void TearDown() override {
        close_joystick();
        while (SDL_NumJoysticks() > 0) {
            SDL_JoystickDetachVirtual(0);
        }
        SDL_Quit();
    }
    static int attach() {
        return SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 2, 1);
    }
    static SDL_JoystickID id_of(int device_index) {
        return SDL_JoystickGetDeviceInstanceID(device_index);
    }
    static bool has(const std::string &text, const char *line) {
        return text.find(line) != std::string::npos;
    }
};

TEST_F(JoystickDeviceTest, TheStickOpenedAtStartUpIsNotOpenedAgainByItsOwnEvent) {
    ASSERT_GE(attach(), 0) << SDL_GetError();
    const SDL_JoystickID first = id_of(0);
    // As start-up does before the first frame drains the device-added event.
    testing::internal::CaptureStdout();
    open_joystick(0);
    testing::internal::GetCapturedStdout();
    SDL_Joystick *opened = stick;
    ASSERT_NE(opened, nullptr);
    EXPECT_FALSE(has(pump_frame_events(), "Sucessfully initalied Joystick"));
    EXPECT_EQ(stick, opened);
    EXPECT_EQ(SDL_JoystickInstanceID(stick), first);
}

TEST_F(JoystickDeviceTest, OnlyTheStickInUseIsClosedAndAnotherTakesItsPlace) {
    ASSERT_GE(attach(), 0);
    EXPECT_TRUE(has(pump_frame_events(), "Sucessfully initalied Joystick"));
    const SDL_JoystickID first = SDL_JoystickInstanceID(stick);

    ASSERT_GE(attach(), 0);
    EXPECT_FALSE(has(pump_frame_events(), "Sucessfully initalied Joystick"));
    EXPECT_EQ(SDL_JoystickInstanceID(stick), first) << "a second stick does not replace it";
    const SDL_JoystickID second = id_of(1);

    // Removing the one in use: the one left is taken up, and it answers.
    SDL_JoystickDetachVirtual(0);
    const std::string out = pump_frame_events();
    EXPECT_TRUE(has(out, "znk: Joystick closed.."));
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(SDL_JoystickInstanceID(stick), second);
    SDL_JoystickSetVirtualButton(stick, 0, 1);
    SDL_JoystickUpdate();
    EXPECT_EQ(joystick_button(0), 1);

    // A stick not in use going away leaves the one in use alone.
    ASSERT_GE(attach(), 0);
    pump_frame_events();
    SDL_JoystickDetachVirtual(1);
    EXPECT_FALSE(has(pump_frame_events(), "znk: Joystick closed.."));
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(SDL_JoystickInstanceID(stick), second);

    SDL_JoystickDetachVirtual(0);
    EXPECT_TRUE(has(pump_frame_events(), "znk: Joystick closed.."));
    EXPECT_EQ(stick, nullptr);
    EXPECT_EQ(joystick_button(0), 0);
}

} // namespace
