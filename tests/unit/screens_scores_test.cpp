// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Scores kept: the score file's damaged lines, the last score's life on the menu, and the best
// score of each level set written only when beaten, and merged with the file under its lock so
// that two games at once keep the higher best.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/game.h"
#include "game_flow.h"
#include "screens/scores.h"
#include "support/atomic_file.h"
#include "support/settings.h"
#include "temp_dir.h"

namespace {

struct ScoresTest : ::testing::Test {
    ztest::temp_dir made;
    const std::string dir = made.path();
    void SetUp() override {
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
        // The game's own levels, which choosing a set on the menu loads.
        ASSERT_NE(getcwd(old_cwd, sizeof old_cwd), nullptr);
        const char *game_dir = getenv("ZNK_GAME_DIR");
        ASSERT_NE(game_dir, nullptr);
        ASSERT_EQ(chdir(game_dir), 0);
        reset_game_progress();
        load_scores(); // this test's empty file, not what the last test left or the player's
    }
    void TearDown() override {
        ztest::leave_screens();
        clear_play_state(player);
        reset_game_progress();
        EXPECT_EQ(chdir(old_cwd), 0);
        unsetenv("XDG_DATA_HOME");
        load_scores();
    }
    char old_cwd[4096] = {};
    std::string file() const {
        return made.read("zarnok/scores");
    }
    void play(int set, int final_score) {
        ztest::choose_level_set(set); // the game begins
        EXPECT_EQ(last_game_score, -1) << "the last score leaves the menu as a game starts";
        end_game(final_score);
    }
};

TEST_F(ScoresTest, DamagedLinesAreNamedAndCountFromZero) {
    const struct {
        const char *text;
        const char *warning;
        int zarnok;
        int brannock;
    } cases[] = {
        {"zarnok = 120\nbrannock = 40\n", "", 120, 40},
        {"zarnok = 12x\nbrannock = 40\n", "f:1: \"12x\" is not a score; zarnok counts from 0", 0,
         40},
        {"zarnok = 120\nbrannock = 9999999999\n", "f:2: \"9999999999\" is not a score", 120, 0},
        {"zarnok 120\n", "f:1: not a \"set = score\" line of a known level set", 0, 0},
    };
    for (const auto &c : cases) {
        std::vector<std::string> warnings;
        const score_table t = parse_scores(c.text, "f", warnings);
        EXPECT_EQ(t.best[0], c.zarnok) << c.text;
        EXPECT_EQ(t.best[1], c.brannock) << c.text;
        if (c.warning[0] == '\0') {
            EXPECT_TRUE(warnings.empty()) << c.text;
        } else {
            ASSERT_EQ(warnings.size(), 1u) << c.text;
            EXPECT_EQ(warnings[0].find(c.warning), 0u) << warnings[0];
        }
    }
    std::vector<std::string> warnings;
    const score_table b = parse_scores(std::string("\0\x01zz", 4), "f", warnings);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(b.best[0], 0);
}

TEST_F(ScoresTest, ABestIsKeptPerSetAndADamagedFileIsReplacedByTheNext) {
    ASSERT_EQ(
        system(("mkdir -p '" + dir + "/zarnok' && printf 'zarnok = lots\\nbrannock = 30\\n' > '" +
                dir + "/zarnok/scores'")
                   .c_str()),
        0);
    testing::internal::CaptureStderr();
    load_scores();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "Warning: " + dir +
                       "/zarnok/scores:1: \"lots\" is not a score; zarnok counts "
                       "from 0; the file is replaced at the next best score\n");
    EXPECT_EQ(last_game_score, -1);
    play(1, 20);
    EXPECT_EQ(last_game_score, 20);
    EXPECT_EQ(best_scores.best[1], 30) << "not beaten";
    EXPECT_NE(file().find("lots"), std::string::npos) << "left alone until a best";
    play(0, 70);
    EXPECT_EQ(file(), "# Zarnok's best score of each level set.\nzarnok = 70\nbrannock = 30\n");
    end_game(500);
    EXPECT_EQ(best_scores.best[0], 70) << "no game on: nothing counts";
    ztest::choose_run_file(made.write("run.zlv", std::string(sizeof(level_rec), '\0')).c_str());
    ASSERT_EQ(custom_level, 1);
    play(0, 900);
    EXPECT_EQ(last_game_score, 900);
    EXPECT_EQ(best_scores.best[0], 70) << "a --run level is no level set";
    reset_game_progress();
    load_scores();
    EXPECT_EQ(best_scores.best[0], 70);
    EXPECT_EQ(best_scores.best[1], 30);
}

// keep_scores = off: the menu still shows the best of this run of the program, and nothing at
// all is written where the scores are kept.
TEST_F(ScoresTest, WithKeepScoresOffNothingIsWritten) {
    settings.keep_scores = false;
    play(0, 40);
    settings.keep_scores = true;
    EXPECT_EQ(best_scores.best[0], 40);
    EXPECT_EQ(last_game_score, 40);
    EXPECT_EQ(system(("test -z \"$(ls -A '" + dir + "')\"").c_str()), 0) << "nothing written";
    play(0, 50);
    EXPECT_EQ(file(), format_scores(best_scores)) << "on again, a best is written";
}

