// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The player's settings: defaults, the settings file read line by line with a warning for each
// line it cannot use, its atomic save, and the key bindings the screens and the tick read.
#include "support/settings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "support/atomic_file.h"
#include "support/printable.h"
#include "support/text.h"

// Turns the text of a settings file into a game_settings and back, and keeps the key bindings
// consistent while they are read or changed. Loading starts from the defaults; parse_settings
// sends each line through read_line, which picks a reader by the setting's name, and a line that
// cannot be used costs a warning and not the load. Key lines are noted as explicit, and only after
// the last line do the untouched actions give up default keys claimed by others. The rebinding
// functions work on the same packed key arrays, and saving writes text that the reader takes back
// by name. This table gives each action its file name, title and default keys, in key_action's
// order.
struct action_row {
    const char *setting; // the file's name
    const char *title;   // the options screen's name
    key_binding keys;    // the default
};

// Today's keys first; the second keys are ones players expect and nothing reads in play.
static constexpr std::array<action_row, action_count> action_rows = {{
    {"key_left", "Walk left", {SDL_SCANCODE_LEFT}},
    {"key_right", "Walk right", {SDL_SCANCODE_RIGHT}},
    {"key_jump", "Jump", {SDL_SCANCODE_A, SDL_SCANCODE_UP, SDL_SCANCODE_SPACE}},
    {"key_shoot", "Shoot", {SDL_SCANCODE_S, SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL}},
    {"key_pause", "Pause", {SDL_SCANCODE_P, SDL_SCANCODE_PAUSE}},
    {"key_back", "Back", {SDL_SCANCODE_ESCAPE}},
}};

// Five digits, so it fits within setting_digits_max. read_window's warning spells the number out
// and has to change with it.
constexpr int window_side_max = 16384;
// Digits a volume or a window side may be written with.
constexpr size_t setting_digits_max = 6;
constexpr size_t settings_file_max = 64 * 1024;
// The settings besides the key bindings, by their place in read_line's switch.
constexpr int plain_setting_count = 7;
// The position is the case number in read_line, so a new name needs its case there and a higher
// plain_setting_count. The actions follow on from that count: with seven names, key_left has index
// 7 and key_back 12.
static const char *const plain_setting_names[plain_setting_count] = {
    "music_volume", "effects_volume", "calm_effects", "window", "ghost", "timer", "keep_scores"};

// The defaults stand here until something is loaded. action_rows is constexpr, so it is in place
// before this initialiser reads it.
game_settings settings = default_settings();

game_settings default_settings() {
    // The braces zero what is not set below: ghost and timer start off, and the window sides are 0
    // until a size is read.
    game_settings s{};
    s.music_volume = volume_max;
    s.effects_volume = volume_max;
    s.calm_effects = false;
    // A kept best is what players expect.
    s.keep_scores = true;
    for (int a = 0; a < action_count; ++a) {
        s.keys[a] = action_rows[a].keys;
    }
    s.window = window_default;
    return s;
}

// Keys SDL gives no name, or a name that reads back as another key (two keys are "Return"), go
// by their number.
constexpr const char *scancode_prefix = "scancode ";
// Longer than any key's name, so a long line is not searched for one.
constexpr size_t key_name_max = 64;

// Asks SDL for the name and then for the key of that name; the two must agree. SDL gives an empty
// string, not null, for a key without a name.
static bool has_own_name(SDL_Scancode key) {
    const char *name = SDL_GetScancodeName(key);
    return name[0] != '\0' && SDL_GetScancodeFromName(name) == key;
}

std::string key_name(SDL_Scancode key) {
    if (has_own_name(key)) {
        return SDL_GetScancodeName(key);
    }
    // SDL_SCANCODE_RETURN2 is such a key: its name "Return" reads back as SDL_SCANCODE_RETURN, so
    // it becomes "scancode 158", which key_from_name turns back into the same key.
    return scancode_prefix + std::to_string(static_cast<int>(key));
}

