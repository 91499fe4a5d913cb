// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The program's tick: screens that freeze play, and the input it reads from the keys and the
// stick.
#include "unit/level_fixture_test.h"

#include <array>
#include <tuple>

#include "support/settings.h"

using namespace lvtest;

namespace {

// Sets up one flat level with the hero at column 5 and an enemy at column 20. Some tests tick this
// level and compare cells, while others only decide an input from device states and never move
// anything. Tests that rebind keys change the global settings, so they must put them back
// themselves.
class level_game_tick : public play_test {
  protected:
    void SetUp() override {
        play_test::SetUp();
        r = flat_floor_level(5);
        r->enemy_cells[0] = cell_at(20, floor_top);
        use_level(r);
        ztest::hand_over_scene([&](play_snapshot &s) { s.jump_ok = 1; });
    }
    level_rec *r = nullptr;
};

TEST_F(level_game_tick, every_other_screen_freezes_the_level) {
    rls_particle(player.emiter, cell_at(8, 17), 1, 1);
    // Nothing is reset between screens: five screens with four ticks each give 20 ticks, all
    // checked against the starting cells. A screen that lets even one step through fails here and
    // on the screens after it.
    for (int screen : {scr_intro, scr_menu, scr_credits, scr_options, scr_pause}) {
        SCOPED_TRACE(screen);
        ztest::reach_screen(screen);
        for (const play_input &in : {hold_right, hold_left, hold_jump, hold_shoot}) {
            tick(in);
        }
        EXPECT_EQ(player.hero.cell, cell_at(5, 16));
        EXPECT_EQ(player.jump, 0);
        EXPECT_EQ(player.shoot_ani, 0);
        EXPECT_EQ(player.evil[0].cell, cell_at(20, 16));
        EXPECT_EQ(player.evil[0].frame, 0);
        EXPECT_EQ(player.emiter[0].cell, cell_at(8, 17));
    }
    // The counter-check: one tick in play moves the hero from column 5 to 6, the enemy from 20 to
    // 19 and the particle from 8 to 10, so the stillness above came from the screens and not from
    // a scene that cannot move.
    ztest::reach_screen(scr_game);
    tick(hold_right);
    EXPECT_EQ(player.hero.cell, cell_at(6, 16));
    EXPECT_EQ(player.evil[0].cell, cell_at(19, 16));
    EXPECT_EQ(player.emiter[0].cell, cell_at(10, 17));
}

TEST_F(level_game_tick, the_stick_counts_only_beyond_8000) {
    struct row {
        int x;
        bool left;
        bool right;
    };
    // Both edges are exclusive: 8000 and -8000 still count as centred, and one step further gives
    // a direction.
    for (const row c : {row{-32768, true, false}, row{-8001, true, false}, row{-8000, false, false},
                        row{0, false, false}, row{8000, false, false}, row{8001, false, true},
                        row{32767, false, true}}) {
        play_devices d{};
        d.stick_x = c.x;
        const play_input in = decide_play_input(d);
        EXPECT_EQ(in.left, c.left) << c.x;
        EXPECT_EQ(in.right, c.right) << c.x;
        EXPECT_FALSE(in.jump || in.shoot);
    }
    // Keys and pad buttons each give their action on their own.
    play_devices keys{};
    // The two devices hold opposite directions and different actions, so a flag set by the wrong
    // source shows up.
    keys.key_left = keys.key_jump = true;
    play_devices pad{};
    pad.pad_right = pad.pad_shoot = true;
    const play_input a = decide_play_input(keys);
    const play_input b = decide_play_input(pad);
    EXPECT_TRUE(a.left && a.jump && !a.right && !a.shoot);
    EXPECT_TRUE(b.right && b.shoot && !b.left && !b.jump);
}

} // namespace

