// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The one open game controller: start-up choice, reads, hot-plug and removal, on SDL's
// virtual game controllers.
#include <gtest/gtest.h>

#include <string>

#include "core/game.h"
#include "frame_events.h"
#include "screens/input_pad.h"

namespace {

// Drives the game's single open controller through SDL virtual pads, either by calling
// open_controller directly or by letting pump_frame_events handle the plug and unplug events. The
// tests share the globals controller and stick, which are set and cleared together, so each test
// starts SDL afresh and TearDown closes the pad before detaching devices and quitting SDL.
struct ControllerTest : ::testing::Test {
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        SDL_GameControllerEventState(SDL_ENABLE);
    }
    void TearDown() override {
        close_controller();
        // Detaching index 0 moves the remaining devices down by one, so repeating it empties the
        // list however many pads a test left attached.
        while (SDL_NumJoysticks() > 0) {
            SDL_JoystickDetachVirtual(0);
        }
        SDL_Quit();
    }
    // Returns the new device index, or a negative value on failure, which is why callers check it
    // before use.
    static int attach_pad() {
        return SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                         SDL_CONTROLLER_BUTTON_MAX, 0);
    }
};

TEST_F(ControllerTest, NothingOpenReadsReleasedAndCentred) {
    EXPECT_EQ(controller_button(SDL_CONTROLLER_BUTTON_A), 0);
    EXPECT_EQ(controller_axis(SDL_CONTROLLER_AXIS_LEFTX), 0);
}

TEST_F(ControllerTest, OpenedPadReportsButtonsAndRawAxes) {
    const int index = attach_pad();
    ASSERT_GE(index, 0) << SDL_GetError();
    testing::internal::CaptureStdout();
    open_controller(index);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("znk: initialized controller: "),
              std::string::npos);
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(stick, SDL_GameControllerGetJoystick(controller));

    SDL_Joystick *virt = SDL_GameControllerGetJoystick(controller);
    SDL_JoystickSetVirtualButton(virt, SDL_CONTROLLER_BUTTON_X, 1);
    // -8000 still counts as centred for stick_direction, yet controller_axis must return it
    // unchanged: the dead zone is applied later, not in the read.
    SDL_JoystickSetVirtualAxis(virt, SDL_CONTROLLER_AXIS_LEFTX, -8000);
    // Values set on a virtual pad become readable only after an update.
    SDL_GameControllerUpdate();
    EXPECT_EQ(controller_button(SDL_CONTROLLER_BUTTON_X), 1);
    EXPECT_EQ(controller_button(SDL_CONTROLLER_BUTTON_A), 0);
    EXPECT_EQ(controller_axis(SDL_CONTROLLER_AXIS_LEFTX), -8000);
}

TEST_F(ControllerTest, StickIsPushedOnlyBeyondTheDeadZone) {
    const int index = attach_pad();
    ASSERT_GE(index, 0);
    testing::internal::CaptureStdout();
    open_controller(index);
    testing::internal::GetCapturedStdout();
    SDL_Joystick *virt = SDL_GameControllerGetJoystick(controller);
    // Both sides of each edge: 8000 still gives 0 and 8001 gives 1, mirrored for negatives. The
    // extremes of Sint16 are included because -32768 has no positive counterpart in that type.
    const struct {
        Sint16 value;
        int direction;
    } cases[] = {{-32768, -1}, {-8001, -1}, {-8000, 0}, {0, 0}, {8000, 0}, {8001, 1}, {32767, 1}};
    for (const auto &c : cases) {
        SDL_JoystickSetVirtualAxis(virt, SDL_CONTROLLER_AXIS_LEFTY, c.value);
        SDL_GameControllerUpdate();
        EXPECT_EQ(stick_direction(controller_axis(SDL_CONTROLLER_AXIS_LEFTY)), c.direction)
            << c.value;
    }
}

TEST_F(ControllerTest, UnmappedDeviceIsRefused) {
    testing::internal::CaptureStderr();
    open_controller(7); // no such device
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "znk: device 7 is not a mapped game controller"),
              std::string::npos);
    EXPECT_EQ(controller, nullptr);
    EXPECT_EQ(stick, nullptr);
}

TEST_F(ControllerTest, HotPlugOpensOnlyWhenNoneIsOpenAndRemovalClosesTheOpenOne) {
    const int first = attach_pad();
    ASSERT_GE(first, 0);
    EXPECT_NE(pump_frame_events().find("znk: initialized controller"), std::string::npos);
    SDL_GameController *opened = controller;
    ASSERT_NE(opened, nullptr);

    const int second = attach_pad();
    ASSERT_GE(second, 0);
    EXPECT_EQ(pump_frame_events().find("znk: initialized controller"), std::string::npos);
    EXPECT_EQ(controller, opened) << "a second pad is ignored";

    // The later pad goes first, so the index held in first stays valid for the detach below.
    SDL_JoystickDetachVirtual(second);
    EXPECT_EQ(pump_frame_events().find("znk: controller closed"), std::string::npos);
    EXPECT_EQ(controller, opened);

    SDL_JoystickDetachVirtual(first);
    EXPECT_NE(pump_frame_events().find("znk: controller closed"), std::string::npos);
    EXPECT_EQ(controller, nullptr);
    EXPECT_EQ(stick, nullptr);
    EXPECT_EQ(controller_button(SDL_CONTROLLER_BUTTON_A), 0);
}

TEST_F(ControllerTest, RemovingThePadInUseTakesUpOneStillPluggedIn) {
    ASSERT_GE(attach_pad(), 0);
    // Pumping before the second attach makes the first pad the open one.
    pump_frame_events();
    ASSERT_GE(attach_pad(), 0);
    pump_frame_events();
    // Taken before the detach, which moves the second pad from index 1 to 0; its instance ID stays
    // the same and can be compared afterwards.
    const SDL_JoystickID second = SDL_JoystickGetDeviceInstanceID(1);
    SDL_JoystickDetachVirtual(0);
    // A single pump must both close the removed pad and open the remaining one.
    const std::string out = pump_frame_events();
    EXPECT_NE(out.find("znk: controller closed"), std::string::npos);
    EXPECT_NE(out.find("znk: initialized controller"), std::string::npos);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(SDL_JoystickInstanceID(stick), second);
}

} // namespace
