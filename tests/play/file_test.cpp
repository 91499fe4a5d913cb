// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Level files and level sets: the byte layout, short and long files, item kinds, the sets'
// order, a --run file, and what cannot be opened.
#include "play/play_fixture.h"

#include <set>

#include <sys/stat.h>
#include <unistd.h>

using namespace playtest;

namespace {

// Stores v lowest byte first, so 500 (0x1F4) becomes F4 01 00 00. The cast to unsigned keeps the
// shifts plain for negative values too. Nothing checks the range: at + 3 must lie inside bytes.
void put32(std::vector<unsigned char> &bytes, size_t at, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<unsigned char>(u >> (8 * i));
    }
}

class level_file : public play_test {
  protected:
    temp_dir dir;
};

// The offsets are written out as numbers, so a field of level_rec that moves or changes size fails
// here. Both ways of loading must give the same record and the same play state.
TEST_F(level_file, fields_are_read_from_their_file_offsets) {
    std::vector<unsigned char> bytes(sizeof(level_rec), 0);
    memcpy(bytes.data(), "Caves", 6);
    put32(bytes, 256 + 4 * 0, 0);      // enemy slot 0 empty
    put32(bytes, 256 + 4 * 1, 500);    // enemy slot 1
    put32(bytes, 256 + 4 * 49, 900);   // enemy slot 49
    put32(bytes, 456, 77);             // start cell
    // The cells begin at 460, right after the four bytes of the start cell, and take 8 bytes each:
    // 460 + 8 * 100 = 1260. The solid byte follows the four bytes of the tile.
    put32(bytes, 1260, 9);             // tile of cell 100
    bytes[1264] = 1;                   // solid byte of cell 100
    // 8000 cells of 8 bytes end at 460 + 64000 = 64460, where the items begin. An item is its cell
    // and then its type, four bytes each.
    put32(bytes, 64460 + 8 * 3, 1234); // item slot 3: cell
    put32(bytes, 64460 + 8 * 3 + 4, 2);
    for (const bool from_file : {true, false}) {
        SCOPED_TRACE(from_file ? "from the file" : "from its bytes");
        // These values differ from what a load must leave, and they are set again on each pass
        // because the first load has already put them right.
        state.hero.frame = 7;
        state.hero.facing = 0;
        state.exit_reached_in_tick = true;
        level_rec *r =
            from_file ? load_level(state, dir.write("full.zlv", bytes.data(), bytes.size()).c_str())
                      : load_level_bytes(state, bytes.data(), bytes.size());
        ASSERT_NE(r, nullptr);
        EXPECT_STREQ(r->title, "Caves");
        EXPECT_EQ(r->start_cell, 77);
        EXPECT_EQ(r->cells[100].tile, 9);
        EXPECT_EQ(r->cells[100].solid, 1);
        EXPECT_EQ(r->cells[101].solid, 0);
        EXPECT_EQ(r->items[3].cell, 1234);
        EXPECT_EQ(r->items[3].type, 2);
        // Loading puts the hero at the start, facing right, and fills the enemy table.
        EXPECT_EQ(state.hero.cell, 77);
        EXPECT_EQ(state.hero.frame, 0);
        EXPECT_EQ(state.hero.facing, 1);
        // A zero in the file's enemy slot marks it empty, which the table shows as kind -1. A slot
        // with a cell becomes an enemy of kind 0 in the same position, so gaps between slots are
        // kept.
        EXPECT_EQ(state.evil[0].kind, -1);
        EXPECT_EQ(state.evil[1].kind, 0);
        EXPECT_EQ(state.evil[1].cell, 500);
        EXPECT_EQ(state.evil[1].dir, 0);
        EXPECT_EQ(state.evil[1].sprites, &evil_gfx[0]);
        EXPECT_EQ(state.evil[49].cell, 900);
        EXPECT_EQ(state.evil[2].kind, -1);
        EXPECT_FALSE(state.exit_reached_in_tick) << "an exit of the level before is not this one's";
        release_level(r);
    }
}

