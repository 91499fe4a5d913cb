// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Best runs: which runs are kept (played again first), the kept files set aside when damaged or
// foreign, the set totals and their file, and the times the level intro is given.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/demo.h"
#include "core/game.h"
#include "game_flow.h"
#include "level/run_check.h"
#include "play/play_fixture.h"
#include "screens/best_runs.h"
#include "unit/best_run_fixture.h"

using namespace playtest;
using runtest::record_walk;
using runtest::write_walk_levels;

namespace {

// The walk levels in a resource directory of the test's own, and a private data directory.
class best_runs_test : public play_test {
  protected:
    void SetUp() override {
        play_test::SetUp();
        ASSERT_NE(getcwd(old_cwd, sizeof(old_cwd)), nullptr);
        write_walk_levels(dir);
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        setenv("XDG_DATA_HOME", (dir.path() + "/data").c_str(), 1);
        load_best_runs();
    }
    void TearDown() override {
        ASSERT_EQ(chdir(old_cwd), 0);
        unsetenv("XDG_DATA_HOME");
        best_runs = best_run_table{};
        play_test::TearDown();
    }

    demo record(int number, int wait, size_t ticks_max = 200) {
        return record_walk(number, wait, ticks_max);
    }

    std::string run_path(int number) const {
        return runs_directory() + "/" + run_file_name(this_demo_program(), 0, number);
    }
    static std::string read_file(const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    temp_dir dir;
    char old_cwd[4096];
};

// What offer_run makes of each run, one after another on the same runs directory.
TEST_F(best_runs_test, a_run_is_kept_only_when_it_proves_a_faster_finish) {
    const demo fast = record(1, 0);
    const demo slow = record(1, 4);
    ASSERT_GT(slow.entries.size(), fast.entries.size());
    demo tampered = slow;
    tampered.entries[2].input.right = true; // one entry changed: the checksums after it drift
    demo short_of_exit = fast;
    short_of_exit.entries.resize(fast.entries.size() - 1);
    demo other_level = record(2, 0);
    other_level.header.level_path = set_level_path(0, 1); // level 2's run named as level 1's
    demo run_level = fast;
    run_level.header.level_path = "walk.zlv";
    demo other_program = fast;
    other_program.header.program = this_demo_program() == demo_program::zarnok
                                       ? demo_program::zarnok_js
                                       : demo_program::zarnok;
    demo cut_short = fast;
    cut_short.complete = false;

    struct row {
        const char *what;
        const demo *run;
        keep_outcome want;
        size_t want_kept_ticks; // the best afterwards
        const char *why;        // refused: part of the reason
    };
    const row rows[] = {
        {"the first finish", &slow, keep_outcome::kept, slow.entries.size(), ""},
        {"a slower one", &slow, keep_outcome::not_faster, slow.entries.size(), ""},
        {"a faster one", &fast, keep_outcome::kept, fast.entries.size(), ""},
        {"a tie keeps the older", &fast, keep_outcome::not_faster, fast.entries.size(), ""},
        {"a tampered entry", &tampered, keep_outcome::refused, fast.entries.size(),
         "differs from its recording at tick 3"},
        {"a run that ends before the exit", &short_of_exit, keep_outcome::refused,
         fast.entries.size(), "without reaching the exit"},
        {"another level's run", &other_level, keep_outcome::refused, fast.entries.size(),
         "a level this game does not have"},
        {"a --run level", &run_level, keep_outcome::refused, fast.entries.size(), "--run level"},
        {"another program's", &other_program, keep_outcome::refused, fast.entries.size(),
         "was recorded by"},
        {"a demo cut short", &cut_short, keep_outcome::refused, fast.entries.size(), "cut short"},
    };
    for (const row &c : rows) {
        SCOPED_TRACE(c.what);
        const std::string before = read_file(run_path(1));
        const keep_report r = offer_run(*c.run);
        EXPECT_EQ(r.outcome, c.want) << r.why;
        EXPECT_NE(r.why.find(c.why), std::string::npos) << r.why;
        EXPECT_EQ(best_runs.level[0][0].ticks, c.want_kept_ticks);
        if (c.want != keep_outcome::kept) {
            EXPECT_EQ(read_file(run_path(1)), before) << "the kept file stays as it was";
            continue;
        }
        EXPECT_EQ(r.title, "Walk One");
        // The kept file is the run itself, and is read back as the level's best.
        demo back;
        std::string error;
        const std::string bytes = read_file(run_path(1));
        ASSERT_TRUE(
            parse_demo(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), back, error))
            << error;
        EXPECT_EQ(back.entries.size(), c.run->entries.size());
        best_runs = best_run_table{};
        load_best_runs();
        EXPECT_EQ(best_runs.level[0][0].ticks, c.want_kept_ticks);
    }
    EXPECT_EQ(best_runs.level[0][1].ticks, 0u) << "level 2 kept nothing";
}

// The proof is the play-back: a run whose recorded checksums are all its own but whose start
// was changed, or whose level changed, proves nothing.
TEST_F(best_runs_test, the_check_plays_the_run_again_on_the_levels_bytes) {
    const demo fast = record(1, 0);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(read_level_file(set_level_path(0, 1).c_str(), bytes));
    run_check ok = check_run(fast, bytes.data(), bytes.size());
    EXPECT_EQ(ok.outcome, run_outcome::exit_reached) << ok.why;
    EXPECT_EQ(ok.ticks, fast.entries.size());

    demo moved = fast;
    moved.header.start.hero.cell += cells_per_column; // one column nearer the exit
    EXPECT_EQ(check_run(moved, bytes.data(), bytes.size()).outcome, run_outcome::drifted);

    bytes[300] ^= 1; // an enemy cell of the level file changed
    const run_check changed = check_run(fast, bytes.data(), bytes.size());
    EXPECT_EQ(changed.outcome, run_outcome::refused);
    EXPECT_NE(changed.why.find("another version of the level"), std::string::npos);
}

// A kept file that cannot be used is named in one warning and renamed NAME.bad; the game plays
// on as if none were kept, and keeps the next finish in its place.
TEST_F(best_runs_test, a_damaged_or_foreign_kept_file_is_set_aside_with_one_warning) {
    const auto file_of = [](const demo &d) {
        std::vector<uint8_t> out = encode_demo_header(d.header);
        for (const demo_entry &e : d.entries) {
            encode_demo_entry(e, out);
        }
        encode_demo_end(static_cast<uint32_t>(d.entries.size()), out);
        return std::string(out.begin(), out.end());
    };
    const std::string foreign = file_of(record(2, 0));
    const std::string own = file_of(record(1, 0));
    struct row {
        const char *what;
        std::string bytes;
        const char *why;
    };
    const row rows[] = {
        {"not a demo", "scores = 12\n", "is not a Zarnok demo"},
        {"level 2's run under level 1's name", foreign, "is a run of level/level2.zlv"},
        {"cut short", own.substr(0, own.size() - 10), "cut short"},
    };
    for (const row &c : rows) {
        SCOPED_TRACE(c.what);
        dir.write("data/zarnok/runs/" + run_file_name(this_demo_program(), 0, 1), c.bytes.data(),
                  c.bytes.size());
        testing::internal::CaptureStderr();
        load_best_runs();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(best_runs.level[0][0].ticks, 0u);
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(run_path(1)), std::string::npos) << err;
        EXPECT_NE(err.find(c.why), std::string::npos) << err;
        struct stat info {};
        EXPECT_NE(stat(run_path(1).c_str(), &info), 0) << "no longer under its name";
        EXPECT_EQ(read_file(run_path(1) + ".bad"), c.bytes);
        testing::internal::CaptureStderr();
        load_best_runs();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "warned once";
    }
    EXPECT_EQ(offer_run(record(1, 0)).outcome, keep_outcome::kept);
}