std::string key_file_name(SDL_Scancode key) {
    const std::string name = key_name(key);
    // Quotes are added only where a bare name could be split or misread in a list. The comma key
    // becomes "," inside double quotes; the backslash key holds neither character and is written
    // bare, with no escape.
    if (name.find_first_of(",\"") == std::string::npos) {
        return name;
    }
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

// A key by the name key_name gives it, in any case as SDL reads names; SDL_SCANCODE_UNKNOWN for
// no key.
static SDL_Scancode key_from_name(const std::string &name) {
    // The number form is tried first, with the prefix in lower case as key_name writes it. Zero is
    // refused because it is SDL_SCANCODE_UNKNOWN, and the upper bound keeps the number usable as
    // an index into SDL's keyboard state array.
    if (name.compare(0, strlen(scancode_prefix), scancode_prefix) == 0) {
        int number = 0;
        if (whole_number(name.substr(strlen(scancode_prefix)), 3, number) && number > 0 &&
            number < SDL_NUM_SCANCODES) {
            return static_cast<SDL_Scancode>(number);
        }
        return SDL_SCANCODE_UNKNOWN;
    }
    return SDL_GetScancodeFromName(name.c_str());
}

const char *action_setting_name(key_action action) {
    return action_rows[action].setting;
}

const char *action_title(key_action action) {
    return action_rows[action].title;
}

// Screen text, with names unquoted. The file's list is built in format_settings instead, with
// commas and key_file_name.
std::string binding_text(const key_binding &keys) {
    std::string text;
    for (SDL_Scancode key : keys) {
        if (key == SDL_SCANCODE_UNKNOWN) {
            continue;
        }
        if (!text.empty()) {
            text += " / ";
        }
        text += key_name(key);
    }
    return text.empty() ? "(none)" : text;
}

bool key_bound(const game_settings &s, key_action action, SDL_Scancode key) {
    // Unused places hold this same value, so without the check an unknown key would count as bound
    // to any action with a free place.
    if (key == SDL_SCANCODE_UNKNOWN) {
        return false;
    }
    for (SDL_Scancode k : s.keys[action]) {
        if (k == key) {
            return true;
        }
    }
    return false;
}

bool action_held(const game_settings &s, key_action action, const Uint8 *keys) {
    if (!keys) {
        return false;
    }
    for (SDL_Scancode k : s.keys[action]) {
        // Unused places are skipped before the array is read, so entry 0 of the keyboard state
        // never counts as a held key.
        if (k != SDL_SCANCODE_UNKNOWN && keys[k]) {
            return true;
        }
    }
    return false;
}

static int key_count(const key_binding &keys) {
    int n = 0;
    for (SDL_Scancode k : keys) {
        n += k != SDL_SCANCODE_UNKNOWN ? 1 : 0;
    }
    return n;
}

// Rebuilds the array so that the used keys stay first and in order: A, Up, Space without Up
// becomes A, Space, unused. add_key_to_action relies on this packing to find the free place.
static void drop_key(key_binding &keys, SDL_Scancode key) {
    key_binding kept{};
    int n = 0;
    for (SDL_Scancode k : keys) {
        if (k != key && k != SDL_SCANCODE_UNKNOWN) {
            kept[n++] = k;
        }
    }
    keys = kept;
}

// Takes key away from every action, so that action may have it; refused, with the reason, when
// it is another action's only key, which would leave that action with none.
static std::string take_key_for(game_settings &s, key_action action, SDL_Scancode key) {
    // All actions are checked before any key is dropped, so a refusal leaves s unchanged.
    for (int a = 0; a < action_count; ++a) {
        const auto other = static_cast<key_action>(a);
        if (other != action && key_bound(s, other, key) && key_count(s.keys[a]) == 1) {
            return key_name(key) + " is the only key of " + action_title(other);
        }
    }
    // The asking action loses the key here too, so the caller must store it again after a
    // successful return.
    for (int a = 0; a < action_count; ++a) {
        drop_key(s.keys[a], key);
    }
    return "";
}

// With the default keys, binding jump to S leaves shoot with its two Ctrl keys and jump with S
// alone. Binding jump to Left is refused, since walking left has no other key.
std::string rebind_action(game_settings &s, key_action action, SDL_Scancode key) {
    const std::string refusal = take_key_for(s, action, key);
    if (refusal.empty()) {
        s.keys[action] = key_binding{key};
    }
    return refusal;
}

std::string add_key_to_action(game_settings &s, key_action action, SDL_Scancode key) {
    // Comes first: an action that already has the key, even with all its places full, reports
    // success and keeps its keys in order.
    if (key_bound(s, action, key)) {
        return "";
    }
    // Checked before take_key_for, so a full action does not strip the key from another one and
    // then fail to take it.
    if (key_count(s.keys[action]) >= keys_per_action) {
        return std::string(action_title(action)) + " has " + std::to_string(keys_per_action) +
               " keys already";
    }
    const std::string refusal = take_key_for(s, action, key);
    if (refusal.empty()) {
        // Counted after take_key_for. The used keys are packed at the front, so their count is the
        // index of the first free place, and the check above keeps it below keys_per_action.
        s.keys[action][static_cast<size_t>(key_count(s.keys[action]))] = key;
    }
    return refusal;
}

void reset_keys(game_settings &s) {
    s.keys = default_settings().keys;
}

// Reading the file.

namespace {

// Refers to the caller's file name and warning list and does not own them, so it must not outlive
// parse_settings. That function moves line on before each read_line, and warnings and duplicate
// checks take the number from here.
struct line_reader {
    const std::string &file;
    std::vector<std::string> &warnings;
    int line;

    void warn(const std::string &reason) const {
        warnings.push_back(file + ":" + std::to_string(line) + ": " + reason);
    }
};

// What the file bound explicitly, before the defaults of the other actions are settled.
struct explicit_keys {
    // An entry of line has meaning only where set is true. A refused key line leaves both as they
    // were, so its action is later treated as one the file did not mention.
    std::array<bool, action_count> set{};
    std::array<int, action_count> line{};
};

} // namespace

// Six digits at the most, however many of them are leading zeros.
static bool number_up_to(const std::string &text, int max, int &value) {
    // Parsed into a local, so value changes only when the number is in range.
    int v = 0;
    if (!whole_number(text, setting_digits_max, v) || v > max) {
        return false;
    }
    value = v;
    return true;
}

// On entry volume still holds the default, because read_line lets a setting through once per file.
// That is why the warning can quote it as the value in use.
static void read_volume(const line_reader &in, const std::string &name, const std::string &value,
                        int &volume) {
    int v = 0;
    if (!number_up_to(value, volume_max, v)) {
        in.warn(name + " \"" + printable(value) +
                "\" is not a whole number from 0 to 100; the default " + std::to_string(volume) +
                " is used");
        return;
    }
    volume = v;
}

// Exactly "on" or "off" in lower case. As with the volumes, flag still holds the default when the
// warning names it.
static void read_switch(const line_reader &in, const std::string &name, const std::string &value,
                        bool &flag) {
    if (value == "on" || value == "off") {
        flag = value == "on";
        return;
    }
    in.warn(name + " \"" + printable(value) + "\" is neither on nor off; the default " +
            (flag ? "on" : "off") + " is used");
}

static void read_window(const line_reader &in, const std::string &value, game_settings &s) {
    if (value == "default" || value == "fullscreen") {
        s.window = value == "default" ? window_default : window_fullscreen;
        return;
    }
    // Split at the first lower-case x: "1280x720" gives 1280 and 720. "0x600" parses but fails the
    // lower bound of 1. The sides go into locals, so a bad second half does not leave a new width
    // behind in s.
    const size_t x = value.find('x');
    int w = 0;
    int h = 0;
    if (x != std::string::npos && number_up_to(value.substr(0, x), window_side_max, w) &&
        number_up_to(value.substr(x + 1), window_side_max, h) && w >= 1 && h >= 1) {
        s.window = window_sized;
        s.window_w = w;
        s.window_h = h;
        return;
    }
    in.warn("window \"" + printable(value) +
            "\" is not default, fullscreen or WIDTHxHEIGHT (1 to 16384 each); the default is "
            "used");
}

// The next key name of a list from at: a quoted name, or the shortest run up to a comma that
// names a key (so an unquoted "," or "Keypad ," of an older file still reads), else up to the
// first comma. at is left after the name and the spaces behind it.
static bool next_key_name(const std::string &value, size_t &at, std::string &name,
                          std::string &problem) {
    // find_first_not_of gives npos when only blanks are left; min turns that into the end of the
    // text, which read_key_list tests for.
    at = std::min(value.find_first_not_of(" \t", at), value.size());
    if (at < value.size() && value[at] == '"') {
        name.clear();
        size_t i = at + 1;
        for (; i < value.size() && value[i] != '"'; ++i) {
            // A backslash takes the next character as it is, undoing key_file_name's escapes, so
            // an escaped quote does not end the name.
            if (value[i] == '\\' && i + 1 < value.size()) {
                ++i;
            }
            name += value[i];
        }
        if (i == value.size()) {
            problem = "a key name's quotes are not closed";
            return false;
        }
        // Leaves at on the comma or at the end of the text, the two places read_key_list can go on
        // from.
        at = std::min(value.find_first_not_of(" \t", i + 1), value.size());
        if (at < value.size() && value[at] != ',') {
            problem = "no comma after the key name \"" + name + "\"";
            return false;
        }
        return true;
    }
    const size_t first_comma = value.find(',', at);
    // Each round extends the run to the next comma. For "Keypad ,", the run "Keypad" names no key,
    // so the whole text is tried and does. For "A, Up", the first run "A" already names one, and
    // at stops on the comma.
    for (size_t comma = first_comma;; comma = value.find(',', comma + 1)) {
        const size_t end = comma == std::string::npos ? value.size() : comma;
        if (end - at > key_name_max) {
            break;
        }
        const std::string run = trim(value.substr(at, end - at));
        if (key_from_name(run) != SDL_SCANCODE_UNKNOWN) {
            name = run;
            at = end;
            return true;
        }
        if (comma == std::string::npos) {
            break;
        }
    }
    // No run names a key: the first one is the name complained of.
    name = trim(
        value.substr(at, first_comma == std::string::npos ? std::string::npos : first_comma - at));
    at = value.size();
    return true;
}

// "A, Up, Space" into keys; false with a warning for a name SDL does not know, a key named
// twice or more keys than an action holds.
static bool read_key_list(const line_reader &in, const std::string &name, const std::string &value,
                          key_binding &keys) {
    // Collected apart from keys, so a list refused halfway leaves the caller's binding alone.
    key_binding read{};
    int n = 0;
    size_t at = 0;
    for (;;) {
        std::string key_name_read;
        std::string problem;
        if (!next_key_name(value, at, key_name_read, problem)) {
            in.warn(name + ": " + printable(problem) + "; the default is used");
            return false;
        }
        const SDL_Scancode key = key_from_name(key_name_read);
        if (key == SDL_SCANCODE_UNKNOWN) {
            in.warn(name + ": no key is called \"" + printable(key_name_read) +
                    "\"; the default is used");
            return false;
        }
        // Must stand before the store below, which would otherwise write past the array on a
        // fourth key.
        if (n == keys_per_action) {
            in.warn(name + " has more than " + std::to_string(keys_per_action) +
                    " keys; the default is used");
            return false;
        }
        // Compares keys and not spellings, so "A, a" is caught as well, SDL names being read in
        // any case.
        for (int i = 0; i < n; ++i) {
            if (read[i] == key) {
                in.warn(name + " names " + key_name(key) + " twice; the default is used");
                return false;
            }
        }
        read[n++] = key;
        if (at >= value.size()) {
            break;
        }
        // After "A," this moves to the end of the text, and the next round finds an empty name,
        // which is no key. A trailing comma therefore refuses the whole list.
        ++at; // the comma
    }
    keys = read;
    return true;
}

static void read_binding(const line_reader &in, key_action action, const std::string &value,
                         game_settings &s, explicit_keys &ex) {
    key_binding keys{};
    const std::string name = action_setting_name(action);
    if (!read_key_list(in, name, value, keys)) {
        return;
    }
    // A key bound by an earlier line stays with it.
    for (SDL_Scancode key : keys) {
        // Only actions bound by an earlier line count here; clashes with defaults wait for
        // settle_default_keys. With key_jump = S and then key_shoot = S, the second line is
        // refused and shoot stays on its defaults, from which settle_default_keys then takes S.
        for (int a = 0; a < action_count; ++a) {
            if (a == action || !ex.set[a] || !key_bound(s, static_cast<key_action>(a), key)) {
                continue;
            }
            in.warn(name + ": " + key_name(key) + " is already bound to " +
                    action_setting_name(static_cast<key_action>(a)) + " on line " +
                    std::to_string(ex.line[a]) + "; the default is used");
            return;
        }
    }
    // Reached only when none of the keys clashed: a single clash refuses the whole line, not just
    // that key.
    s.keys[action] = keys;
    ex.set[action] = true;
    ex.line[action] = in.line;
}

// The defaults of the actions the file left alone lose the keys it gave to others.
static void settle_default_keys(const std::string &file, std::vector<std::string> &warnings,
                                game_settings &s, const explicit_keys &ex) {
    // Here a is an action left on its defaults and b one the file bound. If key_jump = Left is the
    // only key line, walking left loses its only key and the warning below is given. Unused places
    // in b are harmless, as key_bound is false for them.
    for (int a = 0; a < action_count; ++a) {
        if (ex.set[a]) {
            continue;
        }
        for (int b = 0; b < action_count; ++b) {
            if (!ex.set[b]) {
                continue;
            }
            for (SDL_Scancode key : s.keys[b]) {
                if (key_bound(s, static_cast<key_action>(a), key)) {
                    drop_key(s.keys[a], key);
                }
            }
        }
        if (key_count(s.keys[a]) == 0) {
            // No line number, as this follows from the file as a whole and not from one line.
            warnings.push_back(file + ": " + action_setting_name(static_cast<key_action>(a)) +
                               " is left without a key: its default keys are bound to other "
                               "actions");
        }
    }
}

static void read_line(const line_reader &in, const std::string &raw, game_settings &s,
                      explicit_keys &ex, std::vector<int> &seen_at) {
    const std::string text = trim(raw);
    // Blank lines, comments and section headings in brackets are passed over without a warning.
    if (text.empty() || text[0] == '#' || text[0] == ';' || text[0] == '[') {
        return;
    }
    for (char c : text) {
        // The cast matters where char is signed: bytes of UTF-8 text would be negative there and
        // count as control characters.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
            in.warn("control characters in the line; it is ignored");
            return;
        }
    }
    // The first equals sign divides the line, so the key named "=" can be a value: "key_back = ="
    // gives the value "=".
    const size_t eq = text.find('=');
    if (eq == std::string::npos) {
        in.warn("no \"name = value\" in the line; it is ignored");
        return;
    }
    const std::string name = trim(text.substr(0, eq));
    const std::string value = trim(text.substr(eq + 1));
    int index = -1;
    // Names must match exactly, case included. The names in the two tables are distinct, so at
    // most one comparison in these loops sets index.
    for (int i = 0; i < plain_setting_count; ++i) {
        index = name == plain_setting_names[i] ? i : index;
    }
    for (int a = 0; a < action_count; ++a) {
        index = name == action_rows[a].setting ? plain_setting_count + a : index;
    }
    if (index < 0) {
        in.warn("unknown setting \"" + printable(name) + "\" ignored");
        return;
    }
    // The first line for a setting wins, and 0 stands for not yet seen, so line numbers must start
    // above 0.
    if (seen_at[index] != 0) {
        in.warn(name + " is already set on line " + std::to_string(seen_at[index]) +
                "; this line is ignored");
        return;
    }
    // Noted before the value is read, so a line with a bad value also uses up its setting: after
    // "music_volume = loud", a later music_volume line is ignored and the default stays.
    seen_at[index] = in.line;
    switch (index) {
    case 0:
        read_volume(in, name, value, s.music_volume);
        break;
    case 1:
        read_volume(in, name, value, s.effects_volume);
        break;
    case 2:
        read_switch(in, name, value, s.calm_effects);
        break;
    case 3:
        read_window(in, value, s);
        break;
    case 4:
        read_switch(in, name, value, s.ghost);
        break;
    case 5:
        read_switch(in, name, value, s.timer);
        break;
    case 6:
        read_switch(in, name, value, s.keep_scores);
        break;
    default:
        // Past the plain settings the index is an action: key_jump is 7 + 2 = 9, and 9 - 7 gives
        // act_jump.
        read_binding(in, static_cast<key_action>(index - plain_setting_count), value, s, ex);
        break;
    }
}

