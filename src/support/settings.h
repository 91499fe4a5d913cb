// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The player's settings: volumes, keyboard bindings, calm effects, the ghost, the level timer and
// the window mode, read from and saved to $XDG_CONFIG_HOME/zarnok/settings.ini.
#pragma once

#include <SDL.h>

#include <array>
#include <string>
#include <vector>

// The keyboard actions a player can bind.
enum key_action { act_left, act_right, act_jump, act_shoot, act_pause, act_back, action_count };

constexpr int keys_per_action = 3;
constexpr int volume_max = 100;

// Up to three keys per action, the unused places SDL_SCANCODE_UNKNOWN, the used ones first.
using key_binding = std::array<SDL_Scancode, keys_per_action>;

enum window_kind { window_default, window_fullscreen, window_sized };

struct game_settings {
    int music_volume;   // 0..volume_max
    int effects_volume; // 0..volume_max
    bool calm_effects;  // texts and item effects change the screen at most three times a second
    bool ghost;         // the best run's hero drawn beside the player's
    bool timer;         // the level's time so far in the map view
    bool keep_scores;   // off: neither the best scores nor the best runs are ever written
    std::array<key_binding, action_count> keys;
    window_kind window; // window_default: the program's own choice
    int window_w;       // window_sized only
    int window_h;
};

// The settings in use: the tick reads the bindings, the options screen changes them.
extern game_settings settings;

game_settings default_settings();

// The settings a file's text gives: each line that cannot be used adds one warning to warnings
// ("FILE:LINE: reason") and leaves its setting at the default.
game_settings parse_settings(const std::string &text, const std::string &file,
                             std::vector<std::string> &warnings);
// The file's text for s, every setting written out.
std::string format_settings(const game_settings &s);

// $XDG_CONFIG_HOME/zarnok/settings.ini, or ~/.config/... when it is unset or not absolute; ""
// without either.
std::string settings_path();
// Reads path; a missing file means defaults, and each warning goes to standard error.
game_settings load_settings_file(const std::string &path);
// Saves atomically; false when it cannot be written, after one warning (until a save succeeds).
bool save_settings_file(const std::string &path, const game_settings &s);

// Names as the file and the screens write them.
const char *action_setting_name(key_action action); // "key_jump"
const char *action_title(key_action action);        // "Jump"
// A key as players and the file read it: SDL's name, or "scancode N" for a key SDL names not
// at all or by another key's name.
std::string key_name(SDL_Scancode key);
// key_name as the settings file writes it: in double quotes (a quote or backslash inside
// escaped by a backslash) when it holds a comma or a quote, so that a key list splits back.
std::string key_file_name(SDL_Scancode key);
// The action's keys as players read them: "A / Up / Space".
std::string binding_text(const key_binding &keys);

// Whether key is one of action's keys in s.
bool key_bound(const game_settings &s, key_action action, SDL_Scancode key);
// Whether any of action's keys is down in a keyboard state array (SDL_GetKeyboardState).
bool action_held(const game_settings &s, key_action action, const Uint8 *keys);

// Binds action to key alone. A key another action has is taken from it, unless it is that
// action's only key: then nothing changes and the reason is returned ("" on success).
std::string rebind_action(game_settings &s, key_action action, SDL_Scancode key);
// Adds key to action's keys, up to three. A key another action has is taken from it, unless it
// is that action's only key; a fourth key is refused. Returns the reason, "" when added (or when
// the key was the action's already).
std::string add_key_to_action(game_settings &s, key_action action, SDL_Scancode key);
// Every action's keys back to the defaults; the other settings stay.
void reset_keys(game_settings &s);
