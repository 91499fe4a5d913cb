// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The screen timers: the menu poll's priorities and results, the logo delay, the game start,
// leaving the credits, and the timer bookkeeping, on SDL's virtual game controller and the
// scheduler with an injected clock.
#include <gtest/gtest.h>

#include "core/game.h"
#include "game_flow.h"
#include "level/level.h"
#include "render/render.h"
#include "screens/input_pad.h"
#include "screens/interface.h"

namespace {

// Tests the menu poll, the logo delay, the game start and the credits exit by setting a virtual
// controller's state and calling the timer code, mostly by hand and once from SDL's timer thread.
// A poll step returns the interval to go on or 0 to end, while the ids in check_in, check_start
// and proc_game record which timers are registered. Callbacks take game_lock, which the fixture
// holds, so a test must let go of it while one runs. Reading the pad, deciding a step and the
// callback around both are tested separately before they run together.
Uint32 never_fires(Uint32 interval, void *) {
    return interval;
}

// Returning 0 makes SDL drop the timer after its first call, which leaves the caller with an id
// that is no longer valid.
Uint32 ends_at_once(Uint32, void *) {
    return 0;
}

uint32_t fake_now = 0;
uint32_t fake_clock() {
    return fake_now;
}

struct TimersTest : ::testing::Test {
    SDL_Joystick *pad = nullptr;

    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_TIMER | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0)
            << SDL_GetError();
        const int index =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        controller = SDL_GameControllerOpen(index);
        ASSERT_NE(controller, nullptr) << SDL_GetError();
        pad = SDL_GameControllerGetJoystick(controller);
        ztest::reset_menu_state();
        use_live_play_tick();
        ztest::reach_screen(scr_menu);
        active = 1;
        clear_timed_work();
        fake_now = 5000;
        set_schedule_clock(fake_clock);
    }
    void TearDown() override {
        cleanup_all_timers();
        clear_timed_work();
        set_schedule_clock(nullptr);
        if (controller) {
            SDL_GameControllerClose(controller);
            controller = nullptr;
        }
        SDL_JoystickDetachVirtual(0);
        active = 1;
        ztest::reset_menu_state();
        ztest::leave_screens();
        clear_play_state(player);
        reset_game_progress();
        SDL_Quit();
    }
    void hold_button(SDL_GameControllerButton b, bool down = true) {
        SDL_JoystickSetVirtualButton(pad, b, down ? 1 : 0);
        SDL_GameControllerUpdate();
    }
    void push_stick_y(Sint16 value) {
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, value);
        SDL_GameControllerUpdate();
    }
    // The frames' passes of the scheduler for ms of the game clock, 20 ms apart.
    void frames_for(uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += 20) {
            fake_now += 20;
            run_due_work(fake_now);
        }
    }
};

TEST_F(TimersTest, PollPrefersUpThenDownThenSelect) {
    const struct {
        menu_poll_input in;
        int row_after;
        int level_after;
        int screen_after;
    } cases[] = {
        {{true, true, true}, 0, 0, scr_menu},      // up wins; row 1 moves to 0, nothing selected
        {{true, false, false}, 0, 0, scr_menu},    // up alone
        {{false, true, true}, 2, 0, scr_menu},     // down before select
        {{false, true, false}, 2, 0, scr_menu},    // down alone
        {{false, false, true}, 1, 0, scr_credits}, // select row 1: credits
        {{false, false, false}, 1, 0, scr_menu},
    };
    for (const auto &c : cases) {
        cl_pos = 1;
        ztest::reach_screen(scr_menu);
        EXPECT_EQ(menu_poll_step(c.in, 225), 225u);
        EXPECT_EQ(cl_pos, c.row_after);
        EXPECT_EQ(menu_level, c.level_after);
        EXPECT_EQ(cur_scr, c.screen_after);
    }
}

TEST_F(TimersTest, PollEndsOnlyWhenTheMenusAreLeftForGood) {
    const menu_poll_input select{false, false, true};
    const menu_poll_input released{false, false, false};
    // Single Player and Credits keep polling (each select a new press after a release).
    cl_pos = 0;
    menu_poll_step(released, 1000);
    EXPECT_EQ(menu_poll_step(select, 1000), 1000u);
    EXPECT_EQ(menu_level, 1);
    // A level set ends it.
    check_in = add_timed_work(100000, never_fires, nullptr);
    menu_poll_step(released, 1000);
    EXPECT_EQ(menu_poll_step(select, 1000), 0u);
    EXPECT_EQ(cur_scr, scr_intro);
    EXPECT_EQ(check_in, 0);
    ztest::reach_screen(scr_menu);
    cl_pos = 1;
    menu_poll_step(released, 225);
    EXPECT_EQ(menu_poll_step(select, 225), 225u);
    EXPECT_EQ(cur_scr, scr_credits);
    // On the credits the hidden cursor still acts: down to Exit, then select ends the program.
    EXPECT_EQ(menu_poll_step({false, true, false}, 225), 225u);
    EXPECT_EQ(menu_poll_step(select, 225), 0u);
    EXPECT_EQ(active, 0);
}