game_settings parse_settings(const std::string &text, const std::string &file,
                             std::vector<std::string> &warnings) {
    game_settings s = default_settings();
    // A zero byte anywhere refuses the whole text, with one warning in place of one for each
    // garbled line. Its line is one more than the newlines before it.
    const size_t nul = text.find('\0');
    if (nul != std::string::npos) {
        const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + nul, '\n'));
        warnings.push_back(file + ":" + std::to_string(line) +
                           ": binary data, not a settings file; the defaults are used");
        return s;
    }
    explicit_keys ex;
    std::vector<int> seen_at(plain_setting_count + action_count, 0);
    line_reader in{file, warnings, 0};
    for (const text_line &line : split_lines(text)) {
        in.line = line.number;
        read_line(in, line.text, s, ex, seen_at);
    }
    // Has to follow the loop: until the last line is read, any action may still get keys of its
    // own, and then its defaults no longer matter.
    settle_default_keys(file, warnings, s, ex);
    return s;
}

// The order here differs from plain_setting_names, which does no harm because reading goes by
// name. The heading lines both begin with #, so read_line skips them.
std::string format_settings(const game_settings &s) {
    std::string text = "# Zarnok's settings, written by the game's options screen. Volumes 0 to "
                       "100; calm_effects, ghost, timer and keep_scores on or off;\n# window "
                       "default, fullscreen or "
                       "WIDTHxHEIGHT; up to three keys an action, by SDL's key names.\n";
    text += "music_volume = " + std::to_string(s.music_volume) + "\n";
    text += "effects_volume = " + std::to_string(s.effects_volume) + "\n";
    text += std::string("calm_effects = ") + (s.calm_effects ? "on" : "off") + "\n";
    text += std::string("ghost = ") + (s.ghost ? "on" : "off") + "\n";
    text += std::string("timer = ") + (s.timer ? "on" : "off") + "\n";
    text += std::string("keep_scores = ") + (s.keep_scores ? "on" : "off") + "\n";
    // The sides are written for a sized window only; sides remembered in any other mode are not
    // saved.
    if (s.window == window_sized) {
        text += "window = " + std::to_string(s.window_w) + "x" + std::to_string(s.window_h) + "\n";
    } else {
        text += std::string("window = ") +
                (s.window == window_fullscreen ? "fullscreen" : "default") + "\n";
    }
    for (int a = 0; a < action_count; ++a) {
        std::string keys;
        for (SDL_Scancode k : s.keys[a]) {
            if (k != SDL_SCANCODE_UNKNOWN) {
                keys += (keys.empty() ? "" : ", ") + key_file_name(k);
            }
        }
        text += std::string(action_rows[a].setting) + " = " + keys + "\n";
    }
    return text;
}

