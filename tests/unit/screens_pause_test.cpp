// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The pause screen: resuming needs a fresh press, abandoning resets the game, both together end
// on the menu; and its frame.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/game.h"
#include "game_flow.h"
#include "level/level.h"
#include "screens/input_pad.h"
#include "screens/interface.h"

namespace {

// The tests of this fixture pass button states straight to pause_step, so the decisions are
// checked without a device. PausePadTest builds on it and goes through render_pause and a virtual
// controller instead.
struct PauseTest : ::testing::Test {

    void SetUp() override {
        // The joystick and controller subsystems are for PausePadTest, which attaches its device
        // as soon as this SetUp returns.
        ASSERT_EQ(SDL_Init(SDL_INIT_TIMER | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0)
            << SDL_GetError();
        // A game under way, then Start opened the pause screen.
        ztest::hand_over_score_and_lives(70, 3);
        ztest::reach_screen(scr_pause);
    }
    void TearDown() override {
        // Leaving the screens comes before SDL_Quit, while SDL's timers can still be removed.
        ztest::leave_screens();
        clear_play_state(player);
        SDL_Quit();
    }
};

// The first flag is resume, the second abandon. Each constant says what is held at one step, not
// that something was just pressed; a press exists only as a change between two steps.
constexpr pause_buttons none{false, false};
constexpr pause_buttons resume{true, false};
constexpr pause_buttons abandon{false, true};
constexpr pause_buttons both{true, true};

TEST_F(PauseTest, ResumeWaitsForTheOpeningPressToEnd) {
    // Start is still held from opening the pause screen.
    pause_step(resume);
    // A second step with the button held shows that the wait lasts until a release, not just for
    // one step.
    pause_step(resume);
    EXPECT_EQ(cur_scr, scr_pause);
    // The release makes the next press count but must not resume by itself.
    pause_step(none);
    EXPECT_EQ(cur_scr, scr_pause);
    pause_step(resume);
    EXPECT_EQ(cur_scr, scr_game);
    EXPECT_EQ(player.score, 70);
    EXPECT_EQ(player.lives, 3);
}

TEST_F(PauseTest, EveryResumeNeedsItsOwnPress) {
    pause_step(none);
    pause_step(resume);
    ASSERT_EQ(cur_scr, scr_game);
    // Paused again by the next Start press, which is held into the pause screen.
    pause_play();
    // The release seen during the first pause must not count for this one, or the press that
    // opened the screen would close it at once.
    pause_step(resume);
    EXPECT_EQ(cur_scr, scr_pause);
    pause_step(none);
    pause_step(resume);
    EXPECT_EQ(cur_scr, scr_game);
}

// Left for the menu with the resume buttons released (Escape keeps the game's score): the next
// play's first pause screen waits again for the Start that opened it.
TEST_F(PauseTest, ANewPlaysPauseWaitsAfterAPauseLeftForTheMenu) {
    // This release is never followed by a resume, so it would still be remembered if opening the
    // pause screen did not start the wait anew.
    pause_step(none);
    ztest::reach_screen(scr_menu);
    ztest::reach_screen(scr_pause);
    pause_step(resume);
    EXPECT_EQ(cur_scr, scr_pause);
    pause_step(none);
    pause_step(resume);
    EXPECT_EQ(cur_scr, scr_game);
}

TEST_F(PauseTest, AbandonResetsScoreAndLivesOnTheMenu) {
    // No step with the buttons up comes first: unlike resuming, abandoning does not wait for a
    // release.
    pause_step(abandon);
    EXPECT_EQ(cur_scr, scr_menu);
    EXPECT_EQ(player.score, 0);
    EXPECT_EQ(player.lives, 10);
    EXPECT_NE(check_in, 0) << "a new game's menu poll runs";
}

TEST_F(PauseTest, ResumeAndAbandonTogetherEndOnTheMenu) {
    // With the opening press over, resume would count on its own, so the next step really sets the
    // two against each other.
    pause_step(none);
    pause_step(both);
    EXPECT_EQ(cur_scr, scr_menu);
    EXPECT_EQ(player.lives, 10);
}

// The same decisions read from a controller, and the frame drawn in any case.
struct PausePadTest : PauseTest {
    // Belongs to the controller, so it is not closed separately and is not to be used once the
    // controller is closed.
    SDL_Joystick *pad = nullptr;
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> frame{
        SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ABGR8888), SDL_FreeSurface};

