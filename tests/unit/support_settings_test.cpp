// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The settings file: a table of bad files with the warning each gives and what it keeps, the
// round trip, the save under a size limit and into an unwritable directory, rebinding, and the
// key names the file writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/atomic_file.h"
#include "support/settings.h"
#include "temp_dir.h"

namespace {

// GoogleTest builds a new fixture for each test, so every test starts from its own temp_dir. The
// order of the two members matters: dir is initialised from made.path(), so made has to be
// declared first.
struct SettingsTest : ::testing::Test {
    ztest::temp_dir made;
    const std::string dir = made.path();
    // Returns the whole file byte for byte. A file that cannot be opened gives an empty string,
    // the same as an empty file, so a caller that must tell them apart needs another check.
    static std::string read(const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The temporary stream is closed at the end of the statement, so the text is in the file when
    // this returns. It replaces what was there and creates no directories.
    static void write(const std::string &path, const std::string &text) {
        std::ofstream(path, std::ios::binary) << text;
    }
};

// Builds the binding a test expects. Slots past the list stay zero, which is SDL_SCANCODE_UNKNOWN,
// so keys({}) is an action without a key. Bindings are compared slot by slot, so the order of the
// list counts, and the list must fit the binding; the tests pass three keys at most.
key_binding keys(std::initializer_list<SDL_Scancode> list) {
    key_binding b{};
    int i = 0;
    for (SDL_Scancode k : list) {
        b[i++] = k;
    }
    return b;
}

TEST_F(SettingsTest, EachBadLineIsNamedAndKeepsItsDefault) {
    const game_settings d = default_settings();
    const struct {
        const char *text;
        const char *warning; // part of the one warning expected ("" for none)
        int line;            // the line it names
    } cases[] = {
        {"music_volume = 150\n", "music_volume \"150\" is not a whole number from 0 to 100", 1},
        {"\neffects_volume = -3\n", "effects_volume \"-3\" is not a whole number", 2},
        {"music_volume = loud\n", "not a whole number from 0 to 100; the default 100", 1},
        {"speed = 9\n", "unknown setting \"speed\" ignored", 1},
        {"calm_effects = maybe\n", "calm_effects \"maybe\" is neither on nor off", 1},
        {"ghost = yes\n", "ghost \"yes\" is neither on nor off; the default off", 1},
        {"keep_scores = never\n", "keep_scores \"never\" is neither on nor off; the default on", 1},
        {"timer = on\ntimer = off\n", "timer is already set on line 1", 2},
        {"window = 0x480\n", "window \"0x480\" is not default, fullscreen or WIDTHxHEIGHT", 1},
        {"key_jump = Hyperspace\n", "key_jump: no key is called \"Hyperspace\"", 1},
        {"key_jump = A, A\n", "key_jump names A twice", 1},
        {"key_jump = A, B, C, D\n", "key_jump has more than 3 keys", 1},
        {"key_jump = Q\nkey_shoot = Q\n", "key_shoot: Q is already bound to key_jump on line 1", 2},
        {"just words\n", "no \"name = value\" in the line", 1},
        {"music_volume = 10\nmusic_volume = 20\n", "music_volume is already set on line 1", 2},
        {"key_jump = A\x01\n", "control characters in the line", 1},
        {"[zarnok]\n# a comment\n; another\n\n", "", 0},
    };
    for (const auto &c : cases) {
        std::vector<std::string> warnings;
        const game_settings s = parse_settings(c.text, "/f/settings.ini", warnings);
        // The row with an empty warning holds a section header, both comment styles and a blank
        // line, all of which must pass in silence.
        if (c.warning[0] == '\0') {
            EXPECT_TRUE(warnings.empty()) << c.text;
            continue;
        }
        // An assertion rather than an expectation, because warnings[0] is read next and must
        // exist. A failure here ends the test, so later rows do not run.
        ASSERT_EQ(warnings.size(), 1u) << c.text;
        const std::string where = "/f/settings.ini:" + std::to_string(c.line) + ": ";
        // rfind with position 0 can match only at the start of the string, so this checks a
        // prefix: the warning has to begin with the place.
        EXPECT_EQ(warnings[0].rfind(where, 0), 0u) << warnings[0];
        EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
        // The refused setting is still at its default; the first of a pair keeps its value.
        EXPECT_EQ(s.effects_volume, d.effects_volume) << c.text;
        EXPECT_EQ(s.calm_effects, d.calm_effects) << c.text;
        EXPECT_EQ(s.window, d.window) << c.text;
        // In the Q row key_shoot is refused because key_jump took Q one line earlier. The action
        // then goes back to its default keys and is not left empty.
        EXPECT_EQ(s.keys[act_shoot], d.keys[act_shoot]) << c.text;
    }
}

// A refused volume falls back to its default of 100 and the other lines of the file still count.
// In the third row 101 gives one warning and a music volume of 100, while the 40 on the next line
// is taken.
TEST_F(SettingsTest, VolumesUpTo100AreKeptAndOnePastIsWarned) {
    // 100 is what the options screen writes by default: it must never warn at start-up.
    const struct {
        const char *text;
        bool warned;
        int music;
        int effects;
    } cases[] = {
        {"music_volume = 100\neffects_volume = 0\n", false, 100, 0},
        {"music_volume = 0\neffects_volume = 100\n", false, 0, 100},
        {"music_volume = 101\neffects_volume = 40\n", true, 100, 40},
        {"music_volume = 40\neffects_volume = 101\n", true, 40, 100},
    };
    for (const auto &c : cases) {
        std::vector<std::string> warnings;
        const game_settings s = parse_settings(c.text, "/f/settings.ini", warnings);
        EXPECT_EQ(warnings.size(), c.warned ? 1u : 0u) << c.text;
        EXPECT_EQ(s.music_volume, c.music) << c.text;
        EXPECT_EQ(s.effects_volume, c.effects) << c.text;
    }
}

TEST_F(SettingsTest, ABinaryFileGivesOneWarningAndTheDefaults) {
    std::vector<std::string> warnings;
    // The length is given because a string built from a plain literal would stop at the first NUL.
    // 25 bytes are the 17 of the first line and the 8 up to \x02, so the text ends before
    // "\nmore\n". The literal is split after \x7f because the E that follows would be read as
    // another hex digit.
    const std::string text("music_volume = 5\n\x7f"
                           "ELF\0\0\x01\x02\nmore\n",
                           25);
    const game_settings s = parse_settings(text, "/f/settings.ini", warnings);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "/f/settings.ini:2: binary data, not a settings file; the defaults "
                           "are used");
    EXPECT_EQ(s.music_volume, 100);
}

// A key belongs to one action at a time, and a line in the file wins over a default. S is a
// default key of act_shoot; once key_pause claims it, the two Ctrl keys that remain move up to the
// first slots. No warning is due, since act_shoot still has keys.
TEST_F(SettingsTest, AKeyTakenByTheFileLeavesTheDefaultsThatHadIt) {
    std::vector<std::string> warnings;
    const game_settings s = parse_settings("key_pause = S\n", "f", warnings);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(s.keys[act_pause], keys({SDL_SCANCODE_S}));
    EXPECT_EQ(s.keys[act_shoot], keys({SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL}));
    // Taking every default key of an action leaves it without one, and says so.
    const game_settings t = parse_settings("key_jump = Escape\n", "f", warnings);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("key_back is left without a key"), std::string::npos);
    EXPECT_EQ(t.keys[act_back], keys({}));
}