// Two games at once: this one read the kept runs before the other kept a faster finish. Its
// slower run must not replace the file, and what the file holds becomes the best shown.
TEST_F(best_runs_test, two_games_at_once_keep_the_faster_run) {
    const demo fast = record(1, 0);
    const demo slow = record(1, 4);
    ASSERT_EQ(offer_run(fast).outcome, keep_outcome::kept); // the other game's finish
    const std::string kept = read_file(run_path(1));
    best_runs = best_run_table{}; // what this game read at its start: nothing kept

    const keep_report r = offer_run(slow);
    EXPECT_EQ(r.outcome, keep_outcome::not_faster) << r.why;
    EXPECT_EQ(r.kept_ticks, fast.entries.size());
    EXPECT_EQ(read_file(run_path(1)), kept) << "the faster run stays";
    EXPECT_EQ(best_runs.level[0][0].ticks, fast.entries.size());
}

// A set's total counts for a game that finished levels 1 to 8 in order; the best total is kept
// in its file for both programs, each program's line its own.
TEST_F(best_runs_test, a_set_total_counts_only_levels_one_to_eight_in_one_game) {
    ztest::choose_level_set(0); // its total begins
    ztest::finish_levels_up_to(levels_per_set, [](int) { return 100; });
    ASSERT_EQ(cur_level, 1) << "the set's first level again";
    intro_times t = current_intro_times();
    EXPECT_EQ(t.set_done, "Set done in 60.0 s, a new best");
    EXPECT_EQ(t.last, "Level 8: 7.5 s");
    const std::string key = std::string(demo_program_name(this_demo_program())) + ".zarnok = 800";
    EXPECT_NE(read_file(totals_path()).find(key), std::string::npos) << read_file(totals_path());

    start_run_count();
    EXPECT_EQ(current_intro_times().set_done, "") << "shown until the level starts";

    // The next round of the same game counts again; one that started at level 2 does not.
    ztest::finish_levels_up_to(levels_per_set, [](int n) { return n == 3 ? 120 : 100; });
    EXPECT_EQ(current_intro_times().set_done, "Set done in 61.5 s, best 60.0 s, +1.5");
    begin_set_total();
    ztest::play_on_to_level(2);
    ztest::finish_levels_up_to(levels_per_set, [](int) { return 10; });
    EXPECT_EQ(current_intro_times().set_done, "");
    best_runs = best_run_table{};
    load_best_runs();
    EXPECT_EQ(best_runs.totals[this_demo_program() == demo_program::zarnok ? 0 : 1][0], 800u);
}