TEST_F(TimersTest, PollReadsStickBeyondTheDeadZoneDpadAndButtons) {
    const struct {
        Sint16 stick_y;
        SDL_GameControllerButton button;
        menu_poll_input want;
    } cases[] = {
        {-8001, SDL_CONTROLLER_BUTTON_INVALID, {true, false, false}},
        {-8000, SDL_CONTROLLER_BUTTON_INVALID, {false, false, false}},
        {8000, SDL_CONTROLLER_BUTTON_INVALID, {false, false, false}},
        {8001, SDL_CONTROLLER_BUTTON_INVALID, {false, true, false}},
        {0, SDL_CONTROLLER_BUTTON_DPAD_UP, {true, false, false}},
        {0, SDL_CONTROLLER_BUTTON_DPAD_DOWN, {false, true, false}},
        {0, SDL_CONTROLLER_BUTTON_A, {false, false, true}},
        {0, SDL_CONTROLLER_BUTTON_START, {false, false, true}},
        {0, SDL_CONTROLLER_BUTTON_B, {false, false, false}},
    };
    // Both edges of the dead zone are checked: 8000 either way is still at rest, 8001 is a move,
    // and negative values mean up. The stick is set anew in each row, while a button has to be
    // released at the end or it would leak into the next row.
    for (const auto &c : cases) {
        push_stick_y(c.stick_y);
        if (c.button != SDL_CONTROLLER_BUTTON_INVALID) {
            hold_button(c.button);
        }
        const menu_poll_input in = read_menu_poll_input();
        EXPECT_EQ(in.up, c.want.up) << c.stick_y << " " << c.button;
        EXPECT_EQ(in.down, c.want.down) << c.stick_y << " " << c.button;
        EXPECT_EQ(in.select, c.want.select) << c.stick_y << " " << c.button;
        if (c.button != SDL_CONTROLLER_BUTTON_INVALID) {
            hold_button(c.button, false);
        }
    }
}

// The poll as the frames' passes run it, against the held pad: down runs to the last row and
// stops, then A opens the level-set menu, and a second press of A starts a game and the poll
// ends itself.
TEST_F(TimersTest, PollRunByTheFramesMovesThenStartsAGame) {
    hold_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    check_in = add_timed_work(menu_poll_fast_ms, check_start_in, nullptr);
    ASSERT_NE(check_in, 0);
    frames_for(menu_poll_fast_ms);
    EXPECT_EQ(cl_pos, 1) << "one row a poll";
    frames_for(menu_poll_fast_ms);
    EXPECT_EQ(cl_pos, 2);
    frames_for(3 * menu_poll_fast_ms);
    EXPECT_EQ(cl_pos, 2) << "no wrap-around";
    hold_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    cl_pos = 0;
    ztest::hand_over_score_and_lives(40, start_lives);
    // A held opens the level-set menu and nothing more, however long it is held.
    hold_button(SDL_CONTROLLER_BUTTON_A);
    frames_for(4 * menu_poll_fast_ms);
    EXPECT_EQ(menu_level, 1);
    EXPECT_EQ(cur_scr, scr_menu) << "a held A selects once";
    hold_button(SDL_CONTROLLER_BUTTON_A, false);
    frames_for(menu_poll_fast_ms);
    hold_button(SDL_CONTROLLER_BUTTON_A);
    frames_for(menu_poll_fast_ms);
    hold_button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(cur_scr, scr_intro);
    EXPECT_EQ(cur_levels, 0);
    EXPECT_EQ(menu_level, 0);
    EXPECT_EQ(check_in, 0);
    uint32_t due = 0;
    EXPECT_FALSE(next_work_due(fake_now, due)) << "the poll that chose ended";
    EXPECT_EQ(player.score, 40);
}

// The logo second, then both polls: the slow one joins the fast one from the first second on.
TEST_F(TimersTest, LogoSecondThenBothPollsRunFromTheFrames) {
    push_stick_y(20000);
    cl_pos = 0;
    init_game(); // the fast poll
    start_logo_delay();
    frames_for(logo_delay_ms - 20);
    EXPECT_EQ(shown_logo, 0);
    const int fast_moves = cl_pos;
    EXPECT_EQ(fast_moves, 2) << "the fast poll acts on the hidden menu";
    frames_for(20);
    EXPECT_EQ(shown_logo, 1);
    EXPECT_NE(check_start, 0);
    // The two polls wait, and nothing else: the logo wait ended itself.
    EXPECT_TRUE(remove_timed_work(check_in));
    EXPECT_TRUE(remove_timed_work(check_start));
    check_in = 0;
    check_start = 0;
    uint32_t due = 0;
    EXPECT_FALSE(next_work_due(fake_now, due)) << "the logo wait ended itself";
}