// Writes settings that differ from the defaults and loads them again. A value lost on the way
// would come back as its default and show up as a difference, which is why keep_scores is turned
// off here while the other switches are turned on.
TEST_F(SettingsTest, SavedSettingsReadBackTheSame) {
    game_settings s = default_settings();
    s.music_volume = 0;
    s.effects_volume = 70;
    s.calm_effects = true;
    s.ghost = true;
    s.timer = true;
    s.keep_scores = false;
    s.window = window_sized;
    s.window_w = 800;
    s.window_h = 600;
    s.keys[act_jump] = keys({SDL_SCANCODE_Z, SDL_SCANCODE_SPACE});
    s.keys[act_back] = keys({SDL_SCANCODE_BACKSPACE});
    // Neither "deeper" nor "zarnok" exists yet, so the save has to create both levels.
    const std::string path = dir + "/deeper/zarnok/settings.ini";
    ASSERT_TRUE(save_settings_file(path, s));
    // The loader reports on stderr. Empty output means that it accepted every line the save wrote.
    testing::internal::CaptureStderr();
    const game_settings r = load_settings_file(path);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Comparing the formatted text covers whatever the formatter writes. A setting the formatter
    // left out would be missing on both sides and still compare equal, so the fields below are
    // checked directly as well.
    EXPECT_EQ(format_settings(r), format_settings(s));
    EXPECT_EQ(r.keys[act_jump], s.keys[act_jump]);
    EXPECT_TRUE(r.ghost && r.timer);
    EXPECT_FALSE(r.keep_scores);
    EXPECT_TRUE(default_settings().keep_scores) << "a kept best is what players expect";
    EXPECT_EQ(r.window_w, 800);
    EXPECT_TRUE(r.calm_effects);
    // The shell compares the whole listing with the one name, so a second listed file makes the
    // test command fail and the exit status non-zero.
    EXPECT_EQ(system(("test \"$(ls '" + dir + "/deeper/zarnok')\" = settings.ini").c_str()), 0)
        << "no temporary file left";
    // A missing file is the defaults, silently.
    testing::internal::CaptureStderr();
    const game_settings m = load_settings_file(dir + "/none/settings.ini");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(format_settings(m), format_settings(default_settings()));
}