// Two games at once: the second to finish the set read the totals before the first saved its
// better one, which the file keeps.
TEST_F(best_runs_test, two_games_at_once_keep_the_better_set_total) {
    ztest::choose_level_set(0);
    const auto finish_set = [](uint32_t each) {
        begin_set_total();
        ztest::finish_levels_up_to(levels_per_set, [each](int) { return each; });
    };
    const best_run_table other_start = best_runs;
    finish_set(100);
    best_runs = other_start; // the other game, started before, knows no total yet
    finish_set(120);
    const size_t program = this_demo_program() == demo_program::zarnok ? 0 : 1;
    EXPECT_EQ(best_runs.totals[program][0], 800u) << "what the file holds is shown";
    best_runs = best_run_table{};
    load_best_runs();
    EXPECT_EQ(best_runs.totals[program][0], 800u) << read_file(totals_path());
}

TEST(best_run_texts, times_and_differences_as_shown) {
    EXPECT_EQ(run_seconds_text(268), "20.1");
    EXPECT_EQ(run_seconds_text(0), "0.0");
    EXPECT_EQ(run_seconds_text(267), "20.0"); // 20.025 s
    EXPECT_EQ(run_difference_text(279, 268), "+0.8");
    EXPECT_EQ(run_difference_text(250, 268), "-1.3"); // 18.8 s against 20.1 s as shown
    EXPECT_EQ(run_difference_text(268, 268), "+0.0");
}

TEST(best_run_totals, the_totals_file_names_each_line_it_cannot_use) {
    std::vector<std::string> warnings;
    const totals_table t = parse_totals("# c\nzarnok.brannock = 2280\nzarnok-js.zarnok = x\n"
                                        "zarnok.nowhere = 3\n",
                                        "F", warnings);
    EXPECT_EQ(t[0][1], 2280u);
    EXPECT_EQ(t[1][0], 0u);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].rfind("F:3: ", 0), 0u) << warnings[0];
    EXPECT_EQ(warnings[1].rfind("F:4: ", 0), 0u) << warnings[1];
    std::vector<std::string> none;
    EXPECT_EQ(parse_totals(format_totals(t), "F", none), t);
    EXPECT_TRUE(none.empty());
}

} // namespace