TEST_F(ScoresTest, AFailedSaveWarnsOnceAndPlayGoesOn) {
    // A plain file where the scores' directory should be: no one can write below it.
    std::ofstream(dir + "/zarnok") << "";
    testing::internal::CaptureStderr();
    play(0, 50);
    play(0, 80);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("Warning: the best score is not saved ("), 0u) << err;
    EXPECT_NE(err.find("; the game plays on\n"), std::string::npos) << err;
    EXPECT_EQ(err.find("Warning", 1), std::string::npos) << "one warning: " << err;
    EXPECT_EQ(last_game_score, 80);
    EXPECT_EQ(best_scores.best[0], 80) << "the best is still kept for this run";
}

// Two games at once: each read the file at its start, and the one that saves second has not
// seen the other's best. In both orders, on one set and across the two, the file and the menu
// keep the higher best of each set.
TEST_F(ScoresTest, TwoGamesAtOnceKeepTheHigherBestOfEachSet) {
    const struct {
        int first_set, first_score;   // the game that ends first
        int second_set, second_score; // started before that end, ends after it
        int zarnok, brannock;         // the bests after both
    } cases[] = {
        {0, 50, 0, 30, 50, 0},
        {0, 30, 0, 50, 50, 0},
        {1, 40, 0, 30, 30, 40},
        {0, 30, 1, 40, 30, 40},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(system(("rm -rf '" + dir + "/zarnok'").c_str()), 0);
        load_scores();
        const score_table second_read = best_scores; // the second game's start
        load_scores();
        play(c.first_set, c.first_score);
        best_scores = second_read;
        play(c.second_set, c.second_score);
        EXPECT_EQ(best_scores.best[0], c.zarnok) << c.first_score << " then " << c.second_score;
        EXPECT_EQ(best_scores.best[1], c.brannock) << c.first_score << " then " << c.second_score;
        EXPECT_EQ(file(),
                  "# Zarnok's best score of each level set.\nzarnok = " + std::to_string(c.zarnok) +
                      "\nbrannock = " + std::to_string(c.brannock) + "\n");
    }
}

// Many programs ending their games at the same moment take turns under the lock: none of the
// bests is lost.
TEST_F(ScoresTest, GamesEndingTogetherInManyProgramsLoseNoBest) {
    const int programs = 8;
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < programs; ++i) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(go[1]);
            load_scores();
            char byte = 0;
            (void)!read(go[0], &byte, 1); // every program started before any ends its game
            ztest::choose_level_set(i % 2);
            end_game(100 + i);
            _exit(best_scores.best[static_cast<size_t>(i % 2)] >= 100 + i ? 0 : 1);
        }
        children.push_back(pid);
    }
    close(go[0]);
    close(go[1]);
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_EQ(file(), "# Zarnok's best score of each level set.\nzarnok = " +
                          std::to_string(100 + programs - 2) +
                          "\nbrannock = " + std::to_string(100 + programs - 1) + "\n");
}

// The merge the page runs against what the browser's storage holds.
TEST_F(ScoresTest, AMergeWithStoredTextKeepsTheBetterOfEach) {
    const score_table mine{{70, 5}};
    EXPECT_EQ(merge_scores(mine, "zarnok = 40\nbrannock = 90\n").best,
              (std::array<int, level_set_count>{70, 90}));
    EXPECT_EQ(merge_scores(mine, "").best, mine.best);
    EXPECT_EQ(merge_scores(mine, "zarnok = lots\n\x01").best, mine.best);
}

// Past a file-size limit a best is not saved: one warning naming the reason, the old file whole
// and nothing beside it; the menu still shows the new best for this run.
TEST_F(ScoresTest, ASizeLimitWarnsOnceAndKeepsTheOldFile) {
    play(0, 40);
    const std::string before = file();
    ignore_file_size_signal();
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit none = old;
    none.rlim_cur = 0;
    // Standard error into a pipe, which no size limit reaches.
    int err_pipe[2];
    ASSERT_EQ(pipe(err_pipe), 0);
    const int saved_err = dup(2);
    dup2(err_pipe[1], 2);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    play(0, 70);
    play(1, 80);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
    dup2(saved_err, 2);
    close(saved_err);
    close(err_pipe[1]);
    std::string err;
    char buf[4096];
    for (ssize_t n; (n = read(err_pipe[0], buf, sizeof buf)) > 0;) {
        err.append(buf, static_cast<size_t>(n));
    }
    close(err_pipe[0]);
    EXPECT_EQ(
        err.find("Warning: the best score is not saved (cannot write " + dir + "/zarnok/scores."),
        0u)
        << err;
    EXPECT_NE(err.find("File too large); the game plays on\n"), std::string::npos) << err;
    EXPECT_EQ(err.find("Warning", 1), std::string::npos) << "one warning: " << err;
    EXPECT_EQ(file(), before);
    EXPECT_EQ(best_scores.best[0], 70);
    EXPECT_EQ(
        system(
            ("test \"$(ls '" + dir + "/zarnok' | tr '\\n' ' ')\" = 'scores scores.lock '").c_str()),
        0)
        << "no temporary file left";
}

} // namespace