// Past a size limit the save fails with one warning and the old file stays whole.
TEST_F(SettingsTest, ASizeLimitWarnsOnceAndLeavesTheOldFileWhole) {
    const std::string path = dir + "/settings.ini";
    game_settings quiet = default_settings();
    quiet.music_volume = 30;
    ASSERT_TRUE(save_settings_file(path, quiet)); // a save that works: the next failure warns
    // Going past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails with EFBIG instead, and that is the "File too large" in the warning.
    ignore_file_size_signal();
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Room for the captured warning, not for the settings.
    rlimit low = old;
    // Only the soft limit is lowered, so the process may raise it again without privileges. The
    // limit holds for every file the process writes, including the one GoogleTest captures stderr
    // in, hence 300 bytes and not 0.
    low.rlim_cur = 300;
    // If the settings text ever shrank to 300 bytes or less, the save would succeed and the test
    // would no longer reach the limit.
    ASSERT_GT(format_settings(default_settings()).size(), low.rlim_cur);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
    testing::internal::CaptureStderr();
    // Both results are kept in variables and checked after the old limit is back, so that
    // GoogleTest does not report a failure while the limit is in force. The second save is there
    // to show that the warning is not repeated.
    const bool saved = save_settings_file(path, default_settings());
    const bool again = save_settings_file(path, default_settings());
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(again);
    // The dot after the path is part of what is expected: the file that could not be written has a
    // longer name than the target, so the target itself was not being written to.
    EXPECT_EQ(err.find("Warning: the settings are not saved (cannot write " + path + "."), 0u)
        << err;
    EXPECT_NE(err.find("File too large); the game plays on\n"), std::string::npos) << err;
    // The search starts at 1 to step over the warning at position 0; another hit would be a second
    // warning.
    EXPECT_EQ(err.find("Warning", 1), std::string::npos) << "one warning: " << err;
    // The old file still holds the complete text with the volume of 30, neither cut short nor
    // mixed with the new settings.
    EXPECT_EQ(read(path), format_settings(quiet));
}

// A rename that fails (the target is a directory) leaves nothing beside the target.
TEST_F(SettingsTest, AFailedRenameLeavesNoFileButTheTarget) {
    const std::string path = dir + "/settings.ini";
    // A regular file cannot be renamed over a directory, not even by root, so the new text gets
    // written and the last step fails.
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    write(path + "/inside", "x");
    std::string reason;
    EXPECT_FALSE(replace_file(path, "music_volume = 30\n", reason));
    EXPECT_NE(reason.find("cannot rename"), std::string::npos) << reason;
    std::vector<std::string> names;
    DIR *d = opendir(dir.c_str());
    ASSERT_NE(d, nullptr);
    while (const dirent *entry = readdir(d)) {
        // Skips "." and "..", which readdir returns for every directory.
        if (entry->d_name[0] != '.') {
            names.emplace_back(entry->d_name);
        }
    }
    closedir(d);
    EXPECT_EQ(names, std::vector<std::string>{"settings.ini"});
}

