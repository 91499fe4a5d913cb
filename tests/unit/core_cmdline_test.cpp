// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Command-line scanning of the standard build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game.h"

namespace {

// Runs argument lists through parse_command_line with a default window of 1440 by 1080 and
// compares the size, the run flag, the file and the exact text on standard error. Each list goes
// through parse, which puts a program name in front and keeps the strings in static storage. A
// returned run_file points into that storage, so a result has to be checked before the next parse.
struct cmdline_case {
    std::vector<std::string> args;
    int width, height;
    bool run;
    const char *run_file;
    const char *messages; // standard error while scanning
};

// The arguments stay alive between calls: run_file points into them.
command_line parse(const std::vector<std::string> &args) {
    static std::vector<std::string> all;
    static std::vector<char *> argv;
    // Replacing the strings can invalidate the run_file of an earlier result.
    all = {"zarnok"};
    all.insert(all.end(), args.begin(), args.end());
    argv.clear();
    for (auto &a : all) {
        // Pointers are taken only once the list is complete, because growing the vector can move
        // the strings.
        argv.push_back(a.data());
    }
    // As in main, argv ends in a null pointer that the count leaves out.
    argv.push_back(nullptr);
    return parse_command_line(static_cast<int>(all.size()), argv.data(), 1440, 1080);
}

constexpr const char *no_size =
    "Warning: --size needs two whole numbers from 1 to 16384; the window keeps its default "
    "size\n";

TEST(CommandLine, StandardBuildTable) {
    // A refused --size leaves an earlier good one in force: 640 480 followed by 0 1 ends at 640 by
    // 480. With --full, --run has no effect in either order.
    const cmdline_case cases[] = {
        {{}, 1440, 1080, false, nullptr, ""},
        {{"--size", "800", "600"}, 800, 600, false, nullptr, ""},
        {{"--full", "--size", "800", "600"}, 800, 600, false, nullptr, ""},
        {{"--size", "800", "600", "--size", "1024", "768"}, 1024, 768, false, nullptr, ""},
        {{"--size", "1", "16384"}, 1, 16384, false, nullptr, ""},
        {{"--run", "my.zlv"}, 1440, 1080, true, "my.zlv", ""},
        {{"--run", "my.zlv", "--full"}, 1440, 1080, false, nullptr, ""},
        {{"--full", "--run", "my.zlv"}, 1440, 1080, false, nullptr, ""},
        {{"x", "--size", "320", "200"},
         320,
         200,
         false,
         nullptr,
         "Warning: unknown option x ignored\n"},
        // Sizes SDL cannot make, or that are not two whole numbers: the default stays.
        {{"--size", "800"}, 1440, 1080, false, nullptr, no_size},
        {{"--size", "wide", "tall"}, 1440, 1080, false, nullptr, no_size},
        {{"--size", "0", "0"}, 1440, 1080, false, nullptr, no_size},
        {{"--size", "800", "16385"}, 1440, 1080, false, nullptr, no_size},
        {{"--size", "-800", "600"}, 1440, 1080, false, nullptr, no_size},
        {{"--size", "800x", "600"}, 1440, 1080, false, nullptr, no_size},
        {{"--size", "", "600"}, 1440, 1080, false, nullptr, no_size},
        {{"--size", "99999999999", "600"}, 1440, 1080, false, nullptr, no_size},
        {{"--size", "640", "480", "--size", "0", "1"}, 640, 480, false, nullptr, no_size},
        // --full takes no size in this build: what follows it is not an option.
        {{"--full", "800", "600"},
         1440,
         1080,
         false,
         nullptr,
         "Warning: unknown option 800 ignored\nWarning: unknown option 600 ignored\n"},
    };
    for (const auto &c : cases) {
        std::string shown;
        for (const auto &a : c.args) {
            shown += a + " ";
        }
        SCOPED_TRACE(shown);
        testing::internal::CaptureStderr();
        const command_line cl = parse(c.args);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.messages);
        EXPECT_EQ(cl.width, c.width);
        EXPECT_EQ(cl.height, c.height);
        EXPECT_EQ(cl.run, c.run);
        // Rows with a null run_file expect no run, and the pointer is left unchecked there.
        if (c.run_file) {
            EXPECT_STREQ(cl.run_file, c.run_file);
            EXPECT_FALSE(cl.run_too_long);
        }
    }
}

TEST(CommandLine, RunPathThatDoesNotFitIsFlagged) {
    // The limit is tested from both sides: 255 characters still fit, 256 are the first to be
    // flagged.
    EXPECT_FALSE(parse({"--run", std::string(255, 'a')}).run_too_long);
    EXPECT_TRUE(parse({"--run", std::string(256, 'a')}).run_too_long);
    EXPECT_TRUE(parse({"--run", std::string(300, 'a')}).run_too_long);
}

} // namespace
