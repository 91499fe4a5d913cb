// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The options screen: the two volumes, calm effects, the ghost, the level timer, the keyboard
// bindings (replaced or added to, or all reset), the window and whether scores are kept, changed
// by the keyboard, a game controller or a joystick; leaving it saves the settings.
#include "screens/interface.h"

#include <iterator>
#include <string>

#include "render/window.h"
#include "screens/assets.h"
#include "screens/sounds.h"
#include "screens/state.h"
#include "support/build.h"
#include "support/font.h"
#include "support/pixelbuffer.h"
#include "support/settings.h"

// The rows: five settings, one per action, the keys' reset, two settings more, and the way out.
// The later rows follow the keys, so that every earlier row keeps its place.
constexpr int row_music = 0;
constexpr int row_effects = 1;
constexpr int row_calm = 2;
constexpr int row_ghost = 3;
constexpr int row_timer = 4;
constexpr int row_first_key = 5;
constexpr int row_reset_keys = row_first_key + action_count;
constexpr int row_window = row_reset_keys + 1;
constexpr int row_keep_scores = row_window + 1;
constexpr int row_leave = row_keep_scores + 1;
constexpr int row_count = row_leave + 1;
constexpr int volume_step = 10;

constexpr int title_y = 75;
constexpr int first_row_y = 115;
constexpr int row_step_px = 16; // fifteen rows and four lines of help inside the box
constexpr int cursor_x = 75;
constexpr int name_x = 110;
constexpr int value_x = 330;
constexpr int help_y = first_row_y + row_step_px * row_count + 6;
constexpr int help_step_px = 16;

// The window row's choices, Left and Right going through them in this order; the desktop's size
// is the last.
struct window_option {
    window_kind kind;
    int w, h;
};
constexpr window_option window_options[] = {
    {window_default, 0, 0},   {window_fullscreen, 0, 0}, {window_sized, 640, 480},
    {window_sized, 960, 720}, {window_sized, 1280, 960}, {window_sized, 1440, 1080},
};
constexpr int fixed_window_options = static_cast<int>(std::size(window_options));
constexpr int window_option_count = fixed_window_options + 1;

static int options_row = 0;
// The action whose new key is awaited, or -1; the key is added to its keys, or replaces them.
static int awaited_action = -1;
static bool awaited_adds = false;
// The last rebinding's refusal, shown until the next change.
static std::string refusal;

void reset_options_screen() {
    options_row = 0;
    awaited_action = -1;
    refusal.clear();
}

// The desktop's size, as the last window choice; 0 x 0 when it cannot be read.
static window_option desktop_option() {
    window_option o{window_sized, 0, 0};
    if (!desktop_size(o.w, o.h)) {
        o = {window_sized, 0, 0};
    }
    return o;
}

static window_option window_option_at(int index) {
    return index < fixed_window_options ? window_options[index] : desktop_option();
}

// The settings' window among the choices, or -1 for a size of the file's own.
static int window_index() {
    for (int i = 0; i < window_option_count; ++i) {
        const window_option o = window_option_at(i);
        if (o.kind == settings.window &&
            (o.kind != window_sized || (o.w == settings.window_w && o.h == settings.window_h))) {
            return i;
        }
    }
    return -1;
}

static std::string window_text() {
    const int index = window_index();
    const std::string size =
        std::to_string(settings.window_w) + " x " + std::to_string(settings.window_h);
    if (settings.window == window_default) {
        return "< Default >";
    }
    if (settings.window == window_fullscreen) {
        return "< Full screen >";
    }
    return index == fixed_window_options ? "< Desktop, " + size + " >" : "< " + size + " >";
}