TEST_F(TimersTest, LogoDelayAddsTheSlowPollOnlyOnTheMenu) {
    EXPECT_EQ(intro_wait(1000, nullptr), 0u);
    EXPECT_EQ(shown_logo, 1);
    const SDL_TimerID first = check_start;
    EXPECT_NE(first, 0);
    // A second run replaces the poll rather than adding another.
    EXPECT_EQ(intro_wait(1000, nullptr), 0u);
    EXPECT_NE(check_start, 0);
    EXPECT_NE(check_start, first);
    EXPECT_FALSE(remove_timed_work(first));

    cleanup_all_timers();
    shown_logo = 0;
    for (int screen : {scr_intro, scr_game, scr_credits, scr_pause}) {
        ztest::reach_screen(screen);
        EXPECT_EQ(intro_wait(1000, nullptr), 0u);
        EXPECT_EQ(shown_logo, 1);
        EXPECT_EQ(check_start, 0) << "screen " << screen;
    }
}

TEST_F(TimersTest, CleanupRemovesEveryTimerEvenOnesThatEnded) {
    const SDL_TimerID ended = add_timed_work(1, ends_at_once, nullptr);
    ASSERT_NE(ended, 0);
    frames_for(20);
    uint32_t due = 0;
    ASSERT_FALSE(next_work_due(fake_now, due)) << "it ended itself";
    check_start = ended;
    check_in = add_timed_work(100000, never_fires, nullptr);
    proc_game = add_timed_work(100000, never_fires, nullptr);
    const SDL_TimerID in = check_in;
    const SDL_TimerID tick = proc_game;
    cleanup_all_timers();
    EXPECT_EQ(check_start, 0);
    EXPECT_EQ(check_in, 0);
    EXPECT_EQ(proc_game, 0);
    EXPECT_FALSE(remove_timed_work(in));
    EXPECT_FALSE(remove_timed_work(tick));
    cleanup_all_timers();
}

TEST_F(TimersTest, NewGameResetsProgressAndStartsTheFastPoll) {
    ztest::hand_over_score_and_lives(500, 2);
    ztest::play_on_to_level(6);
    cl_pos = 2;
    shown_logo = 1;
    init_game();
    EXPECT_EQ(player.score, 0);
    EXPECT_EQ(player.lives, 10);
    EXPECT_EQ(cur_level, 1) << "level 1 of the current set is loaded";
    EXPECT_EQ(cur_scr, scr_menu);
    EXPECT_NE(check_in, 0);
    EXPECT_EQ(cl_pos, 2) << "the menu keeps its row";
    EXPECT_EQ(shown_logo, 1);
}

TEST_F(TimersTest, StartOnTheIntroStartsPlayAndTheTick) {
    ztest::reach_screen(scr_intro);
    check_in = add_timed_work(100000, never_fires, nullptr);
    check_enter_in();
    EXPECT_EQ(cur_scr, scr_intro) << "nothing held";
    EXPECT_NE(check_in, 0);
    hold_button(SDL_CONTROLLER_BUTTON_START);
    const SDL_TimerID old_poll = check_in;
    check_enter_in();
    EXPECT_EQ(cur_scr, scr_game);
    EXPECT_EQ(check_in, 0);
    EXPECT_FALSE(remove_timed_work(old_poll));
    EXPECT_NE(proc_game, 0);
}

TEST_F(TimersTest, ReturnOnTheIntroStartsPlay) {
    // The keyboard state is SDL's own array; hold Return in it for this test.
    auto *keys = const_cast<Uint8 *>(SDL_GetKeyboardState(nullptr));
    ztest::reach_screen(scr_intro);
    keys[SDL_SCANCODE_RETURN] = 1;
    check_enter_in();
    keys[SDL_SCANCODE_RETURN] = 0;
    EXPECT_EQ(cur_scr, scr_game);
    EXPECT_NE(proc_game, 0);
}

TEST_F(TimersTest, BOrBackLeavesTheCreditsAndEmptiesTheEffects) {
    for (SDL_GameControllerButton b : {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_BACK}) {
        ztest::reach_screen(scr_credits);
        activate_collect_shader_effect(1);
        ASSERT_GT(collect_fx_count, 0);
        credits_in();
        EXPECT_EQ(cur_scr, scr_credits) << "nothing held";
        hold_button(b);
        check_in = add_timed_work(100000, never_fires, nullptr);
        credits_in();
        hold_button(b, false);
        EXPECT_EQ(cur_scr, scr_menu) << b;
        EXPECT_EQ(collect_fx_count, 0);
        EXPECT_NE(check_in, 0) << "the menu polls go on";
        cleanup_all_timers();
    }
}

} // namespace