TEST_F(level_file, a_300_byte_file_leaves_the_rest_zero) {
    // 300 bytes hold the 256 of the title and 44 more, which is exactly enemy slots 0 to 10. The
    // filler is not zero, so the zeros found from byte 300 on cannot have come from the file.
    std::vector<unsigned char> bytes(300, 0x11);
    memcpy(bytes.data(), "Short", 6);
    for (int i = 0; i < 11; ++i) {
        put32(bytes, 256 + 4 * i, 1000 + i);
    }
    // The start cell lies beyond the end of this file and so reads as 0. Starting from 333 shows
    // that the load really moved the hero there.
    state.hero.cell = 333;
    level_rec *r = load_level(state, dir.write("short.zlv", bytes.data(), bytes.size()).c_str());
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->title, "Short");
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(state.evil[i].cell, 1000 + i) << i;
        EXPECT_EQ(state.evil[i].kind, 0) << i;
    }
    for (int i = 11; i < max_enemies; ++i) {
        EXPECT_EQ(state.evil[i].kind, -1) << i;
    }
    EXPECT_EQ(r->start_cell, 0);
    EXPECT_EQ(state.hero.cell, 0);
    // Going over the raw bytes covers the rest of the enemy slots, the start cell, all cells and
    // all items without naming each field.
    const auto *raw = reinterpret_cast<const unsigned char *>(r);
    for (size_t at = 300; at < sizeof(level_rec); ++at) {
        ASSERT_EQ(raw[at], 0) << at;
    }
    release_level(r);
}

TEST_F(level_file, longer_and_empty_files_and_a_title_without_end) {
    // The file is 5000 bytes longer than a record and has no zero byte anywhere, so the title can
    // only end where the loader ends it.
    std::vector<unsigned char> bytes(sizeof(level_rec) + 5000, 'x');
    level_rec *r = load_level(state, dir.write("long.zlv", bytes.data(), bytes.size()).c_str());
    ASSERT_NE(r, nullptr);
    // The title filled its whole field; it is cut inside it.
    EXPECT_EQ(strlen(r->title), 255u);
    // The last item slot is still filled from the file: four bytes of 'x' (0x78) make this number.
    // Only what lies past the record is dropped.
    EXPECT_EQ(r->items[49].type, 0x78787878);
    release_level(r);

    // An empty file is not an error. It gives a record of zeros, with an empty title and no
    // enemies, unlike the missing file and the null path below, which give nullptr and leave the
    // hero where it was.
    r = load_level(state, dir.write("empty.zlv", nullptr, 0).c_str());
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->title, "");
    for (int i = 0; i < max_enemies; ++i) {
        EXPECT_EQ(state.evil[i].kind, -1);
    }
    release_level(r);

    state.hero.cell = 55;
    EXPECT_EQ(load_level(state, (dir.path() + "/missing.zlv").c_str()), nullptr);
    EXPECT_EQ(load_level(state, nullptr), nullptr);
    EXPECT_EQ(state.hero.cell, 55);
}

// The level-set files are found relative to the working directory.
class level_sets : public level_file {
  protected:
    // The old directory must be noted before chdir, as TearDown goes back to it. Only levels 1 and
    // 8 of the first set and level 1 of the second exist; the tests count on the others being
    // missing.
    void SetUp() override {
        level_file::SetUp();
        ASSERT_NE(getcwd(old_cwd, sizeof(old_cwd)), nullptr);
        write_level("level/level1.zlv", "own 1", 30);
        write_level("level/level8.zlv", "own 8", 31);
        write_level("Brannock/level/level1.zlv", "old 1", 32);
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
    }
    // The working directory belongs to the whole process, so without this step the tests that
    // follow would run inside this test's directory.
    void TearDown() override {
        ASSERT_EQ(chdir(old_cwd), 0);
        level_file::TearDown();
    }
    // Writes the record's memory as the file. Item 0 has type 9, outside the kinds 1 to 5 that a
    // load rolls, and item 1 has a cell but type 0, which counts as empty. The record comes from
    // calloc in new_level, hence the plain free.
    void write_level(const char *name, const char *title, int start) {
        level_rec *r = new_level(title);
        r->start_cell = start;
        r->items[0] = {900, 9};
        r->items[1] = {901, 0};
        dir.write(name, r, sizeof(level_rec));
        free(r);
    }
    // load_next_level with standard error captured.
    std::string next_level(uint32_t seed = 1) {
        // Only the load runs between the two capture calls, so the returned text is exactly what
        // that load printed; an empty string means it reported nothing.
        testing::internal::CaptureStderr();
        load_next_level(state, seed);
        return testing::internal::GetCapturedStderr();
    }
    char old_cwd[4096];
};

