// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// A level file that cannot be opened at a reload: said on standard error, and a --run file that
// has gone gives way to the level sets.
#include "unit/level_fixture_test.h"

#include <string>
#include <unistd.h>

#include <sys/stat.h>

using namespace lvtest;

namespace {

class level_reload : public play_test {
  protected:
    void SetUp() override {
        play_test::SetUp();
        ASSERT_NE(getcwd(old_cwd, sizeof(old_cwd)), nullptr);
        level_rec *r = new_level("own 1");
        r->start_cell = 30;
        dir.write("level/level1.zlv", r, sizeof(level_rec));
        snprintf(r->title, sizeof(r->title), "run level");
        dir.write("run.zlv", r, sizeof(level_rec));
        free(r);
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
    }
    void TearDown() override {
        ASSERT_EQ(chdir(old_cwd), 0);
        play_test::TearDown();
    }
    // reload_level with standard error captured.
    static std::string reload() {
        testing::internal::CaptureStderr();
        reload_level();
        return testing::internal::GetCapturedStderr();
    }
    temp_dir dir;
    char old_cwd[4096];
};

TEST_F(level_reload, a_run_file_that_has_gone_is_reported_and_the_level_sets_follow) {
    custom_level = 1;
    snprintf(custom_lvl, sizeof(custom_lvl), "run.zlv");
    cur_levels = 0;
    EXPECT_EQ(reload(), "");
    ASSERT_NE(level, nullptr);
    EXPECT_STREQ(level->title, "run level");

    // Replaced by a FIFO during play: refused without waiting, as a missing file is.
    ASSERT_EQ(unlink("run.zlv"), 0);
    ASSERT_EQ(mkfifo("run.zlv", 0600), 0);
    score = 70;
    lives = 4;
    EXPECT_EQ(reload(), "Error level map run.zlv not found!");
    ASSERT_NE(level, nullptr);
    EXPECT_STREQ(level->title, "own 1");
    EXPECT_EQ(custom_level, 0);
    EXPECT_EQ(cur_level, 1);
    EXPECT_EQ(hero.cell, 30);
    EXPECT_EQ(cur_scr, scr_intro);
    EXPECT_EQ(score, 70);
    EXPECT_EQ(lives, 4);
    // From then on the level sets are played: the next reload is level 2, here missing.
    EXPECT_EQ(reload(), "Error level map level/level2.zlv not found!");
    EXPECT_EQ(level, nullptr);
}

TEST_F(level_reload, a_missing_first_level_of_a_set_is_reported) {
    cur_levels = 1; // the Brannock set is not in this directory
    EXPECT_EQ(reload(), "Error level map Brannock/level/level1.zlv not found!");
    EXPECT_EQ(level, nullptr);
    cur_levels = 0;
    cur_level = 0;
    EXPECT_EQ(reload(), "");
    ASSERT_NE(level, nullptr);
    EXPECT_STREQ(level->title, "own 1");
}

} // namespace
