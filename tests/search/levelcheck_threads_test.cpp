// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The level checker's searches of two shipped levels on two threads at once, each on its own
// play state, find what each finds alone on one thread: the same results and the same demo
// bytes. The ThreadSanitizer tree runs this too.
#include <gtest/gtest.h>

#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bmpsize.h"
#include "jobs.h"
#include "level/demo_file.h"
#include "level/level.h"
#include "playsearch.h"
#include "support/regular_file.h"

namespace {

struct level_search {
    const char *level; // inside the resource directory
    play_rules rules;
    std::string demo;
    play_search_result result;
    bool ok;
};

std::vector<uint8_t> bytes_of(const std::string &path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(read_regular_file(path.c_str(), demo_file_max, demo_file_max, bytes)) << path;
    return bytes;
}

class search_threads : public ::testing::Test {
  protected:
    void SetUp() override {
        const char *dir = getenv("ZNK_GAME_DIR");
        ASSERT_NE(dir, nullptr) << "the tests run with ZNK_GAME_DIR";
        game = dir;
        ASSERT_TRUE(note_picture_sizes(dir));
        char pattern[] = "/tmp/znk-search-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        out = pattern;
    }
    void TearDown() override {
        sprite_table = sprite_sizes{};
        const std::string cmd = "rm -rf '" + out + "'";
        (void)system(cmd.c_str());
    }

    void search(level_search &s, const std::string &demo) {
        s.demo = demo;
        const std::string level = game + "/" + s.level;
        s.ok = search_play_route(level.c_str(), game.c_str(), s.rules, s.demo.c_str(), s.result);
    }

    std::string game;
    std::string out;
};

TEST_F(search_threads, two_levels_on_two_threads_find_what_each_finds_alone) {
    // Two levels, one by each build's rules: the rules row is the state's own too.
    level_search alone[2] = {{"level/level1.zlv", standard_play_rules, {}, {}, false},
                             {"Brannock/level/level1.zlv", joystick_play_rules, {}, {}, false}};
    level_search side[2] = {alone[0], alone[1]};
    for (int i = 0; i < 2; ++i) {
        search(alone[i], out + "/alone" + std::to_string(i) + ".zdm");
    }
    std::thread other([&] { search(side[1], out + "/side1.zdm"); });
    search(side[0], out + "/side0.zdm");
    other.join();

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(alone[i].level);
        ASSERT_TRUE(alone[i].ok);
        ASSERT_TRUE(side[i].ok);
        EXPECT_TRUE(alone[i].result.finished) << "every shipped level can be finished";
        EXPECT_EQ(side[i].result.finished, alone[i].result.finished);
        EXPECT_EQ(side[i].result.ticks, alone[i].result.ticks);
        EXPECT_EQ(side[i].result.score, alone[i].result.score);
        EXPECT_EQ(side[i].result.lives, alone[i].result.lives);
        const std::vector<uint8_t> a = bytes_of(alone[i].demo);
        EXPECT_GT(a.size(), 100u);
        EXPECT_EQ(bytes_of(side[i].demo), a);
    }
}

// What jobs say comes out in the jobs' order whatever order they ran in, each job's lines
// whole; a job on another thread writes nothing anywhere but into its own output.
TEST(search_jobs, output_comes_in_the_jobs_order) {
    for (int threads : {1, 2, 5}) {
        SCOPED_TRACE(threads);
        std::mutex m;
        std::condition_variable said_one;
        bool one_done = false;
        testing::internal::CaptureStdout();
        const std::vector<bool> fine = run_jobs(6, threads, [&](size_t i) {
            if (i == 0 && threads > 1) {
                // Job 1 runs on another thread meanwhile: it finishes first.
                std::unique_lock<std::mutex> hold(m);
                said_one.wait(hold, [&] { return one_done; });
            }
            say("job %zu line 1\n", i);
            say("job %zu line 2\n", i);
            if (i == 1) {
                const std::lock_guard<std::mutex> hold(m);
                one_done = true;
                said_one.notify_all();
            }
            return i % 2 == 0;
        });
        const std::string said = testing::internal::GetCapturedStdout();
        std::string want;
        for (size_t i = 0; i < 6; ++i) {
            want += "job " + std::to_string(i) + " line 1\njob " + std::to_string(i) + " line 2\n";
        }
        EXPECT_EQ(said, want);
        EXPECT_EQ(fine, (std::vector<bool>{true, false, true, false, true, false}));
    }
}

} // namespace
