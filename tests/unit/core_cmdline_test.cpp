// Command-line scanning of the standard build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game.h"

namespace {

struct cmdline_case {
    std::vector<std::string> args;
    int width, height;
    bool run;
    const char *run_file;
};

// The arguments stay alive between calls: run_file points into them.
command_line parse(const std::vector<std::string> &args) {
    static std::vector<std::string> all;
    static std::vector<char *> argv;
    all = {"zarnok"};
    all.insert(all.end(), args.begin(), args.end());
    argv.clear();
    for (auto &a : all) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    return parse_command_line(static_cast<int>(all.size()), argv.data(), 1440, 1080);
}

TEST(CommandLine, StandardBuildTable) {
    const cmdline_case cases[] = {
        {{}, 1440, 1080, false, nullptr},
        {{"--size", "800", "600"}, 800, 600, false, nullptr},
        {{"--full", "--size", "800", "600"}, 800, 600, false, nullptr},
        {{"--size", "800", "600", "--size", "1024", "768"}, 1024, 768, false, nullptr},
        {{"--size", "800"}, 1440, 1080, false, nullptr},        // too few values: ignored
        {{"--size", "wide", "tall"}, 0, 0, false, nullptr},     // atoi of text is 0
        {{"--full", "800", "600"}, 1440, 1080, false, nullptr}, // --full takes no size here
        {{"--run", "my.zlv"}, 1440, 1080, true, "my.zlv"},
        {{"--run", "my.zlv", "--full"}, 1440, 1080, false, nullptr},
        {{"--full", "--run", "my.zlv"}, 1440, 1080, false, nullptr},
        {{"x", "--size", "320", "200"}, 320, 200, false, nullptr},
    };
    for (const auto &c : cases) {
        std::string shown;
        for (const auto &a : c.args) {
            shown += a + " ";
        }
        SCOPED_TRACE(shown);
        const command_line cl = parse(c.args);
        EXPECT_EQ(cl.width, c.width);
        EXPECT_EQ(cl.height, c.height);
        EXPECT_EQ(cl.run, c.run);
        if (c.run_file) {
            EXPECT_STREQ(cl.run_file, c.run_file);
            EXPECT_FALSE(cl.run_too_long);
        }
    }
}

TEST(CommandLine, RunPathThatDoesNotFitIsFlagged) {
    EXPECT_FALSE(parse({"--run", std::string(255, 'a')}).run_too_long);
    EXPECT_TRUE(parse({"--run", std::string(256, 'a')}).run_too_long);
    EXPECT_TRUE(parse({"--run", std::string(300, 'a')}).run_too_long);
}

} // namespace