namespace {

// Keyboard states by scancode, as SDL_GetKeyboardState gives them.
struct key_state {
    std::array<Uint8, SDL_NUM_SCANCODES> down{};
    // Not explicit, so a braced list of scancodes converts to a state, and empty braces mean that
    // no key is held.
    key_state(std::initializer_list<SDL_Scancode> keys) {
        for (SDL_Scancode k : keys) {
            down[k] = 1;
        }
    }
};

play_input keyboard_input(const key_state &k) {
    play_devices d{};
    // The bindings are not passed in, so a rebind in the global settings changes what the same key
    // state yields.
    read_keyboard_play(k.down.data(), d);
    return decide_play_input(d);
}

// A key is one action's: its default keys, and after rebinding only the new one.
TEST_F(level_game_tick, the_tick_reads_the_keys_bound_to_each_action) {
    // Restored on the last line. The checks between are EXPECTs, which carry on after a failure;
    // an ASSERT would return early and leave the new binding to later tests.
    const game_settings saved = settings;
    const struct {
        key_state keys;
        play_input want;
    } defaults[] = {
        {{SDL_SCANCODE_LEFT}, hold_left},   {{SDL_SCANCODE_RIGHT}, hold_right},
        {{SDL_SCANCODE_A}, hold_jump},      {{SDL_SCANCODE_UP}, hold_jump},
        {{SDL_SCANCODE_SPACE}, hold_jump},  {{SDL_SCANCODE_S}, hold_shoot},
        {{SDL_SCANCODE_LCTRL}, hold_shoot}, {{SDL_SCANCODE_RCTRL}, hold_shoot},
        {{SDL_SCANCODE_Z}, hold_none},      {{SDL_SCANCODE_P}, hold_none},
        {{SDL_SCANCODE_ESCAPE}, hold_none}, {{SDL_SCANCODE_RETURN}, hold_none},
    };
    for (const auto &c : defaults) {
        const play_input in = keyboard_input(c.keys);
        // All four flags are compared, so a key that also triggers a second action fails.
        EXPECT_EQ(std::make_tuple(in.left, in.right, in.jump, in.shoot),
                  std::make_tuple(c.want.left, c.want.right, c.want.jump, c.want.shoot));
    }
    EXPECT_EQ(rebind_action(settings, act_jump, SDL_SCANCODE_Z), "");
    EXPECT_TRUE(keyboard_input({SDL_SCANCODE_Z}).jump);
    // Rebinding jump must drop all three of its default keys, not just one.
    for (SDL_Scancode old : {SDL_SCANCODE_A, SDL_SCANCODE_UP, SDL_SCANCODE_SPACE}) {
        const play_input in = keyboard_input({old});
        EXPECT_FALSE(in.jump || in.left || in.right || in.shoot) << SDL_GetScancodeName(old);
    }
    EXPECT_TRUE(keyboard_input({SDL_SCANCODE_S}).shoot);
    EXPECT_TRUE(keyboard_input({SDL_SCANCODE_LEFT}).left);
    settings = saved;
}

// The same play by the old keys and, after rebinding every action, by the new ones ends in
// the same state: rebinding changes which key is read and nothing else.
TEST_F(level_game_tick, rebound_keys_play_exactly_as_the_defaults) {
    const game_settings saved = settings;
    play_snapshot start{};
    take_play_snapshot(player, start);
    auto play = [this, &start](SDL_Scancode left, SDL_Scancode right, SDL_Scancode up,
                               SDL_Scancode fire) {
        // Every play starts from the same snapshot, otherwise the second would carry on where the
        // first ended and the checksums could not be compared.
        restore_play_snapshot(player, start);
        // Twenty steps, one tick each, covering walking both ways, a jump and a shot on the move,
        // and both from a standstill.
        const std::vector<key_state> script = {
            {right}, {right},      {right, up}, {right}, {}, {fire}, {},      {},      {},      {},
            {left},  {left, fire}, {left},      {up},    {}, {},     {right}, {right}, {right}, {}};
        for (const key_state &k : script) {
            tick(keyboard_input(k));
            logic(player, play_clock_ms());
        }
        play_snapshot s{};
        take_play_snapshot(player, s);
        return play_snapshot_checksum(s);
    };
    // Has to run before the rebinding below, while the default keys still work.
    const uint32_t by_defaults =
        play(SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_A, SDL_SCANCODE_S);
    EXPECT_EQ(rebind_action(settings, act_left, SDL_SCANCODE_J), "");
    EXPECT_EQ(rebind_action(settings, act_right, SDL_SCANCODE_L), "");
    EXPECT_EQ(rebind_action(settings, act_jump, SDL_SCANCODE_I), "");
    EXPECT_EQ(rebind_action(settings, act_shoot, SDL_SCANCODE_K), "");
    EXPECT_EQ(play(SDL_SCANCODE_J, SDL_SCANCODE_L, SDL_SCANCODE_I, SDL_SCANCODE_K), by_defaults);
    // Guards the equality above: if keys were ignored altogether, both plays would match for the
    // wrong reason.
    EXPECT_NE(play(SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_A, SDL_SCANCODE_S),
              by_defaults)
        << "the old keys do nothing now";
    settings = saved;
}

} // namespace