TEST_F(level_sets, next_level_of_the_set_and_wrap_after_eight) {
    struct row {
        int set;
        int before;
        const char *title; // nullptr: no such file
        int after;
    };
    // From level 7 the next is 8, and from 8 it is 1 again within the same set. A missing level 4
    // still moves the counter to 4. Set 5 does not exist and plays the first set's files.
    const row rows[] = {
        {0, 0, "own 1", 1}, {0, 7, "own 8", 8}, {0, 8, "own 1", 1},
        {1, 8, "old 1", 1}, {0, 3, nullptr, 4}, {5, 0, "own 1", 1},
    };
    for (const row &c : rows) {
        SCOPED_TRACE("set " + std::to_string(c.set) + " from level " + std::to_string(c.before));
        cur_levels = c.set;
        cur_level = c.before;
        // A scrolled view and a flying shot are left over on purpose for each row: the load must
        // clear both, while score and lives pass through it.
        state.offset = 48;
        state.emiter[7].flying = 1;
        state.score = 33;
        state.lives = 2;
        const std::string said = next_level();
        EXPECT_EQ(cur_level, c.after);
        EXPECT_EQ(state.offset, 0);
        EXPECT_EQ(state.emiter[7].flying, 0);
        EXPECT_EQ(state.score, 33) << "score and lives carry over";
        EXPECT_EQ(state.lives, 2);
        if (!c.title) {
            EXPECT_EQ(state.level, nullptr);
            EXPECT_EQ(said, "Error level map level/level4.zlv not found!");
            EXPECT_STREQ(loaded_level_path(), "");
            continue;
        }
        EXPECT_EQ(said, "");
        ASSERT_NE(state.level, nullptr);
        EXPECT_STREQ(state.level->title, c.title);
        EXPECT_EQ(state.hero.cell, state.level->start_cell);
        EXPECT_NE(state.level->items[0].type, 0);
        EXPECT_EQ(state.level->items[1].type, 0) << "an empty slot stays empty";
    }
}

TEST_F(level_sets, item_kinds_are_rolled_one_to_five_from_the_seed) {
    // Every second slot gets an item, 25 of the 50, so eight seeds give the 200 draws. The odd
    // slots stay empty and must not be given a kind.
    level_rec *r = new_level("Many items");
    for (int i = 0; i < max_items; i += 2) {
        r->items[i] = {1000 + i, 9};
    }
    dir.write("many.zlv", r, sizeof(level_rec));
    free(r);
    // With custom_level set, load_next_level opens the path in custom_lvl instead of a level of
    // the sets. The name is relative and is found because SetUp changed the directory.
    custom_level = 1;
    snprintf(custom_lvl, sizeof(custom_lvl), "many.zlv");
    std::set<int> seen;
    std::vector<std::vector<int>> rolls;
    // 200 draws: the chance that one of five equally likely kinds is never drawn is 1e-18.
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        load_next_level(state, seed);
        ASSERT_NE(state.level, nullptr);
        std::vector<int> kinds;
        for (int i = 0; i < max_items; ++i) {
            if (i % 2) {
                EXPECT_EQ(state.level->items[i].type, 0) << i;
                continue;
            }
            EXPECT_GE(state.level->items[i].type, 1) << i;
            EXPECT_LE(state.level->items[i].type, 5) << i;
            seen.insert(state.level->items[i].type);
            kinds.push_back(state.level->items[i].type);
        }
        rolls.push_back(kinds);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5})) << "every kind turns up";
    // Seed 3 was the third pass, so its kinds are in rolls[2]. Seeds 4 to 8 were played in
    // between, so the kinds may depend on the seed alone and not on earlier loads. Slot 10 is
    // entry 5, since only even slots were kept.
    load_next_level(state, 3);
    ASSERT_NE(state.level, nullptr);
    for (int i = 0; i < max_items; i += 2) {
        EXPECT_EQ(state.level->items[i].type, rolls[2][static_cast<size_t>(i / 2)])
            << "the same seed, the same kinds";
    }
}

