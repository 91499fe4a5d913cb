// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The start menu: row moves, event input, selection, and a level set started from it.
#include <gtest/gtest.h>

#include "core/game.h"
#include "game_flow.h"
#include "level/level.h"
#include "screens/input_pad.h"
#include "screens/interface.h"

namespace {

// Returning the interval makes an SDL timer repeat, so one that used this callback would stay
// registered until it is removed. The only use is LevelSetStartsWithTheOldScoreAndLives, at 100000
// ms, far longer than that test takes.
Uint32 never_fires(Uint32 interval, void *) {
    return interval;
}

// Events are built by hand and given straight to handleInput, so these tests need no window and no
// event queue. The results are read from globals (menu_level, cl_pos and cl2_pos for the rows,
// cur_scr, active), which outlive a test, so both SetUp and TearDown put them back.
struct MenuTest : ::testing::Test {

    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0) << SDL_GetError();
        ztest::reset_menu_state();
        ztest::reach_screen(scr_menu);
        active = 1;
    }
    void TearDown() override {
        // The screens are left while SDL is still up; SDL_Quit has to stay last because it shuts
        // down the timers too.
        ztest::leave_screens();
        clear_play_state(player);
        reset_game_progress();
        // EscapeEndsTheProgram and MainRowsOpenCreditsOrExit end with active at 0, which would
        // otherwise carry over into whatever runs next in this process.
        active = 1;
        ztest::reset_menu_state();
        SDL_Quit();
    }
    // The zeroed event has repeat at 0, so it counts as a fresh press; a held key needs the field
    // set afterwards.
    static SDL_Event key(SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        // Looking the scancode up by the key's name keeps it independent of the current keyboard
        // layout: SDLK_a gives "A", which gives SDL_SCANCODE_A.
        e.key.keysym.scancode = SDL_GetScancodeFromName(SDL_GetKeyName(sym));
        return e;
    }
    static SDL_Event button(SDL_GameControllerButton b) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = static_cast<Uint8>(b);
        return e;
    }
    // Taken by value because handleInput wants a pointer to a non-const event; const events from
    // the tables can then be sent as they are.
    static void send(SDL_Event e) {
        handleInput(&e);
    }
};

TEST_F(MenuTest, RowsStopAtBothEnds) {
    const struct {
        int level;
        int start;
        bool down;
        int want;
    } cases[] = {
        {0, 0, false, 0}, {0, 1, false, 0}, {0, 1, true, 2}, {0, 2, true, 2},
        {1, 0, false, 0}, {1, 0, true, 1},  {1, 1, true, 1}, {1, 1, false, 0},
    };
    for (const auto &c : cases) {
        menu_level = c.level;
        // The menu not being tested is parked at a known row, 1 for the main menu and 0 for the
        // level sets. For {1, 0, true, 1}, cl_pos is 1 and cl2_pos 0; Down must take cl2_pos to 1
        // and leave cl_pos at 1.
        cl_pos = c.level == 0 ? c.start : 1;
        cl2_pos = c.level == 1 ? c.start : 0;
        send(key(c.down ? SDLK_DOWN : SDLK_UP));
        const int row = c.level == 0 ? cl_pos : cl2_pos;
        EXPECT_EQ(row, c.want) << "menu " << c.level << " from " << c.start;
        EXPECT_EQ(c.level == 0 ? cl2_pos : cl_pos, c.level == 0 ? 0 : 1) << "other menu untouched";
    }
}

// The game-over line stays through the logo second and what is not an input, and goes with the
// first key, button, hat or stick push on the menu; a key still held from play (the walk that
// lost the last life, repeating) is not a push.
TEST_F(MenuTest, TheGameOverLineGoesWithTheNextInput) {
    SDL_Event centred{};
    centred.type = SDL_JOYHATMOTION;
    centred.jhat.value = SDL_HAT_CENTERED;
    SDL_Event hat = centred;
    hat.jhat.value = SDL_HAT_DOWN;
    SDL_Event stick_resting{};
    stick_resting.type = SDL_CONTROLLERAXISMOTION;
    // About 9% of the axis's full travel of 32767, which must count as rest; the pushed stick's
    // -30000 is about 92%.
    stick_resting.caxis.value = 3000;
    SDL_Event stick = stick_resting;
    stick.caxis.value = -30000;
    SDL_Event button{};
    button.type = SDL_JOYBUTTONDOWN;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    const SDL_Event down = key(SDLK_DOWN);
    SDL_Event held = key(SDLK_RIGHT);
    held.key.repeat = 1;
    const struct {
        const char *name;
        const SDL_Event *event;
        bool ends_it;
    } cases[] = {{"a key", &down, true},           {"a joystick button", &button, true},
                 {"a hat pushed", &hat, true},     {"the hat centred", &centred, false},
                 {"a stick pushed", &stick, true}, {"a stick at rest", &stick_resting, false},
                 {"the mouse", &motion, false},    {"a key held from play", &held, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        show_game_over_line(120);
        SDL_Event e = *c.event;
        // The same event is sent twice: first with the logo still up, when no input may end the
        // line, then with shown_logo at 1, when only a real push may.
        shown_logo = 0;
        handleInput(&e);
        EXPECT_EQ(game_over_line(), "Game over - score 120") << "during the logo second";
        shown_logo = 1;
        handleInput(&e);
        EXPECT_EQ(game_over_line(), c.ends_it ? "" : "Game over - score 120");
        // Each row starts from a fresh menu, so nothing an event changed reaches the next one.
        ztest::reset_menu_state();
    }
}

// A stick held through the loss of the last life jitters on the menu: its motions are no new
// push until it has been back at the centre.
TEST_F(MenuTest, AStickHeldFromPlayEndsTheGameOverLineOnlyWhenPushedAgain) {
    // The fixture starts only SDL's timers; a virtual controller needs these two subsystems as
    // well.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    testing::internal::CaptureStdout();
    open_controller(index);
    testing::internal::GetCapturedStdout();
    ASSERT_NE(controller, nullptr);
    SDL_Joystick *pad = SDL_GameControllerGetJoystick(controller);
    // Sets the device and sends the matching event, so the handler finds the same value whether it
    // reads the event or asks the controller. The event is sent by hand because nothing here polls
    // SDL's queue.
    const auto stick_at = [pad](Sint16 value) {
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, value);
        SDL_GameControllerUpdate();
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
        e.caxis.value = value;
        send(e);
    };
    // Sent before the line is shown, so the handler already knows the stick as pushed when the
    // jitter arrives.
    stick_at(30000); // the walk that lost the last life
    show_game_over_line(120);
    shown_logo = 1;
    for (const Sint16 jitter : {30100, 29800, 30000}) {
        stick_at(jitter);
    }
    EXPECT_EQ(game_over_line(), "Game over - score 120") << "the stick held on";
    // Coming back to the centre only makes the next push count; it must not end the line itself.
    stick_at(0);
    EXPECT_EQ(game_over_line(), "Game over - score 120") << "back at the centre";
    stick_at(-30000);
    EXPECT_EQ(game_over_line(), "") << "pushed again";
    close_controller();
    SDL_JoystickDetachVirtual(index);
}