std::string settings_path() {
    const std::string base = xdg_directory("XDG_CONFIG_HOME", ".config");
    // An empty result is passed on as "no place for the file": load_settings_file then gives the
    // defaults without a warning, and save_settings_file reports a failure.
    return base.empty() ? "" : base + "/zarnok/settings.ini";
}

game_settings load_settings_file(const std::string &path) {
    if (path.empty()) {
        return default_settings();
    }
    std::string text;
    std::string reason;
    bool missing = false;
    if (!read_text_file(path, settings_file_max, text, reason, missing)) {
        // A missing file is the normal first start and stays silent; other failures are told.
        if (!missing) {
            fprintf(stderr, "Warning: cannot read %s: %s; the default settings are used\n",
                    printable(path).c_str(), reason.c_str());
        }
        return default_settings();
    }
    std::vector<std::string> warnings;
    // The path is escaped here, once, because it goes in front of the warnings, which are printed
    // below as they are. The readers escape the pieces of file text they quote.
    game_settings s = parse_settings(text, printable(path), warnings);
    for (const std::string &w : warnings) {
        fprintf(stderr, "Warning: %s\n", w.c_str());
    }
    return s;
}

bool save_settings_file(const std::string &path, const game_settings &s) {
    // Shared by all calls, whatever the path, so repeated failures do not fill standard error.
    static bool warned = false;
    // Stands when path is empty, since replace_file is then not called; otherwise replace_file is
    // handed it to fill in.
    std::string reason = "no XDG_CONFIG_HOME or HOME to keep them in";
    if (!path.empty() && replace_file(path, format_settings(s), reason)) {
        warned = false; // the next failure is news again
        return true;
    }
    if (!warned) {
        fprintf(stderr, "Warning: the settings are not saved (%s); the game plays on\n",
                printable(reason).c_str());
        warned = true;
    }
    return false;
}
