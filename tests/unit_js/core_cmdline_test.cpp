// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Command-line scanning of the joystick build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game.h"

namespace {

// Runs a table of argument lists through parse_command_line and compares the resulting size and
// flags, and the exact text on standard error, with each row. The default size passed in is 1440
// by 1080, so a row expecting those numbers is one where no size was accepted.
struct cmdline_case {
    std::vector<std::string> args;
    int width, height;
    bool full;
    bool run;
    const char *messages; // standard error while scanning
};

// Builds an argv like the one main receives. The vectors are static so that the strings and
// pointers outlive the call; the next call overwrites them.
command_line parse(std::vector<std::string> args) {
    static std::vector<std::string> all;
    all = {"zarnok-js"};
    all.insert(all.end(), args.begin(), args.end());
    static std::vector<char *> argv;
    argv.clear();
    // Pointers are taken only once the list is complete, since adding strings could move the
    // earlier ones and leave argv dangling.
    for (auto &a : all) {
        argv.push_back(a.data());
    }
    // argv ends in a null pointer that argc does not count: "--size 800 600" gives argc 4 and five
    // entries.
    argv.push_back(nullptr);
    return parse_command_line(static_cast<int>(all.size()), argv.data(), 1440, 1080);
}

std::string no_size(const char *option) {
    return std::string("Warning: ") + option +
           " needs two whole numbers from 1 to 16384 and nothing else on the command line; the "
           "window keeps its default size\n";
}

TEST(JoystickCommandLine, OnlyExactFormsSetTheSize) {
    // These strings must outlive the loop, because the rows keep only their c_str() pointers.
    const std::string size = no_size("--size");
    const std::string full = no_size("--full");
    const std::string x_and_size = "Warning: unknown option x ignored\n" + size;
    // Messages follow the order of the arguments. In "--size 800 600 --full" both options
    // complain, while 800 and 600 draw no unknown-option warning of their own.
    const std::string size_and_full = size + full;
    const cmdline_case cases[] = {
        {{}, 1440, 1080, false, false, ""},
        {{"--size", "800", "600"}, 800, 600, false, false, ""},
        {{"--full", "800", "600"}, 800, 600, true, false, ""},
        {{"--size", "16384", "1"}, 16384, 1, false, false, ""},
        {{"--run", "a.zlv"}, 1440, 1080, false, true, ""},
        // Not two whole numbers from 1 up to what SDL can make: the default window.
        {{"--size", "0", "0"}, 1440, 1080, false, false, size.c_str()},
        {{"--size", "abc", "def"}, 1440, 1080, false, false, size.c_str()},
        {{"--full", "0", "0"}, 1440, 1080, false, false, full.c_str()},
        {{"--size", "800"}, 1440, 1080, false, false, size.c_str()},
        {{"--full"}, 1440, 1080, false, false, full.c_str()},
        {{"--size", "16385", "600"}, 1440, 1080, false, false, size.c_str()},
        {{"--full", "800", "-600"}, 1440, 1080, false, false, full.c_str()},
        {{"--size", "8e2", "600"}, 1440, 1080, false, false, size.c_str()},
        // Only the whole command line sets the size.
        {{"--size", "800", "600", "--full"}, 1440, 1080, false, false, size_and_full.c_str()},
        {{"x", "--size", "800", "600"}, 1440, 1080, false, false, x_and_size.c_str()},
        {{"--bogus"}, 1440, 1080, false, false, "Warning: unknown option --bogus ignored\n"},
    };
    for (const auto &c : cases) {
        std::string shown;
        for (const auto &a : c.args) {
            shown += a + " ";
        }
        SCOPED_TRACE(shown);
        testing::internal::CaptureStderr();
        const command_line cl = parse(c.args);
        // The whole text is compared, so an extra or missing warning fails the row. The checks are
        // not fatal, and later rows still run.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.messages);
        EXPECT_EQ(cl.width, c.width);
        EXPECT_EQ(cl.height, c.height);
        EXPECT_EQ(cl.full, c.full);
        EXPECT_EQ(cl.run, c.run);
    }
}

} // namespace