TEST_F(MenuTest, PadMovesLikeTheArrowKeys) {
    send(button(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    send(button(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    send(button(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    // The third Down finds the last row and leaves it there. The Up then has to give 1, which
    // shows that presses past the end are not saved up.
    EXPECT_EQ(cl_pos, 2);
    send(button(SDL_CONTROLLER_BUTTON_DPAD_UP));
    EXPECT_EQ(cl_pos, 1);
}

TEST_F(MenuTest, SpaceAndASelectReturnAndOtherInputDoNot) {
    const SDL_Event selecting[] = {key(SDLK_SPACE), button(SDL_CONTROLLER_BUTTON_A)};
    for (const SDL_Event &e : selecting) {
        menu_level = 0;
        cl_pos = 0;
        // Starts on the other row, so that finding 0 afterwards proves that opening the level-set
        // menu resets its row.
        cl2_pos = 1;
        send(e);
        EXPECT_EQ(menu_level, 1) << e.type;
        EXPECT_EQ(cl2_pos, 0) << "the level-set menu opens on New Zarnok Levels";
    }
    // Set back once, not for each event: none of the ignored inputs may change anything, so a
    // change made by one would also show at the next.
    menu_level = 0;
    const SDL_Event ignored[] = {key(SDLK_RETURN), button(SDL_CONTROLLER_BUTTON_START),
                                 button(SDL_CONTROLLER_BUTTON_B), key(SDLK_a)};
    for (const SDL_Event &e : ignored) {
        send(e);
        EXPECT_EQ(menu_level, 0);
        EXPECT_EQ(cl_pos, 0);
        EXPECT_EQ(cur_scr, scr_menu);
        EXPECT_EQ(active, 1);
    }
}

TEST_F(MenuTest, EscapeEndsTheProgram) {
    send(key(SDLK_ESCAPE));
    EXPECT_EQ(active, 0);
}

TEST_F(MenuTest, MainRowsOpenCreditsOrExit) {
    cl_pos = 1;
    activate_menu_selection();
    EXPECT_EQ(cur_scr, scr_credits);
    EXPECT_EQ(menu_level, 0);
    EXPECT_EQ(active, 1);
    // Choosing Exit clears active but does not change the screen, so the credits must be left
    // first for the last check to find the menu.
    leave_credits();
    cl_pos = 2;
    activate_menu_selection();
    EXPECT_EQ(active, 0);
    EXPECT_EQ(cur_scr, scr_menu);
}

TEST_F(MenuTest, LevelSetStartsWithTheOldScoreAndLives) {
    for (int set = 0; set < level_set_count; ++set) {
        SCOPED_TRACE(set);
        ztest::hand_over_score_and_lives(120, 4);
        // Level 5 is a leftover from an earlier game; only a real load of the chosen set brings
        // cur_level back to 1, while the score and lives must come through unchanged.
        ztest::play_on_to_level(5);
        menu_level = 1;
        cl2_pos = set;
        check_in = add_timed_work(100000, never_fires, nullptr);
        check_start = add_timed_work(100000, never_fires, nullptr);
        proc_game = add_timed_work(100000, never_fires, nullptr);
        // Copied because starting the set zeroes the three globals. Without the copies the test
        // could see only that the IDs were forgotten, not that the timers were removed.
        const SDL_TimerID ids[] = {check_in, check_start, proc_game};
        send(key(SDLK_SPACE));
        EXPECT_EQ(cur_levels, set);
        EXPECT_EQ(cur_level, 1) << "level 1 of the set was loaded";
        EXPECT_EQ(menu_level, 0);
        EXPECT_EQ(cur_scr, scr_intro);
        EXPECT_EQ(player.score, 120);
        EXPECT_EQ(player.lives, 4);
        EXPECT_EQ(check_in, 0);
        EXPECT_EQ(check_start, 0);
        EXPECT_EQ(proc_game, 0);
        for (SDL_TimerID id : ids) {
            // Removal succeeds only for a timer still registered, so false here means that the
            // start of the set had already removed it.
            EXPECT_FALSE(remove_timed_work(id)) << "timer " << id << " was still registered";
        }
    }
}

} // namespace
