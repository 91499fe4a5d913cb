// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Two games' copies of one kept file merged: the better of each best score, the better best
// total of each set and program, the faster of two kept runs; other files are not merged.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/demo.h"
#include "core/game.h"
#include "core/kept_merge.h"
#include "screens/best_runs.h"
#include "screens/scores.h"
#include "support/settings.h"
#include "temp_dir.h"

namespace {

struct KeptMergeTest : ::testing::Test {
    ztest::temp_dir made;
    const std::string dir = made.path();
    const std::string other = dir + "/other";
    void SetUp() override {
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
        setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
        best_scores = score_table{};
        best_runs = best_run_table{};
    }
    void TearDown() override {
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
        best_scores = score_table{};
        best_runs = best_run_table{};
    }
    void write_other(const std::string &bytes) {
        made.write("other", bytes.data(), bytes.size());
    }
    // A complete demo of this program with ticks entries (cut short: without its end).
    static std::string run_of(size_t ticks, bool complete = true) {
        demo_header h{};
        h.version = demo_format_version;
        h.program = this_demo_program();
        h.frames_per_tick = demo_frames_per_tick;
        h.level_path = "level/level1.zlv";
        std::vector<uint8_t> bytes = encode_demo_header(h);
        for (size_t t = 0; t < ticks; ++t) {
            encode_demo_entry(demo_entry{play_input{false, true, false, false}, 1,
                                         static_cast<uint32_t>(t * tick_ms), 0},
                              bytes);
        }
        if (complete) {
            encode_demo_end(static_cast<uint32_t>(ticks), bytes);
        }
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_F(KeptMergeTest, ScoresKeepTheBetterOfEachSet) {
    const struct {
        int mine_zarnok, mine_brannock;
        const char *other;
        int zarnok, brannock;
    } cases[] = {
        {10, 0, "zarnok = 5\nbrannock = 20\n", 10, 20},
        {0, 0, "zarnok = 7\n", 7, 0},
        {30, 40, "zarnok = 50\nbrannock = 10\n", 50, 40},
        {30, 40, "not = a score\n\x01", 30, 40},
    };
    for (const auto &c : cases) {
        best_scores.best = {c.mine_zarnok, c.mine_brannock};
        write_other(c.other);
        EXPECT_TRUE(merge_kept_copy(scores_path(), other)) << c.other;
        EXPECT_EQ(best_scores.best[0], c.zarnok) << c.other;
        EXPECT_EQ(best_scores.best[1], c.brannock) << c.other;
        EXPECT_EQ(made.read("zarnok/scores"), format_scores(best_scores)) << c.other;
    }
}

TEST_F(KeptMergeTest, TotalsKeepTheLowerOfEachSetAndProgram) {
    best_runs.totals[0][0] = 100;
    best_runs.totals[0][1] = 70;
    write_other("zarnok.zarnok = 90\nzarnok.brannock = 80\nzarnok-js.brannock = 50\n");
    EXPECT_TRUE(merge_kept_copy(totals_path(), other));
    EXPECT_EQ(best_runs.totals[0][0], 90u);
    EXPECT_EQ(best_runs.totals[0][1], 70u);
    EXPECT_EQ(best_runs.totals[1][0], 0u);
    EXPECT_EQ(best_runs.totals[1][1], 50u);
    EXPECT_EQ(made.read("zarnok/totals"), format_totals(best_runs.totals));
}

TEST_F(KeptMergeTest, OfTwoKeptRunsTheFasterStays) {
    const std::string path = runs_directory() + "/" + run_file_name(this_demo_program(), 1, 3);
    const std::string name = "zarnok/runs/" + run_file_name(this_demo_program(), 1, 3);
    const struct {
        uint32_t mine; // 0: none kept here
        size_t other;  // ticks of the other copy
        bool complete; // the other copy has its end
        bool merged;
        uint32_t kept;
    } cases[] = {
        {0, 12, true, true, 12},    // none here: the other's
        {20, 12, true, true, 12},   // the other's is faster
        {12, 20, true, true, 12},   // this one is faster
        {12, 12, true, true, 12},   // as fast: this one
        {20, 12, false, false, 20}, // the other is cut short: not a run
    };
    for (const auto &c : cases) {
        const std::string mine = run_of(c.mine);
        made.write(name, mine.data(), mine.size());
        best_runs.level[1][2].ticks = c.mine;
        write_other(run_of(c.other, c.complete));
        EXPECT_EQ(merge_kept_copy(path, other), c.merged) << c.mine << " " << c.other;
        EXPECT_EQ(best_runs.level[1][2].ticks, c.kept) << c.mine << " " << c.other;
        EXPECT_EQ(made.read(name), c.kept == c.mine ? mine : run_of(c.other))
            << c.mine << " " << c.other;
    }
}

TEST_F(KeptMergeTest, OtherFilesAreNotMerged) {
    write_other("music_volume = 10\n");
    EXPECT_FALSE(merge_kept_copy(settings_path(), other));
    EXPECT_FALSE(merge_kept_copy(dir + "/zarnok/something", other));
    EXPECT_FALSE(merge_kept_copy(scores_path(), dir + "/no-such-copy"));
}

} // namespace