// The limit is the largest size read: a file of exactly that many bytes reads, one more not.
TEST_F(SettingsTest, AFileOfExactlyTheReadLimitReads) {
    const std::string path = dir + "/limit";
    // Each size is read twice, with the limit at the size and then one below it. For size 1 the
    // second limit is 0, and the reason must read "larger than 0 bytes".
    for (const size_t size : {size_t{1}, size_t{4096}, size_t{5000}}) {
        SCOPED_TRACE(size);
        write(path, std::string(size, 'x'));
        std::string text;
        std::string reason;
        // Starts as true so that the check below proves read_text_file cleared it; starting from
        // false would pass even if the call left it alone.
        bool missing = true;
        EXPECT_TRUE(read_text_file(path, size, text, reason, missing)) << reason;
        EXPECT_EQ(text.size(), size);
        EXPECT_FALSE(missing);
        EXPECT_FALSE(read_text_file(path, size - 1, text, reason, missing));
        EXPECT_EQ(reason, "larger than " + std::to_string(size - 1) + " bytes");
    }
}

TEST_F(SettingsTest, AnUnwritableDirectoryWarnsOnceAndTheGameGoesOn) {
    // As in the size limit test, a save that works comes first so that the next failure warns. It
    // has to run before the directory is made unwritable.
    ASSERT_TRUE(save_settings_file(dir + "/ok/settings.ini", default_settings()));
    if (geteuid() == 0) {
        // Root writes anyway: a plain file where the directory should be fails for everyone.
        write(dir + "/zarnok", "");
    } else {
        // Mode 0500 leaves reading and searching but no writing, so "zarnok" cannot be created
        // inside.
        ASSERT_EQ(chmod(dir.c_str(), 0500), 0);
    }
    const std::string path = dir + "/zarnok/settings.ini";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(save_settings_file(path, default_settings()));
    EXPECT_FALSE(save_settings_file(path, default_settings()));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("Warning: the settings are not saved"), 0u) << err;
    EXPECT_EQ(err.find("Warning", 1), std::string::npos) << "one warning: " << err;
    EXPECT_NE(err.find(dir + "/zarnok"), std::string::npos) << err;
}

// Something that exists but cannot be read is told apart from a missing file: both give the
// defaults, but a missing file is silent and this one warns.
TEST_F(SettingsTest, AnUnreadableFileWarnsWithItsName) {
    const std::string path = dir + "/settings.ini";
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0); // unreadable as a file, for root too
    testing::internal::CaptureStderr();
    const game_settings s = load_settings_file(path);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "Warning: cannot read " + path +
                       ": not a regular file; the default settings are used\n");
    EXPECT_EQ(s.music_volume, 100);
}

TEST_F(SettingsTest, TheConfigDirectoryFollowsXdgThenHome) {
    setenv("XDG_CONFIG_HOME", "/x/conf", 1);
    EXPECT_EQ(settings_path(), "/x/conf/zarnok/settings.ini");
    // A relative XDG_CONFIG_HOME counts as not set, so the path comes from HOME, exactly as it
    // does once the variable is removed below.
    setenv("XDG_CONFIG_HOME", "relative", 1);
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(settings_path(), "/home/p/.config/zarnok/settings.ini");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(settings_path(), "/home/p/.config/zarnok/settings.ini");
}

TEST_F(SettingsTest, RebindingMovesAKeyButNeverTakesAnActionsLastKey) {
    game_settings s = default_settings();
    // rebind_action returns an empty string on success and the reason on refusal. Success replaces
    // the whole list of the action, so act_jump ends with Left Ctrl alone, and act_shoot loses
    // that key but keeps S and Right Ctrl.
    EXPECT_EQ(rebind_action(s, act_jump, SDL_SCANCODE_LCTRL), "");
    EXPECT_EQ(s.keys[act_jump], keys({SDL_SCANCODE_LCTRL}));
    EXPECT_EQ(s.keys[act_shoot], keys({SDL_SCANCODE_S, SDL_SCANCODE_RCTRL}));
    // A refusal must change neither side: act_jump keeps the key it got above and act_back keeps
    // Escape.
    EXPECT_EQ(rebind_action(s, act_jump, SDL_SCANCODE_ESCAPE), "Escape is the only key of Back");
    EXPECT_EQ(s.keys[act_jump], keys({SDL_SCANCODE_LCTRL}));
    EXPECT_EQ(s.keys[act_back], keys({SDL_SCANCODE_ESCAPE}));
    EXPECT_EQ(binding_text(s.keys[act_shoot]), "S / Right Ctrl");
}

