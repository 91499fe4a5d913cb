// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The joystick build's screens: the menu poll on hat, axis and button numbers and its return
// rule, the keyboard-only menu events, the intro and credits buttons and the pause decisions.
#include <gtest/gtest.h>

#include <memory>

#include "core/game.h"
#include "game_flow.h"
#include "level/level.h"
#include "screens/interface.h"

namespace {

// Stands in for a running timer callback. The one test that uses it asks for 100000 ms, so it is
// not due while that test runs, and returning the interval would keep the timer going rather than
// end it.
Uint32 never_fires(Uint32 interval, void *) {
    return interval;
}

// Gives each test one virtual stick with two axes, two buttons and one hat, opened into the global
// stick, and starts it on the menu screen with active at 1.
struct JoystickScreensTest : ::testing::Test {
    // Owns the pixels that front only points to. The surface is freed with the fixture, after
    // TearDown has set front to null.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> frame{
        SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ABGR8888), SDL_FreeSurface};

    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_TIMER | SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 2, 1);
        ASSERT_GE(index, 0) << SDL_GetError();
        stick = SDL_JoystickOpen(index);
        ASSERT_NE(stick, nullptr) << SDL_GetError();
        front = frame.get();
        ztest::reset_menu_state();
        use_live_play_tick();
        ztest::reach_screen(scr_menu);
        active = 1;
    }
    void TearDown() override {
        front = nullptr;
        ztest::leave_screens();
        clear_play_state(player);
        reset_game_progress();
        active = 1;
        ztest::reset_menu_state();
        // TearDown also runs when an ASSERT in SetUp fails, so stick may still be null here. An
        // open stick has to be closed before SDL_Quit.
        if (stick) {
            SDL_JoystickClose(stick);
            stick = nullptr;
        }
        SDL_JoystickDetachVirtual(0);
        SDL_Quit();
    }
    // SDL applies a virtual stick's new values only at the next SDL_JoystickUpdate, so each setter
    // calls it before the code under test reads the stick.
    void set_button(int b, bool down) {
        SDL_JoystickSetVirtualButton(stick, b, down ? 1 : 0);
        SDL_JoystickUpdate();
    }
    void set_axis(int a, Sint16 v) {
        SDL_JoystickSetVirtualAxis(stick, a, v);
        SDL_JoystickUpdate();
    }
    void set_hat(Uint8 v) {
        SDL_JoystickSetVirtualHat(stick, 0, v);
        SDL_JoystickUpdate();
    }
};

TEST_F(JoystickScreensTest, PollReadsHatAxisOneAndButtonZero) {
    // The axis threshold is exclusive: -8001 is up but -8000 is nothing. RIGHTUP carries the up
    // bit and so counts as up, while axis 0 and button 1 must have no effect.
    const struct {
        Uint8 hat;
        Sint16 axis1;
        Sint16 axis0;
        bool button0;
        bool button1;
        menu_poll_input want;
    } cases[] = {
        {SDL_HAT_UP, 0, 0, false, false, {true, false, false}},
        {SDL_HAT_RIGHTUP, 0, 0, false, false, {true, false, false}},
        {SDL_HAT_DOWN, 0, 0, false, false, {false, true, false}},
        {SDL_HAT_CENTERED, -8001, 0, false, false, {true, false, false}},
        {SDL_HAT_CENTERED, -8000, 0, false, false, {false, false, false}},
        {SDL_HAT_CENTERED, 8001, 0, false, false, {false, true, false}},
        {SDL_HAT_CENTERED, 0, -30000, false, false, {false, false, false}},
        {SDL_HAT_CENTERED, 0, 0, true, false, {false, false, true}},
        {SDL_HAT_CENTERED, 0, 0, false, true, {false, false, false}},
    };
    // Each case sets all five inputs, so nothing held in one case carries over into the next.
    for (const auto &c : cases) {
        set_hat(c.hat);
        set_axis(1, c.axis1);
        set_axis(0, c.axis0);
        set_button(0, c.button0);
        set_button(1, c.button1);
        const menu_poll_input in = read_menu_poll_input();
        EXPECT_EQ(in.up, c.want.up) << int(c.hat) << " " << c.axis1;
        EXPECT_EQ(in.down, c.want.down) << int(c.hat) << " " << c.axis1;
        EXPECT_EQ(in.select, c.want.select) << int(c.hat) << " " << c.axis1;
    }
}

