// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The one writer of whole files: two writers at once, one held between its write and its
// rename, never tear the file or each other's temporary file; a size limit is a failed write
// that leaves nothing behind.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include "support/atomic_file.h"

namespace {

struct AtomicFileTest : ::testing::Test {
    std::string dir;
    void SetUp() override {
        char name[] = "/tmp/znk-atomic-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override {
        const std::string rm = "rm -rf '" + dir + "'";
        ASSERT_EQ(system(rm.c_str()), 0);
    }
    static std::string read(const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        DIR *d = opendir(dir.c_str());
        while (const dirent *e = readdir(d)) {
            if (e->d_name[0] != '.') {
                found.emplace_back(e->d_name);
            }
        }
        closedir(d);
        return found;
    }
};

// The texts of the writers: each whole, each told from the others and from any part of one.
std::string text_of(char writer, size_t size) {
    return std::string(size, writer) + "\n";
}

bool whole_text(const std::string &text, size_t size) {
    return text.size() == size + 1 && text.find_first_not_of(text[0]) == size;
}

// Writer A is held after its text is written, before its rename; writer B saves whole
// meanwhile. A's temporary file still holds A's text (no writer opens another's), the file is
// B's whole text until A renames, and then A's.
TEST_F(AtomicFileTest, AWriterHeldBeforeItsRenameKeepsItsOwnText) {
    const std::string path = dir + "/scores";
    const size_t size = 200000;
    std::string reason_a;
    atomic_file a;
    ASSERT_TRUE(atomic_open(a, path, reason_a)) << reason_a;
    const std::string text_a = text_of('a', size);
    ASSERT_TRUE(atomic_append(a, text_a.data(), text_a.size(), reason_a)) << reason_a;
    std::string reason_b;
    EXPECT_TRUE(replace_file(path, text_of('b', size), reason_b)) << reason_b;
    EXPECT_EQ(read(path), text_of('b', size));
    EXPECT_EQ(read(a.temp), text_a) << "the held writer's text is its own";
    EXPECT_TRUE(atomic_commit(a, reason_a)) << reason_a;
    EXPECT_EQ(read(path), text_a);
    EXPECT_EQ(names(), std::vector<std::string>{"scores"}) << "no temporary file left";
}

// Unforced, many writers against one reader: every read is one writer's whole text.
TEST_F(AtomicFileTest, ConcurrentWritersNeverShowAReaderAPart) {
    const std::string path = dir + "/settings.ini";
    const size_t size = 50000;
    std::string reason;
    ASSERT_TRUE(replace_file(path, text_of('0', size), reason)) << reason;
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::atomic<int> reads{0};
    std::thread reader([&] {
        while (!done) {
            if (!whole_text(read(path), size)) {
                ++torn;
            }
            ++reads;
        }
    });
    std::vector<std::thread> writers;
    std::atomic<int> failed{0};
    for (char w = 'a'; w < 'e'; ++w) {
        writers.emplace_back([&, w] {
            for (int i = 0; i < 40; ++i) {
                std::string why;
                failed += replace_file(path, text_of(w, size), why) ? 0 : 1;
            }
        });
    }
    for (std::thread &t : writers) {
        t.join();
    }
    done = true;
    reader.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_TRUE(whole_text(read(path), size));
    EXPECT_EQ(names(), std::vector<std::string>{"settings.ini"}) << "no temporary file left";
}

// Past a size limit (ulimit -f) the write fails with the reason, as on a full disk, the old
// file stays whole and no temporary file is left; the game ignores the signal that would end it.
TEST_F(AtomicFileTest, ASizeLimitIsAFailedWriteThatLeavesNothing) {
    const std::string path = dir + "/settings.ini";
    std::string reason;
    ASSERT_TRUE(replace_file(path, "music_volume = 30\n", reason)) << reason;
    ignore_file_size_signal();
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    for (const rlim_t limit : {rlim_t{0}, rlim_t{2000}}) {
        rlimit low = old;
        low.rlim_cur = limit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
        const bool saved = replace_file(path, std::string(100000, 'x'), reason);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
        EXPECT_FALSE(saved) << limit;
        EXPECT_NE(reason.find("File too large"), std::string::npos) << reason;
        EXPECT_EQ(read(path), "music_volume = 30\n");
        EXPECT_EQ(names(), std::vector<std::string>{"settings.ini"}) << limit;
    }
}

} // namespace