// The next window choice in step's direction, applied to the window and kept in the settings.
static void change_window(int step) {
    const int index = window_index();
    int next = (index < 0 ? 0 : index) + step;
    next = (next + window_option_count) % window_option_count;
    const window_option o = window_option_at(next);
    if (o.kind == window_sized && (o.w <= 0 || o.h <= 0)) {
        next = (next + step + window_option_count) % window_option_count;
    }
    const window_option chosen = window_option_at(next);
    settings.window = chosen.kind;
    settings.window_w = chosen.kind == window_sized ? chosen.w : 0;
    settings.window_h = chosen.kind == window_sized ? chosen.h : 0;
    apply_window_setting();
}

static std::string row_value(int row) {
    switch (row) {
    case row_music:
        return "< " + std::to_string(settings.music_volume) + " >";
    case row_effects:
        return "< " + std::to_string(settings.effects_volume) + " >";
    case row_calm:
        return settings.calm_effects ? "On" : "Off";
    case row_ghost:
        return settings.ghost ? "On" : "Off";
    case row_timer:
        return settings.timer ? "On" : "Off";
    case row_window:
        return window_text();
    case row_keep_scores:
        return settings.keep_scores ? "On" : "Off";
    case row_reset_keys:
    case row_leave:
        return "";
    default:
        if (awaited_action == row - row_first_key) {
            return awaited_adds ? "Press the key to add..." : "Press the new key...";
        }
        return binding_text(settings.keys[row - row_first_key]);
    }
}

static const char *row_name(int row) {
    switch (row) {
    case row_music:
        return "Music volume";
    case row_effects:
        return "Effects volume";
    case row_calm:
        return "Calm effects";
    case row_ghost:
        return "Ghost of the best run";
    case row_timer:
        return "Level timer";
    case row_reset_keys:
        return "Reset keys to defaults";
    case row_window:
        return "Window";
    case row_keep_scores:
        return "Keep best scores and runs";
    case row_leave:
        return "Back to the menu";
    default:
        return action_title(static_cast<key_action>(row - row_first_key));
    }
}

static void change_volume(int &volume, int step) {
    volume += step;
    volume = volume < 0 ? 0 : (volume > volume_max ? volume_max : volume);
    apply_volumes();
}

// The on/off setting of the current row, switched.
static void switch_row() {
    bool &flag = options_row == row_ghost         ? settings.ghost
                 : options_row == row_timer       ? settings.timer
                 : options_row == row_keep_scores ? settings.keep_scores
                                                  : settings.calm_effects;
    flag = !flag;
}

static bool is_switch_row(int row) {
    return row == row_calm || row == row_ghost || row == row_timer || row == row_keep_scores;
}

// Left (-1) or right (1) on the current row.
static void change_row(int step) {
    refusal.clear();
    if (options_row == row_music) {
        change_volume(settings.music_volume, step * volume_step);
    } else if (options_row == row_effects) {
        change_volume(settings.effects_volume, step * volume_step);
    } else if (is_switch_row(options_row)) {
        switch_row();
    } else if (options_row == row_window) {
        change_window(step);
    }
}

static void activate_row() {
    refusal.clear();
    if (is_switch_row(options_row)) {
        switch_row();
    } else if (options_row == row_window) {
        change_window(1);
    } else if (options_row == row_reset_keys) {
        reset_keys(settings);
    } else if (options_row == row_leave) {
        leave_options();
    } else if (options_row >= row_first_key && options_row < row_reset_keys) {
        awaited_action = options_row - row_first_key;
        awaited_adds = false;
    }
}

// Insert or + on an action's row: the next key is added to the action's keys.
static bool adds_a_key(SDL_Scancode key) {
    return key == SDL_SCANCODE_INSERT || key == SDL_SCANCODE_KP_PLUS || key == SDL_SCANCODE_EQUALS;
}

static void move_row(int step) {
    options_row = (options_row + step + row_count) % row_count;
}

// Any key while one is awaited becomes the action's key.
static void take_new_key(SDL_Scancode key) {
    const auto action = static_cast<key_action>(awaited_action);
    awaited_action = -1;
    refusal = awaited_adds ? add_key_to_action(settings, action, key)
                           : rebind_action(settings, action, key);
}