// A key added to an action joins its keys, up to three, taken from another action that keeps a
// key; never another action's last key; one the action has already changes nothing. The reset
// brings every action's keys back and leaves the rest.
TEST_F(SettingsTest, AddingAKeyKeepsTheOthersUpToThreeAndResetBringsTheDefaults) {
    game_settings s = default_settings();
    s.music_volume = 30;
    EXPECT_EQ(add_key_to_action(s, act_left, SDL_SCANCODE_H), "");
    EXPECT_EQ(s.keys[act_left], keys({SDL_SCANCODE_LEFT, SDL_SCANCODE_H}));
    // Left Ctrl comes from act_shoot, which can spare it, and fills the third and last slot of
    // act_left.
    EXPECT_EQ(add_key_to_action(s, act_left, SDL_SCANCODE_LCTRL), "");
    EXPECT_EQ(s.keys[act_left], keys({SDL_SCANCODE_LEFT, SDL_SCANCODE_H, SDL_SCANCODE_LCTRL}));
    EXPECT_EQ(s.keys[act_shoot], keys({SDL_SCANCODE_S, SDL_SCANCODE_RCTRL}));
    // The list is full by now, yet this succeeds: a key the action already has is recognised
    // before the limit of three is applied. J, which is new to the action, is refused just below.
    EXPECT_EQ(add_key_to_action(s, act_left, SDL_SCANCODE_H), "") << "already one of its keys";
    EXPECT_EQ(s.keys[act_left], keys({SDL_SCANCODE_LEFT, SDL_SCANCODE_H, SDL_SCANCODE_LCTRL}));
    EXPECT_EQ(add_key_to_action(s, act_left, SDL_SCANCODE_J), "Walk left has 3 keys already");
    EXPECT_EQ(add_key_to_action(s, act_right, SDL_SCANCODE_ESCAPE),
              "Escape is the only key of Back");
    EXPECT_EQ(s.keys[act_right], keys({SDL_SCANCODE_RIGHT}));
    reset_keys(s);
    // Compares the keys of all actions, so it also shows that act_shoot has Left Ctrl back after
    // losing it above.
    EXPECT_EQ(s.keys, default_settings().keys);
    EXPECT_EQ(s.music_volume, 30);
}