    void SetUp() override {
        PauseTest::SetUp();
        const int index =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        controller = SDL_GameControllerOpen(index);
        ASSERT_NE(controller, nullptr);
        pad = SDL_GameControllerGetJoystick(controller);
        // The pause screen draws into this surface in place of a window's. The fixture owns it,
        // and TearDown clears front so that no pointer to it outlasts the test.
        front = frame.get();
    }
    void TearDown() override {
        front = nullptr;
        // The controller is closed while its device is still attached and before the base TearDown
        // quits SDL.
        SDL_GameControllerClose(controller);
        controller = nullptr;
        SDL_JoystickDetachVirtual(0);
        PauseTest::TearDown();
    }
    void set(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(pad, b, down ? 1 : 0);
        // The new button value reaches the state that the controller functions read only with this
        // update; without it the next render_pause would see the old one.
        SDL_GameControllerUpdate();
    }
};

TEST_F(PausePadTest, StartHeldOverResumesOnlyAfterRelease) {
    set(SDL_CONTROLLER_BUTTON_START, true);
    // render_pause reads the buttons and takes one pause step as well as drawing, so each call
    // here stands for one frame.
    render_pause();
    EXPECT_EQ(cur_scr, scr_pause);
    set(SDL_CONTROLLER_BUTTON_START, false);
    render_pause();
    EXPECT_EQ(cur_scr, scr_pause);
    set(SDL_CONTROLLER_BUTTON_A, true);
    render_pause();
    EXPECT_EQ(cur_scr, scr_game);
    set(SDL_CONTROLLER_BUTTON_A, false);
}

TEST_F(PausePadTest, YBOrBackAbandon) {
    for (SDL_GameControllerButton b :
         {SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_BACK}) {
        // One life, so that the 10 expected below can only come from the reset.
        ztest::hand_over_score_and_lives(0, 1);
        ztest::reach_screen(scr_pause);
        set(b, true);
        render_pause();
        set(b, false);
        EXPECT_EQ(cur_scr, scr_menu) << b;
        EXPECT_EQ(player.lives, 10) << b;
        // Abandoning starts the menu's poll; it is stopped here so that the next button begins
        // with no timers left over.
        cleanup_all_timers();
    }
    set(SDL_CONTROLLER_BUTTON_X, true);
    ztest::reach_screen(scr_pause);
    render_pause();
    EXPECT_EQ(cur_scr, scr_pause) << "X does nothing here";
}

// The frame loop's Back event, as the controller sends it.
static void back_event() {
    // Only the event says that Back is down; the virtual pad's own button stays up, so the result
    // comes from the event handling and not from a button read by render_pause.
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_BACK;
    handle_frame_event(e);
}

TEST_F(PausePadTest, BackLeavesPlayForTheMenuAndItsPoll) {
    struct row {
        const char *name;
        int screen;
        int score_after, lives_after;
    };
    const row rows[] = {
        {"from play: the game is kept", scr_game, 70, 3},
        {"from the pause screen: abandoned as with Y", scr_pause, 0, 10},
    };
    for (const row &c : rows) {
        SCOPED_TRACE(c.name);
        // Handed over again for each row, since abandoning leaves 0 and 10 behind.
        ztest::hand_over_score_and_lives(70, 3);
        ztest::reach_screen(c.screen);
        // Without this the later check for 0 would prove nothing. It holds for both rows, so the
        // tick is registered on the pause screen too.
        ASSERT_NE(proc_game, 0) << "play's tick runs";
        back_event();
        EXPECT_EQ(cur_scr, scr_menu);
        EXPECT_EQ(player.score, c.score_after);
        EXPECT_EQ(player.lives, c.lives_after);
        EXPECT_NE(check_in, 0) << "the menu poll runs again";
        EXPECT_EQ(proc_game, 0) << "the tick is stopped";
        cleanup_all_timers();
    }
}

TEST_F(PausePadTest, TheButtonThatResumedCountsForPlayOnlyAfterRelease) {
    pause_step(none);
    set(SDL_CONTROLLER_BUTTON_A, true);
    render_pause();
    ASSERT_EQ(cur_scr, scr_game);
    EXPECT_FALSE(read_play_input().jump) << "still held from the resume";
    // Read twice because the first read must not use up the wait: the held button stays ignored
    // however often it is read.
    EXPECT_FALSE(read_play_input().jump);
    set(SDL_CONTROLLER_BUTTON_A, false);
    // This read with the button up is what ends the wait; a release and new press between two
    // reads would look like one long hold.
    EXPECT_FALSE(read_play_input().jump);
    set(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE(read_play_input().jump) << "a new press jumps";
    set(SDL_CONTROLLER_BUTTON_A, false);

    // Resumed with Start: A pressed afterwards jumps at once.
    pause_play();
    pause_step(none);
    set(SDL_CONTROLLER_BUTTON_START, true);
    render_pause();
    ASSERT_EQ(cur_scr, scr_game);
    EXPECT_FALSE(read_play_input().jump);
    set(SDL_CONTROLLER_BUTTON_A, true);
    // A was up when Start resumed play, so it has nothing to wait for and its first press counts.
    EXPECT_TRUE(read_play_input().jump);
    set(SDL_CONTROLLER_BUTTON_A, false);
    set(SDL_CONTROLLER_BUTTON_START, false);
}

TEST_F(PausePadTest, DrawsTheBlackBoxWithoutPictures) {
    // A grey that the box does not use, so a pixel left undrawn cannot pass for a filled one.
    SDL_FillRect(front, nullptr, SDL_MapRGB(front->format, 9, 9, 9));
    render_pause();
    Uint32 inside, outside;
    // Row times pitch plus four bytes a pixel: with a pitch of 2560, pixel (589, 400) is at byte
    // 1026356.
    memcpy(&inside, static_cast<uint8_t *>(front->pixels) + 400 * front->pitch + 4 * 589, 4);
    memcpy(&outside, static_cast<uint8_t *>(front->pixels) + 430 * front->pitch + 4 * 590, 4);
    // The whole pixel is 0, alpha included; opaque black from SDL_MapRGB would have alpha 255 in
    // this format and fail here.
    EXPECT_EQ(inside, 0u) << "filled with pixel value 0";
    EXPECT_EQ(outside, SDL_MapRGB(front->format, 9, 9, 9));
}

} // namespace
