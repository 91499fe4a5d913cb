// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The level checker's picture sizes, read from BMP headers made by hand and from the game's own
// pictures, and the play core's sprite table filled from them: the hit tests it runs read these
// sides, so a wrong one changes what hits.
#include "bmpsize.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "level/level.h"
#include "temp_dir.h"

namespace {

void put_32(std::vector<uint8_t> &bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// The first `length` bytes of a BMP file with this magic, info header size and sides.
std::vector<uint8_t> header(const char *magic, uint32_t info, int32_t w, int32_t h,
                            size_t length = 54) {
    std::vector<uint8_t> bytes(54, 0);
    bytes[0] = static_cast<uint8_t>(magic[0]);
    bytes[1] = static_cast<uint8_t>(magic[1]);
    put_32(bytes, 2, 54 + 3 * 4);
    put_32(bytes, 10, 54);
    put_32(bytes, 14, info);
    put_32(bytes, 18, static_cast<uint32_t>(w));
    put_32(bytes, 22, static_cast<uint32_t>(h));
    bytes.resize(length);
    return bytes;
}

struct header_case {
    const char *name;
    std::vector<uint8_t> bytes;
    bool ok;
    bmp_size size;   // when ok
    const char *why; // part of the reason when not
};

TEST(LevelcheckBmpSize, HeadersMadeByHand) {
    const header_case cases[] = {
        {"the game's kind: 40-byte info header", header("BM", 40, 32, 64), true, {32, 64}, ""},
        {"a version 5 header", header("BM", 124, 16, 16), true, {16, 16}, ""},
        {"top-down: a negative height", header("BM", 40, 32, -64), true, {32, 64}, ""},
        {"just the sides, nothing after", header("BM", 40, 7, 3, 26), true, {7, 3}, ""},
        {"the largest side the game takes", header("BM", 40, 4096, 1), true, {4096, 1}, ""},
        {"cut before the height ends", header("BM", 40, 32, 64, 25), false, {}, "cut short at 25"},
        {"an empty file", header("BM", 40, 32, 64, 0), false, {}, "cut short at 0"},
        {"another magic", header("MB", 40, 32, 64), false, {}, "not a BMP"},
        {"the old OS/2 header", header("BM", 12, 32, 64), false, {}, "12 bytes"},
        {"an info header of no known size", header("BM", 41, 32, 64), false, {}, "41 bytes"},
        {"no height", header("BM", 40, 32, 0), false, {}, "32 x 0"},
        {"no width", header("BM", 40, 0, 64), false, {}, "0 x 64"},
        {"a negative width", header("BM", 40, -32, 64), false, {}, "-32 x 64"},
        {"the most negative height", header("BM", 40, 32, INT32_MIN), false, {}, "2147483648"},
        {"too tall for the game", header("BM", 40, 32, -4097), false, {}, "32 x 4097"},
        {"too wide for the game", header("BM", 40, 4097, 64), false, {}, "4097 x 64"},
    };
    for (const header_case &c : cases) {
        SCOPED_TRACE(c.name);
        bmp_size size{-1, -1};
        std::string why;
        ASSERT_EQ(bmp_size_of_header(c.bytes.data(), c.bytes.size(), size, why), c.ok) << why;
        if (c.ok) {
            EXPECT_EQ(size.w, c.size.w);
            EXPECT_EQ(size.h, c.size.h);
        } else {
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
            EXPECT_EQ(size.w, -1) << "a refused header leaves the size as it was";
        }
    }
}

TEST(LevelcheckBmpSize, Files) {
    const ztest::temp_dir dir;
    const std::string &base = dir.path();
    const std::vector<uint8_t> good = header("BM", 40, 20, 30);
    dir.write("good.bmp", good.data(), good.size());
    ASSERT_EQ(mkfifo((base + "/fifo.bmp").c_str(), 0600), 0);

    bmp_size size{};
    std::string why;
    EXPECT_TRUE(bmp_size_of_file(base + "/good.bmp", size, why)) << why;
    EXPECT_EQ(size.w, 20);
    EXPECT_EQ(size.h, 30);
    EXPECT_FALSE(bmp_size_of_file(base + "/none.bmp", size, why));
    EXPECT_NE(why.find("No such file"), std::string::npos) << why;
    // Refused at once, not waited on for a writer.
    EXPECT_FALSE(bmp_size_of_file(base + "/fifo.bmp", size, why));
    EXPECT_EQ(why, "not a regular file");
    EXPECT_FALSE(bmp_size_of_file(base, size, why));

    // The game's own sprites: the hero and the grannies stand two cells wide and four tall, a
    // shot is one cell.
    const char *game = getenv("ZNK_GAME_DIR");
    ASSERT_NE(game, nullptr);
    const struct {
        const char *path;
        bmp_size size;
    } shipped[] = {
        {"/img/hero/hero1.bmp", {32, 64}},
        {"/img/hero/hero_shot4.bmp", {32, 64}},
        {"/img/grandma/evil8.bmp", {32, 64}},
        {"/img/shot.bmp", {16, 16}},
    };
    for (const auto &s : shipped) {
        SCOPED_TRACE(s.path);
        ASSERT_TRUE(bmp_size_of_file(game + std::string(s.path), size, why)) << why;
        EXPECT_EQ(size.w, s.size.w);
        EXPECT_EQ(size.h, s.size.h);
    }
}

} // namespace

namespace {

bool same(const sprite_size &a, const sprite_size &b) {
    return a.w == b.w && a.h == b.h;
}

// A resource directory of the game's pictures in dir, each linked, with one left out.
std::string pictures_without(const ztest::temp_dir &dir, const std::string &game,
                             const char *left_out) {
    const std::string &base = dir.path();
    mkdir((base + "/img").c_str(), 0700);
    mkdir((base + "/img/hero").c_str(), 0700);
    mkdir((base + "/img/grandma").c_str(), 0700);
    const char *const names[] = {"img/shot.bmp",
                                 "img/hero/hero1.bmp",
                                 "img/hero/hero2.bmp",
                                 "img/hero/hero3.bmp",
                                 "img/hero/hero4.bmp",
                                 "img/hero/hero_jump1.bmp",
                                 "img/hero/hero_shot1.bmp",
                                 "img/hero/hero_shot2.bmp",
                                 "img/hero/hero_shot3.bmp",
                                 "img/hero/hero_shot4.bmp"};
    for (const char *name : names) {
        if (strcmp(name, left_out) != 0) {
            symlink((game + "/" + name).c_str(), (base + "/" + name).c_str());
        }
    }
    for (int f = 1; f <= 8; ++f) {
        const std::string name = "img/grandma/evil" + std::to_string(f) + ".bmp";
        if (name != left_out) {
            symlink((game + "/" + name).c_str(), (base + "/" + name).c_str());
        }
    }
    return base;
}

} // namespace

TEST(LevelcheckBmpSize, SpriteTableFromTheGamesPictures) {
    const char *game = getenv("ZNK_GAME_DIR");
    ASSERT_NE(game, nullptr);
    sprite_table = sprite_sizes{};
    ASSERT_TRUE(note_picture_sizes(game));
    const sprite_size body{32, 64};
    const sprite_size none{0, 0};
    // Nine hero pictures by slot; the slots after them have none, so a hero frame there is
    // never placed and never hit.
    for (size_t i = 0; i < sprite_table.hero.size(); ++i) {
        EXPECT_TRUE(same(sprite_table.hero[i], i < 9 ? body : none)) << "hero slot " << i;
    }
    EXPECT_TRUE(same(sprite_table.shot, sprite_size{16, 16}));
    // The one enemy set the game ships, its eight drawn frames; the other sets have none.
    for (size_t set = 0; set < sprite_table.enemy.size(); ++set) {
        for (size_t f = 0; f < sprite_table.enemy[set].size(); ++f) {
            EXPECT_TRUE(same(sprite_table.enemy[set][f], set == 0 && f < 8 ? body : none))
                << "enemy set " << set << " frame " << f;
        }
    }

    // One picture missing anywhere refuses the whole table and leaves the one before.
    const sprite_sizes before = sprite_table;
    for (const char *left_out :
         {"img/shot.bmp", "img/hero/hero_shot4.bmp", "img/grandma/evil8.bmp"}) {
        SCOPED_TRACE(left_out);
        const ztest::temp_dir dir;
        const std::string res = pictures_without(dir, game, left_out);
        sprite_table.shot = sprite_size{1, 1};
        EXPECT_FALSE(note_picture_sizes(res.c_str()));
        EXPECT_TRUE(same(sprite_table.shot, sprite_size{1, 1}));
        sprite_table = before;
    }
}