// Whatever key the options screen can bind is written so that it reads back: names with a comma
// or a quote in quotes, keys SDL names not at all (or by another key's name) by number.
TEST_F(SettingsTest, EveryBindableKeyIsSavedAndReadBack) {
    const struct {
        key_binding keys;
        const char *line; // as the file writes it
    } cases[] = {
        {keys({SDL_SCANCODE_COMMA}), "key_jump = \",\""},
        {keys({SDL_SCANCODE_KP_COMMA}), "key_jump = \"Keypad ,\""},
        {keys({SDL_SCANCODE_COMMA, SDL_SCANCODE_KP_COMMA, SDL_SCANCODE_BACKSLASH}),
         "key_jump = \",\", \"Keypad ,\", \\"},
        {keys({SDL_SCANCODE_RALT, SDL_SCANCODE_KP_00, SDL_SCANCODE_KP_SPACE}),
         "key_jump = Right Alt, Keypad 00, Keypad Space"},
        {keys({SDL_SCANCODE_EQUALS, SDL_SCANCODE_NONUSHASH, SDL_SCANCODE_SEMICOLON}),
         "key_jump = =, #, ;"},
        {keys({SDL_SCANCODE_APOSTROPHE, SDL_SCANCODE_GRAVE}), "key_jump = ', `"},
        // The key beside left Shift on ISO keyboards has no name; the second Return shares one.
        {keys({SDL_SCANCODE_NONUSBACKSLASH, SDL_SCANCODE_RETURN2, SDL_SCANCODE_INTERNATIONAL1}),
         "key_jump = scancode 100, scancode 158, scancode 135"},
    };
    for (const auto &c : cases) {
        game_settings s = default_settings();
        // Set directly, without rebind_action, so nothing takes these keys from other actions. A
        // row must therefore use keys that no other action has by default, or the load would warn
        // that a key is already bound.
        s.keys[act_jump] = c.keys;
        const std::string path = dir + "/settings.ini";
        ASSERT_TRUE(save_settings_file(path, s));
        // The newline on either side makes this match a complete line, so extra text after the
        // keys would not pass.
        EXPECT_NE(read(path).find(std::string("\n") + c.line + "\n"), std::string::npos)
            << read(path);
        testing::internal::CaptureStderr();
        const game_settings r = load_settings_file(path);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.line;
        EXPECT_EQ(r.keys[act_jump], c.keys) << c.line;
    }
    // Every key SDL can report, bound alone.
    for (int k = 1; k < SDL_NUM_SCANCODES; ++k) {
        const auto key = static_cast<SDL_Scancode>(k);
        std::vector<std::string> warnings;
        const game_settings r =
            parse_settings("key_pause = " + key_file_name(key) + "\n", "f", warnings);
        // Fails for a key written under a name it shares with another key, because the name would
        // read back as the other one. Those keys are written as "scancode" and their number.
        EXPECT_EQ(r.keys[act_pause], keys({key})) << k << " " << key_file_name(key);
        // key_pause may take the one default key of another action, as with Escape and act_back,
        // and that warning is expected here. Any other warning means that the written name was not
        // read cleanly.
        for (const std::string &w : warnings) {
            EXPECT_NE(w.find("is left without a key"), std::string::npos) << k << ": " << w;
        }
    }
}

// Files written before names were quoted read as before, and the comma keys they lost now read.
TEST_F(SettingsTest, OlderKeyListsReadAsBefore) {
    const struct {
        const char *text;
        key_binding keys;    // key_jump's
        const char *warning; // "" for none
    } cases[] = {
        {"key_jump = A, Up, Space", keys({SDL_SCANCODE_A, SDL_SCANCODE_UP, SDL_SCANCODE_SPACE}),
         ""},
        {"key_jump = left ctrl,Right Ctrl", keys({SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL}), ""},
        {"key_jump = ,", keys({SDL_SCANCODE_COMMA}), ""},
        {"key_jump = Keypad ,", keys({SDL_SCANCODE_KP_COMMA}), ""},
        {"key_jump = A, Keypad ,, ,",
         keys({SDL_SCANCODE_A, SDL_SCANCODE_KP_COMMA, SDL_SCANCODE_COMMA}), ""},
        {"key_jump = Z, \"Keypad ,\"", keys({SDL_SCANCODE_Z, SDL_SCANCODE_KP_COMMA}), ""},
        {"key_jump = \"\\\\\"", keys({SDL_SCANCODE_BACKSLASH}), ""},
        {"key_jump = A,", default_settings().keys[act_jump], "no key is called \"\""},
        {"key_jump = Hyperspace, A", default_settings().keys[act_jump],
         "no key is called \"Hyperspace\""},
        {"key_jump = \xc3\x84", default_settings().keys[act_jump], "no key is called \"\xc3\x84\""},
        {"key_jump = \"Left Ctrl", default_settings().keys[act_jump], "quotes are not closed"},
        {"key_jump = \"A\" B", default_settings().keys[act_jump],
         "no comma after the key name \"A\""},
        {"key_jump = scancode 999", default_settings().keys[act_jump],
         "no key is called \"scancode 999\""},
    };
    for (const auto &c : cases) {
        std::vector<std::string> warnings;
        const game_settings r = parse_settings(std::string(c.text) + "\n", "f", warnings);
        EXPECT_EQ(r.keys[act_jump], c.keys) << c.text;
        if (c.warning[0] == '\0') {
            // The message is evaluated only if the expectation fails, and then the list has at
            // least one entry, so warnings[0] exists.
            EXPECT_TRUE(warnings.empty()) << c.text << ": " << warnings[0];
        } else {
            ASSERT_EQ(warnings.size(), 1u) << c.text;
            EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
        }
    }
}

} // namespace
