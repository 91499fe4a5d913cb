// Command-line scanning of the joystick build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game.h"

namespace {

struct cmdline_case {
    std::vector<std::string> args;
    int width, height;
    bool full;
    bool run;
};

command_line parse(std::vector<std::string> args) {
    static std::vector<std::string> all;
    all = {"zarnok-js"};
    all.insert(all.end(), args.begin(), args.end());
    static std::vector<char *> argv;
    argv.clear();
    for (auto &a : all) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    return parse_command_line(static_cast<int>(all.size()), argv.data(), 1440, 1080);
}

TEST(JoystickCommandLine, OnlyExactFormsSetTheSize) {
    const cmdline_case cases[] = {
        {{}, 1440, 1080, false, false},
        {{"--size", "800", "600"}, 800, 600, false, false},
        {{"--full", "800", "600"}, 800, 600, true, false},
        {{"--full"}, 1440, 1080, false, false},
        {{"--size", "800", "600", "--full"}, 1440, 1080, false, false},
        {{"x", "--size", "800", "600"}, 1440, 1080, false, false},
        {{"--run", "a.zlv"}, 1440, 1080, false, true},
    };
    for (const auto &c : cases) {
        const command_line cl = parse(c.args);
        EXPECT_EQ(cl.width, c.width) << c.args.size();
        EXPECT_EQ(cl.height, c.height);
        EXPECT_EQ(cl.full, c.full);
        EXPECT_EQ(cl.run, c.run);
    }
}

} // namespace