// The poll's result is the next timer interval: the value passed in keeps it running, and 0 ends
// it.
TEST_F(JoystickScreensTest, PollEndsOnlyAfterALevelSet) {
    const menu_poll_input select{false, false, true};
    const menu_poll_input released{false, false, false};
    // Each select is a new press: the poll has seen the button released before it.
    cl_pos = 1;
    menu_poll_step(released, 225);
    EXPECT_EQ(menu_poll_step(select, 225), 225u);
    EXPECT_EQ(cur_scr, scr_credits);
    leave_credits();
    cl_pos = 2;
    menu_poll_step(released, 225);
    EXPECT_EQ(menu_poll_step(select, 225), 225u) << "Exit keeps this build's poll running";
    EXPECT_EQ(active, 0);
    active = 1;
    cl_pos = 0;
    menu_poll_step(released, 1000);
    // On row 0 the first press only moves menu_level to 1 and the poll goes on. The second press,
    // after a release, picks the level and returns 0.
    EXPECT_EQ(menu_poll_step(select, 1000), 1000u);
    ASSERT_EQ(menu_level, 1);
    // Gives check_in a live timer id, so that the 0 expected below shows the selection cleared it.
    check_in = add_timed_work(100000, never_fires, nullptr);
    menu_poll_step(released, 1000);
    EXPECT_EQ(menu_poll_step(select, 1000), 0u);
    EXPECT_EQ(cur_scr, scr_intro);
    EXPECT_EQ(check_in, 0);
    // Up still comes first.
    ztest::reach_screen(scr_menu);
    cl_pos = 2;
    // With all three inputs set, the row goes from 2 to 1, so up wins over down.
    EXPECT_EQ(menu_poll_step({true, true, true}, 225), 225u);
    EXPECT_EQ(cl_pos, 1);
}

TEST_F(JoystickScreensTest, MenuEventsComeFromTheKeyboardOnly) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    handleInput(&e);
    // Clears the whole event union, so no field of the previous event type is left in the next
    // one.
    e = {};
    e.type = SDL_JOYBUTTONDOWN;
    e.jbutton.button = 0;
    handleInput(&e);
    // A select on row 0 would have raised menu_level to 1, so 0 shows that both button events were
    // ignored.
    EXPECT_EQ(menu_level, 0);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_DOWN;
    handleInput(&e);
    EXPECT_EQ(cl_pos, 1);
    e.key.keysym.sym = SDLK_SPACE;
    handleInput(&e);
    EXPECT_EQ(cur_scr, scr_credits);
    e.key.keysym.sym = SDLK_ESCAPE;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    handleInput(&e);
    EXPECT_EQ(active, 0);
}

TEST_F(JoystickScreensTest, ButtonOneStartsTheLevelAndLeavesTheCredits) {
    ztest::reach_screen(scr_intro);
    set_button(0, true);
    check_enter_in();
    EXPECT_EQ(cur_scr, scr_intro) << "button 0 does not start";
    set_button(0, false);
    set_button(1, true);
    check_enter_in();
    EXPECT_EQ(cur_scr, scr_game);
    EXPECT_NE(proc_game, 0);

    ztest::reach_screen(scr_credits);
    // Button 1 is still down from starting the level, and that is enough to leave the credits.
    // With it released, the second call below stays.
    credits_in();
    set_button(1, false);
    EXPECT_EQ(cur_scr, scr_menu);
    ztest::reach_screen(scr_credits);
    credits_in();
    EXPECT_EQ(cur_scr, scr_credits);
}

TEST_F(JoystickScreensTest, PauseResumesOnAFreshButtonOneAndAbandonsOnButtonZero) {
    ztest::reach_screen(scr_pause);
    // Button 1 is already down at the first pause frame, as when it is held on entry, and must not
    // resume play.
    set_button(1, true);
    render_pause();
    EXPECT_EQ(cur_scr, scr_pause);
    set_button(1, false);
    // This frame has to see the button up. Without it the next press would not count as fresh.
    render_pause();
    set_button(1, true);
    render_pause();
    EXPECT_EQ(cur_scr, scr_game);
    set_button(1, false);

    ztest::reach_screen(scr_pause);
    // Starts from 2 lives, so the 10 expected at the end can only come from abandoning the game.
    ztest::hand_over_score_and_lives(0, 2);
    set_button(0, true);
    // Button 0 acts on the first frame of this pause, with no released frame needed before it.
    render_pause();
    set_button(0, false);
    EXPECT_EQ(cur_scr, scr_menu);
    EXPECT_EQ(player.lives, 10);
}

} // namespace