static void take_key(SDL_Scancode key) {
    if (awaited_action >= 0) {
        take_new_key(key);
    } else if (key == SDL_SCANCODE_UP) {
        move_row(-1);
    } else if (key == SDL_SCANCODE_DOWN) {
        move_row(1);
    } else if (key == SDL_SCANCODE_LEFT) {
        change_row(-1);
    } else if (key == SDL_SCANCODE_RIGHT) {
        change_row(1);
    } else if (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_SPACE) {
        activate_row();
    } else if (adds_a_key(key) && options_row >= row_first_key && options_row < row_reset_keys) {
        refusal.clear();
        awaited_action = options_row - row_first_key;
        awaited_adds = true;
    } else if (key_bound(settings, act_back, key)) {
        leave_options();
    }
}

// A controller or joystick cannot give a key: while one is awaited it only cancels the wait.
static void take_command(options_command command) {
    if (awaited_action >= 0) {
        awaited_action = -1;
        return;
    }
    switch (command) {
    case options_command::up:
        move_row(-1);
        break;
    case options_command::down:
        move_row(1);
        break;
    case options_command::left:
        change_row(-1);
        break;
    case options_command::right:
        change_row(1);
        break;
    case options_command::activate:
        activate_row();
        break;
    case options_command::leave:
        leave_options();
        break;
    case options_command::none:
        break;
    }
}

bool options_take_event(const SDL_Event &event) {
    if (cur_scr != scr_options) {
        return false;
    }
    if (event.type == SDL_KEYDOWN) {
        if (event.key.repeat == 0) {
            take_key(event.key.keysym.scancode);
        }
        return true;
    }
    // The standard build's controller buttons are all the screen's, as before; of the other
    // device events only those that ask for something.
    const options_command command = device_options_command(event);
    if (command != options_command::none) {
        take_command(command);
        return true;
    }
    return event.type == SDL_CONTROLLERBUTTONDOWN;
}

void render_options() {
    if (bg) {
        SDL_Rect at{0, 0, bg->w, bg->h};
        SDL_BlitSurface(bg, nullptr, front, &at);
    }
    SDL_Rect box{50, 50, 540, 380};
    fill_rect(front, &box, 0);
    const Uint32 white = SDL_MapRGB(front->format, 255, 255, 255);
    const Uint32 yellow = SDL_MapRGB(front->format, 255, 255, 0);
    const Uint32 grey = SDL_MapRGB(front->format, 170, 170, 170);
    SDL_PrintText(front, font, cursor_x, title_y, white, "Options");
    for (int row = 0; row < row_count; ++row) {
        const int y = first_row_y + row_step_px * row;
        const Uint32 colour = row == options_row ? yellow : white;
        SDL_PrintText(front, font, name_x, y, colour, row_name(row));
        const std::string value = row_value(row);
        if (!value.empty()) {
            SDL_PrintText(front, font, value_x, y, colour, value.c_str());
        }
    }
    SDL_PrintText(front, font, cursor_x, first_row_y + row_step_px * options_row, yellow, ">");
    if (!refusal.empty()) {
        SDL_PrintText(front, font, name_x, help_y, SDL_MapRGB(front->format, 255, 80, 80),
                      refusal.c_str());
        return;
    }
    SDL_PrintText(front, font, name_x, help_y, grey,
                  "Up / Down: choose   Left / Right: change   Return: switch or rebind");
    const std::string leave = "Back to the menu: " + binding_text(settings.keys[act_back]);
    SDL_PrintText(front, font, name_x, help_y + help_step_px, grey,
                  joystick_build ? leave.c_str()
                                 : (leave + "   Controller: D-pad, A, B to leave").c_str());
    SDL_PrintText(front, font, name_x, help_y + 2 * help_step_px, grey,
                  "On a key row: Return replaces its keys, Insert or + adds one");
    SDL_PrintText(front, font, name_x, help_y + 3 * help_step_px, grey, device_hints.options);
}
