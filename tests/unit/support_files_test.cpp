// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Checked file opening: what is refused without waiting, size bounds, picture headers, and the
// standard descriptors kept open.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "level/level.h"
#include "support/files.h"
#include "unit/level_fixture_test.h"

namespace {

using lvtest::temp_dir;

// Runs call with a watchdog that gives it a generous time. A call stuck opening a FIFO is
// released by opening the FIFO's other end, so that the test fails instead of hanging. (The
// call stays on the test's thread: SDL keeps its error text per thread.)
template <typename Call> auto without_waiting(const std::string &path, Call call) {
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    int other_end = -1;
    std::thread watchdog([&] {
        if (finished.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
            other_end = open(path.c_str(), O_RDWR | O_NONBLOCK);
        }
    });
    auto result = call(path);
    done.set_value();
    watchdog.join();
    EXPECT_EQ(other_end, -1) << path << ": still waiting after 10 s";
    if (other_end >= 0) {
        close(other_end);
    }
    return result;
}

std::string sdl_error() {
    return SDL_GetError();
}

// A BMP file header and a 40-byte info header declaring w x h at 24 bits, and no pixels.
std::vector<unsigned char> bmp_header(int32_t w, int32_t h, uint32_t info_size = 40) {
    std::vector<unsigned char> bytes(54, 0);
    auto put = [&](size_t at, uint32_t v, int count) {
        for (int i = 0; i < count; ++i) {
            bytes[at + i] = static_cast<unsigned char>(v >> (8 * i));
        }
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, 54, 4);
    put(10, 54, 4);
    put(14, info_size, 4);
    if (info_size == 12) { // 16-bit sides, one plane, bits per pixel
        put(18, static_cast<uint32_t>(w), 2);
        put(20, static_cast<uint32_t>(h), 2);
        put(22, 1, 2);
        put(24, 24, 2);
    } else {
        put(18, static_cast<uint32_t>(w), 4);
        put(22, static_cast<uint32_t>(h), 4);
        put(26, 1, 2);
        put(28, 24, 2);
    }
    return bytes;
}

class checked_files : public ::testing::Test {
  protected:
    std::string fifo(const char *name) {
        const std::string path = dir.path() + "/" + name;
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
        return path;
    }
    std::string sparse(const char *name, off_t size) {
        const std::string path = dir.write(name, nullptr, 0);
        EXPECT_EQ(truncate(path.c_str(), size), 0);
        return path;
    }
    temp_dir dir;
};

TEST_F(checked_files, what_is_not_a_usable_regular_file_is_refused_at_once) {
    struct row {
        std::string path;
        int64_t limit;
        const char *reason;
    };
    const row rows[] = {
        {fifo("nobody.writes"), any_size, "not a regular file"},
        {"/dev/zero", any_size, "not a regular file"},
        {dir.path(), any_size, "not a regular file"},
        {dir.path() + "/missing", any_size, "No such file or directory"},
        {sparse("big", 101), 100,
         "file of 101 bytes is larger than the 100 bytes the game can use"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.path);
        const std::string error = without_waiting(r.path, [&](const std::string &p) {
            const int fd = open_regular_file(p.c_str(), r.limit);
            if (fd >= 0) {
                close(fd);
                return std::string("opened");
            }
            return std::string(last_file_error());
        });
        EXPECT_EQ(error, r.reason);
    }
}

TEST_F(checked_files, a_regular_file_within_its_bound_is_read_through_the_stream) {
    const std::string path = dir.write("ten", "0123456789", 10);
    SDL_RWops *stream = open_regular_stream(path.c_str(), 10);
    ASSERT_NE(stream, nullptr) << SDL_GetError();
    char text[16] = {};
    EXPECT_EQ(SDL_RWread(stream, text, 1, sizeof text), 10u);
    EXPECT_STREQ(text, "0123456789");
    EXPECT_EQ(SDL_RWclose(stream), 0);
    EXPECT_EQ(open_regular_stream(path.c_str(), 9), nullptr);
}

TEST_F(checked_files, pictures_declaring_more_than_the_bound_are_refused_before_loading) {
    const std::string too_large = "larger than the 4096 x 4096 the game can use";
    struct row {
        std::vector<unsigned char> header;
        const char *shown; // nullptr: the bound lets it through to the loader
    };
    const row rows[] = {
        {bmp_header(30000, 30000), "picture of 30000 x 30000 pixels is "},
        {bmp_header(4097, 16), "picture of 4097 x 16 pixels is "},
        {bmp_header(16, -30000), "picture of 16 x 30000 pixels is "},  // stored top-down
        {bmp_header(5000, 10, 12), "picture of 5000 x 10 pixels is "}, // the old 12-byte header
        {bmp_header(4096, 4096), nullptr},
        {bmp_header(4096, -4096), nullptr},
    };
    for (const row &r : rows) {
        const std::string path = dir.write("p.bmp", r.header.data(), r.header.size());
        SDL_ClearError();
        SDL_Surface *picture = load_picture_file(path.c_str());
        // None of these files holds its pixels: the loader itself refuses what the bound
        // lets through.
        EXPECT_EQ(picture, nullptr);
        SDL_FreeSurface(picture);
        const std::string error = SDL_GetError();
        if (r.shown) {
            EXPECT_EQ(error, r.shown + too_large);
        } else {
            EXPECT_EQ(error.find(too_large), std::string::npos) << error;
            EXPECT_NE(error, "");
        }
    }
}

TEST_F(checked_files, a_usable_picture_loads_and_a_fifo_picture_does_not_wait) {
    SDL_Surface *made = SDL_CreateRGBSurfaceWithFormat(0, 24, 10, 24, SDL_PIXELFORMAT_BGR24);
    ASSERT_NE(made, nullptr);
    const std::string path = dir.path() + "/small.bmp";
    ASSERT_EQ(SDL_SaveBMP(made, path.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(made);
    SDL_Surface *loaded = load_picture_file(path.c_str());
    ASSERT_NE(loaded, nullptr) << SDL_GetError();
    EXPECT_EQ(loaded->w, 24);
    EXPECT_EQ(loaded->h, 10);
    SDL_FreeSurface(loaded);

    const std::string error = without_waiting(fifo("picture.bmp"), [](const std::string &p) {
        SDL_Surface *s = load_picture_file(p.c_str());
        SDL_FreeSurface(s);
        return s ? std::string("loaded") : sdl_error();
    });
    EXPECT_EQ(error, "not a regular file");
}

TEST_F(checked_files, a_level_that_is_a_fifo_or_a_device_is_not_loaded) {
    for (const std::string &path : {fifo("level.zlv"), std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        level_rec *record = without_waiting(
            path, [](const std::string &p) { return load_level(player, p.c_str()); });
        EXPECT_EQ(record, nullptr);
        release_level(record);
    }
}

// In a child process: the test's own output must survive the closed descriptors.
TEST(standard_descriptors, closed_ones_are_opened_onto_dev_null_before_anything_else) {
    struct stat null_info {};
    ASSERT_EQ(stat("/dev/null", &null_info), 0);
    for (const std::vector<int> &closed : {std::vector<int>{0}, {1}, {2}, {0, 1, 2}, {1, 2}}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int fd : closed) {
                close(fd);
            }
            open_standard_descriptors();
            int failures = 0;
            for (int fd = 0; fd <= 2; ++fd) {
                struct stat info {};
                const bool was_closed = std::find(closed.begin(), closed.end(), fd) != closed.end();
                if (fstat(fd, &info) != 0 ||
                    (was_closed && (info.st_rdev != null_info.st_rdev || !S_ISCHR(info.st_mode)))) {
                    ++failures;
                }
            }
            // The next file opened is not one of the three.
            const int next = open("/dev/null", O_RDONLY);
            _exit(failures == 0 && next > 2 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "closed: " << closed.size() << " starting with " << closed[0];
    }
}

} // namespace