TEST_F(level_sets, a_run_level_is_played_again_and_keeps_the_level_counter) {
    // The file belongs to the second set while cur_levels is still 0, so the title "old 1" can
    // only come from the run path. With the counter at 3 the sets would have asked for level 4.
    custom_level = 1;
    snprintf(custom_lvl, sizeof(custom_lvl), "Brannock/level/level1.zlv");
    cur_level = 3;
    EXPECT_EQ(next_level(), "");
    ASSERT_NE(state.level, nullptr);
    EXPECT_STREQ(state.level->title, "old 1");
    EXPECT_STREQ(loaded_level_path(), "Brannock/level/level1.zlv");
    // Finish it: the same file comes back, the counter does not move.
    state.hero.cell = 5;
    EXPECT_EQ(next_level(), "");
    ASSERT_NE(state.level, nullptr);
    EXPECT_STREQ(state.level->title, "old 1");
    EXPECT_EQ(state.hero.cell, 32);
    EXPECT_EQ(cur_level, 3);
    // A path that fills the whole buffer without an end is cut, not overrun; the cut name
    // opens nothing, and the level sets take over.
    memset(custom_lvl, 'a', sizeof(custom_lvl));
    EXPECT_EQ(next_level(), "Error level map " + std::string(255, 'a') + " not found!");
    ASSERT_NE(state.level, nullptr);
    // The sets begin at level 1 after a failed run file, although the counter stood at 3.
    EXPECT_STREQ(state.level->title, "own 1");
    EXPECT_STREQ(loaded_level_path(), "level/level1.zlv");
}

TEST_F(level_sets, a_run_file_that_has_gone_is_reported_and_the_level_sets_follow) {
    level_rec *r = new_level("run level");
    dir.write("run.zlv", r, sizeof(level_rec));
    free(r);
    custom_level = 1;
    snprintf(custom_lvl, sizeof(custom_lvl), "run.zlv");
    EXPECT_EQ(next_level(), "");
    ASSERT_NE(state.level, nullptr);
    EXPECT_STREQ(state.level->title, "run level");

    // Replaced by a FIFO during play: refused without waiting, as a missing file is.
    ASSERT_EQ(unlink("run.zlv"), 0);
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here. A loader
    // that waited would hang this test rather than fail it.
    ASSERT_EQ(mkfifo("run.zlv", 0600), 0);
    state.score = 70;
    state.lives = 4;
    EXPECT_EQ(next_level(), "Error level map run.zlv not found!");
    ASSERT_NE(state.level, nullptr);
    EXPECT_STREQ(state.level->title, "own 1");
    // The run file is given up for good: with the flag cleared, the next call no longer tries
    // run.zlv.
    EXPECT_EQ(custom_level, 0);
    EXPECT_EQ(cur_level, 1);
    EXPECT_EQ(state.hero.cell, 30);
    EXPECT_EQ(state.score, 70);
    EXPECT_EQ(state.lives, 4);
    // From then on the level sets are played: the next level is level 2, here missing.
    EXPECT_EQ(next_level(), "Error level map level/level2.zlv not found!");
    EXPECT_EQ(state.level, nullptr);
}

TEST_F(level_sets, a_missing_first_level_of_a_set_is_reported) {
    ASSERT_EQ(unlink("Brannock/level/level1.zlv"), 0);
    cur_levels = 1;
    EXPECT_EQ(next_level(), "Error level map Brannock/level/level1.zlv not found!");
    EXPECT_EQ(state.level, nullptr);
    cur_levels = 0;
    // A failed load also moves the counter on, so it is set back to 0; otherwise the next call
    // would ask for level 2, which is missing here.
    cur_level = 0;
    EXPECT_EQ(next_level(), "");
    ASSERT_NE(state.level, nullptr);
    EXPECT_STREQ(state.level->title, "own 1");
}

TEST_F(level_sets, without_a_level_the_tick_and_the_frame_do_nothing) {
    cur_levels = 0;
    cur_level = 2; // level 3 does not exist
    next_level();
    ASSERT_EQ(state.level, nullptr);
    state.hero.cell = 100;
    state.hero.x = 5;
    // With a level loaded, lives below zero would make the frame report the game over, and the
    // held key would move the hero. Both must stay out here.
    state.lives = -1;
    tick(hold_right);
    frame();
    EXPECT_EQ(state.hero.cell, 100);
    EXPECT_EQ(state.hero.x, 5) << "nothing placed";
    EXPECT_TRUE(events.empty()) << "no exit, no game over";
    EXPECT_TRUE(tile_solid_safe(state, 100));
    EXPECT_EQ(tile_block_safe(state, 100), -1);
}

} // namespace
