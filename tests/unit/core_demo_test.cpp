// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The demo file: a recording read back whole, and every kind of bad file refused or cut where
// it ends, never read past.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/demo.h"
#include "level_fixture_test.h"
#include "screens/best_runs.h"

namespace {

// The header the file tests share. A fresh copy comes back on each call, so a test can change its
// own and still encode an unchanged one beside it. Its values are picked to show a field that was
// lost, swapped or narrowed on the way through the file.
demo_header sample_header() {
    demo_header h{};
    h.version = demo_format_version;
    h.program = demo_program::zarnok_js;
    h.frames_per_tick = demo_frames_per_tick;
    // The bytes of the seed and of the level checksum all differ within the number, so a wrong
    // byte order or a dropped half cannot read back as the same value.
    h.seed = 0x01020304;
    h.level_checksum = 0x1122334455667788ull;
    h.level_path = "Brannock/level/level3.zlv";
    h.start.hero.cell = 376;
    h.start.evil[4].kind = 0;
    // A negative cell must keep its sign through the file. The parser takes it as it stands; the
    // ranges of play are checked at play-back, as the StrangerDemo tests show.
    h.start.evil[4].cell = -7;
    h.start.items[2] = level_item{900, 5};
    h.start.score = 120;
    h.start.lives = 3;
    // Close to the top of 32 bits, so a narrower or signed reading of the clock value would not
    // compare equal afterwards.
    h.start.last_fire_ticks = 0xfffffff0u;
    return h;
}

// A whole demo file in memory: the header, one entry per tick and, when ended, the end marker.
// Without the marker it stands for a recording that was broken off. The bytes depend only on the
// arguments, so tests can cut or patch them at fixed offsets.
std::vector<uint8_t> sample_file(int ticks, bool ended) {
    std::vector<uint8_t> bytes = encode_demo_header(sample_header());
    for (int t = 0; t < ticks; ++t) {
        // The inputs are left, right, jump and shoot. Tick 0 holds left and right together, tick 3
        // right alone, tick 4 left and jump, tick 5 shoot alone, so six ticks are needed to see
        // all four.
        const play_input in{t % 2 == 0, t % 3 == 0, t == 4, t == 5};
        encode_demo_entry(demo_entry{in, 7, 1000u + 75u * t, 0xabc0u + t}, bytes);
    }
    if (ended) {
        // The marker carries the number of entries before it. The parser compares that with what
        // it read, so a wrong count here would leave the demo not complete.
        encode_demo_end(static_cast<uint32_t>(ticks), bytes);
    }
    return bytes;
}

TEST(DemoFile, ARecordingReadsBackAsWritten) {
    const std::vector<uint8_t> bytes = sample_file(6, true);
    demo d;
    std::string error;
    ASSERT_TRUE(parse_demo(bytes.data(), bytes.size(), d, error)) << error;
    EXPECT_TRUE(d.complete);
    const demo_header &h = d.header;
    EXPECT_EQ(h.program, demo_program::zarnok_js);
    EXPECT_EQ(h.seed, 0x01020304u);
    EXPECT_EQ(h.level_checksum, 0x1122334455667788ull);
    EXPECT_EQ(h.level_path, "Brannock/level/level3.zlv");
    EXPECT_EQ(h.start.hero.cell, 376);
    EXPECT_EQ(h.start.evil[4].cell, -7);
    EXPECT_EQ(h.start.items[2].type, 5);
    EXPECT_EQ(h.start.score, 120);
    EXPECT_EQ(h.start.last_fire_ticks, 0xfffffff0u);
    // The checks above name only some fields of the start state; equal checksums cover the other
    // kept ones without listing them.
    EXPECT_EQ(play_snapshot_checksum(h.start), play_snapshot_checksum(sample_header().start));
    ASSERT_EQ(d.entries.size(), 6u);
    EXPECT_TRUE(d.entries[0].input.left);
    EXPECT_TRUE(d.entries[3].input.right);
    EXPECT_TRUE(d.entries[4].input.jump);
    EXPECT_TRUE(d.entries[5].input.shoot);
    EXPECT_FALSE(d.entries[5].input.left);
    // The last entry is t = 5: clock 1000 + 75 * 5 = 1375 and state 0xabc0 + 5 = 0xabc5. Checking
    // the last one also shows that the reader kept in step over the five before it.
    EXPECT_EQ(d.entries[5].clock, 1375u);
    EXPECT_EQ(d.entries[5].state, 0xabc5u);
    EXPECT_EQ(d.entries[5].frames, 7);
}

// Each row spoils one thing in a good file, or is no demo at all, and names a part of the message
// it must give. The patched offsets are those of the encoded header, so a change of the format has
// to be followed here.
TEST(DemoFile, BadFilesAreRefusedWithAReason) {
    const std::vector<uint8_t> good = sample_file(3, true);
    // Taken from the encoder, not written as a number, so the cuts and patches behind the header
    // move along when the header grows.
    const size_t header_size = encode_demo_header(sample_header()).size();
    struct row {
        const char *name;
        std::vector<uint8_t> bytes;
        const char *reason;
    };
    std::vector<row> rows;
    rows.push_back({"empty", {}, "is not a Zarnok demo"});
    rows.push_back({"a level file", std::vector<uint8_t>(64860, 0), "is not a Zarnok demo"});
    std::vector<uint8_t> random(4000);
    for (size_t i = 0; i < random.size(); ++i) {
        // A fixed scatter of bytes instead of a random source, so a failure repeats on every run.
        random[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
    }
    rows.push_back({"random bytes", random, "is not a Zarnok demo"});
    std::vector<uint8_t> newer = good;
    // The version is at byte 8, right behind the magic. One above the current version must be told
    // apart from a file that is no demo, as the message differs.
    newer[8] = static_cast<uint8_t>(demo_format_version + 1);
    rows.push_back({"a newer format", newer, "newer Zarnok"});
    // Twelve bytes reach past the version at 8 and the program at 10, so the parser accepts what
    // it can see and fails only on the missing rest.
    rows.push_back({"only the magic", std::vector<uint8_t>(good.begin(), good.begin() + 12),
                    "cut short inside its header"});
    rows.push_back({"header cut in the snapshot",
                    std::vector<uint8_t>(good.begin(), good.begin() + header_size - 1),
                    "cut short inside its header"});
    std::vector<uint8_t> no_path = good;
    // Bytes 24 and 25 hold the length of the level path. Both are cleared, as either one left set
    // would still give a path.
    no_path[24] = 0;
    no_path[25] = 0;
    rows.push_back({"no level path", no_path, "names no level"});
    std::vector<uint8_t> bad_entry = good;
    // An entry takes 10 bytes, so this is the first byte of the second entry, the one with the
    // input. The message counts ticks from 1 and therefore says tick 2.
    bad_entry[header_size + 10] = 0x30;
    rows.push_back({"an entry that is no input", bad_entry, "not play input (tick 2)"});
    std::vector<uint8_t> bad_program = good;
    bad_program[10] = 9;
    rows.push_back({"an unknown program", bad_program, "unknown program"});
    for (const row &c : rows) {
        SCOPED_TRACE(c.name);
        demo d;
        std::string error;
        EXPECT_FALSE(parse_demo(c.bytes.data(), c.bytes.size(), d, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// A file cut after its header is still a demo: the whole entries are kept, a partial one is
// dropped, and complete stays false so that the caller can tell.
TEST(DemoFile, ADemoCutShortPlaysWhatIsThere) {
    const std::vector<uint8_t> whole = sample_file(5, true);
    const size_t header_size = encode_demo_header(sample_header()).size();
    struct row {
        const char *name;
        size_t size;
        size_t entries;
    };
    // Entries and the end marker are 10 bytes each. Taking 10 off the end removes just the marker
    // and leaves all 5 entries; header_size + 25 holds two entries and 5 bytes of a third, which
    // gives 2.
    const row rows[] = {
        {"no end marker", whole.size() - 10, 5},
        {"half an entry", header_size + 25, 2},
        {"no entries", header_size, 0},
    };
    for (const row &c : rows) {
        SCOPED_TRACE(c.name);
        demo d;
        std::string error;
        ASSERT_TRUE(parse_demo(whole.data(), c.size, d, error)) << error;
        EXPECT_FALSE(d.complete);
        EXPECT_EQ(d.entries.size(), c.entries);
    }
    // An end marker that names another count: the tail was lost and the marker is not trusted.
    std::vector<uint8_t> lost = sample_file(5, false);
    // Nine ticks are claimed where five were written. The parse still succeeds.
    encode_demo_end(9, lost);
    demo d;
    std::string error;
    ASSERT_TRUE(parse_demo(lost.data(), lost.size(), d, error));
    EXPECT_FALSE(d.complete);
}

// One variable of the play state changed: every 32-bit value it keeps, or the one that is not
// kept flipped.
template <typename T> void change_variable(T &v) {
    // Every visited value is moved, through arrays and nested records too, so the checksum has to
    // change if it reads the variable at all.
    visit_value(v, [](int32_t &x) { x += 7; });
}
// For this type the plain function is chosen over the template. It has to be declared before the
// table below, or the lambda there would take the template instead.
void change_variable(pad_release_wait &w) {
    w.jump = !w.jump;
}

// Each variable of the play state's list: a kept one moves the checksum and comes back from a
// demo file's start state. Only the pad's release wait is left out, as it shapes the device input
// that a demo keeps already decided; any other variable left out fails here.
TEST(DemoFile, EveryKeptVariableOfThePlayStateIsInTheChecksumAndTheFile) {
    struct variable {
        const char *name;
        bool kept;
        void (*change)(play_snapshot &);
    };
// Makes one table row from one entry of the play state's list: its name as text, its kept mark,
// and a lambda that changes that member. The lambda captures nothing, so it converts to the plain
// function pointer in the struct. T and extent are not needed here.
#define ZNK_TEST_VARIABLE(T, name, extent, kept)                                                   \
    {#name, kept != 0, [](play_snapshot &s) { change_variable(s.name); }},
    // The rows come from the list itself, so a variable added to the list is tested without a
    // change here.
    const variable variables[] = {ZNK_PLAY_STATE(ZNK_TEST_VARIABLE)};
#undef ZNK_TEST_VARIABLE
    const demo_header base = sample_header();
    const uint32_t before = play_snapshot_checksum(base.start);
    for (const variable &v : variables) {
        SCOPED_TRACE(v.name);
        // A new copy for each variable; otherwise the changes would add up and one variable
        // missing from the checksum would hide behind the earlier ones.
        demo_header changed = base;
        v.change(changed.start);
        const uint32_t after = play_snapshot_checksum(changed.start);
        if (!v.kept) {
            EXPECT_STREQ(v.name, "pad_wait") << "left out of the checksum and the demo file";
            EXPECT_EQ(after, before);
            continue;
        }
        EXPECT_NE(after, before);
        std::vector<uint8_t> bytes = encode_demo_header(changed);
        encode_demo_end(0, bytes);
        demo d;
        std::string error;
        ASSERT_TRUE(parse_demo(bytes.data(), bytes.size(), d, error)) << error;
        // Compared with the changed state's checksum, not the base's: a variable that is in the
        // checksum but not written to the file would come back with its old value and fail here.
        EXPECT_EQ(play_snapshot_checksum(d.header.start), after);
    }
}

TEST(DemoFile, TheStateChecksumSeesPlayButNotPointers) {
    play_snapshot a{};
    play_snapshot b{};
    // Only a non-null address is wanted, and nothing follows it. Addresses differ between runs, so
    // a checksum that took them in would never match a recording played back later.
    b.evil[3].sprites = reinterpret_cast<enemy_sprite_set *>(&b);
    EXPECT_EQ(play_snapshot_checksum(a), play_snapshot_checksum(b));
    // Each round changes one value in a zeroed state, so a match points at the field that the
    // checksum missed.
    for (int field = 0; field < 4; ++field) {
        play_snapshot c{};
        switch (field) {
        case 0:
            c.emiter[99].cell = 1;
            break;
        case 1:
            c.evil[0].dying = 1;
            break;
        case 2:
            c.items[49].type = 1;
            break;
        default:
            c.lives = 1;
            break;
        }
        EXPECT_NE(play_snapshot_checksum(a), play_snapshot_checksum(c)) << field;
    }
}

// Play-back of a demo from a stranger: a demo on a level of its own, beside it in a directory
// of its own, changed one way at a time. Every change is refused before play, with status 1 and
// a message naming what is wrong; the unchanged demo plays (status 3: it has no entries).
class StrangerDemo : public lvtest::play_test {
  protected:
    // Writes the level before each test. Its title holds terminal control bytes (escape and bell),
    // which the tests expect to see printed escaped and never raw.
    void SetUp() override {
        lvtest::play_test::SetUp();
        level_rec *r = lvtest::new_level("Stranger\x1b]0;owned\x07");
        r->start_cell = 100;
        r->enemy_cells[0] = 2000;
        r->items[0] = level_item{1500, 1};
        level_file = dir.write("sub/l.zlv", r, sizeof(level_rec));
        free(r);
        // Summed from the written file, as play-back compares the demo with the file. A wrong sum
        // would have every demo refused for its level before the tests' own changes counted.
        ASSERT_TRUE(level_file_checksum(level_file.c_str(), sum));
    }

    // A header that plays as it is. Tests change one value in their own copy, so a refusal can
    // come only from that value.
    demo_header header() const {
        demo_header h{};
        h.version = demo_format_version;
        h.program = this_demo_program();
        h.frames_per_tick = demo_frames_per_tick;
        h.level_checksum = sum;
        h.level_path = "l.zlv";
        h.start.hero.cell = 100;
        h.start.lives = 10;
        // A zeroed enemy would have kind 0, the same as the real one in slot 0, so all are set to
        // -1 first and slot 0 is filled afterwards.
        for (enemy_rec &e : h.start.evil) {
            e.kind = -1;
        }
        h.start.evil[0] = enemy_rec{2000, 0, 0, 0, 0, 0, 0, nullptr};
        h.start.items[0] = level_item{1500, 3};
        return h;
    }

    // Plays bytes as sub/bug.zdm from the test's working directory; the status and stderr.
    int play(const std::vector<uint8_t> &bytes, std::string &err, const char *run = nullptr) {
        // The demo lands in the same directory as l.zlv, which is what lets its bare level path be
        // found. Each call overwrites the demo before it, and err holds the messages of the last
        // call only.
        const std::string demo_file = dir.write("sub/bug.zdm", bytes.data(), bytes.size());
        testing::internal::CaptureStderr();
        const int status = run_demo_playback(demo_file.c_str(), false, run);
        err = testing::internal::GetCapturedStderr();
        return status;
    }

    lvtest::temp_dir dir;
    std::string level_file;
    uint64_t sum = 0;
};

TEST_F(StrangerDemo, EveryValueOutsidePlayIsRefusedByName) {
    struct row {
        const char *field;
        void (*change)(demo_header &);
    };
    const int32_t big = 2147483600;
    // Static, so that the lambdas can read it without a capture and still convert to function
    // pointers. The value is 47 below the largest 32-bit integer, so adding 48 or more to it would
    // overflow.
    static int32_t wild;
    wild = big;
    // Some values are just outside their range, others are huge. Enemies 3 and 6 have kind -1 and
    // shot 9 is not flying, yet their fields are refused too: a slot is checked whether or not it
    // is in use.
    const row rows[] = {
        {"hero frame", [](demo_header &h) { h.start.hero.frame = wild; }},
        {"hero x", [](demo_header &h) { h.start.hero.x = wild; }},
        {"hero cell", [](demo_header &h) { h.start.hero.cell = -1; }},
        {"hero facing", [](demo_header &h) { h.start.hero.facing = 2; }},
        {"enemy 3 frame", [](demo_header &h) { h.start.evil[3].frame = wild; }},
        {"enemy 0 x", [](demo_header &h) { h.start.evil[0].x = wild; }},
        {"enemy 0 cell", [](demo_header &h) { h.start.evil[0].cell = 8000; }},
        {"enemy 5 kind", [](demo_header &h) { h.start.evil[5].kind = 4; }},
        {"enemy 6 dying flag", [](demo_header &h) { h.start.evil[6].dying = -1; }},
        {"enemy 7 lost-focus flag", [](demo_header &h) { h.start.lost_focus[7] = 3; }},
        {"shot 9 cell", [](demo_header &h) { h.start.emiter[9].cell = -5; }},
        {"shot 9 flying flag", [](demo_header &h) { h.start.emiter[9].flying = wild; }},
        {"item 2 kind", [](demo_header &h) { h.start.items[2].type = wild; }},
        {"item 0 cell", [](demo_header &h) { h.start.items[0].cell = 9000; }},
        {"jump", [](demo_header &h) { h.start.jump = wild; }},
        {"walk step", [](demo_header &h) { h.start.walk_step = wild; }},
        {"scroll offset", [](demo_header &h) { h.start.offset = 25; }},
        {"scroll offset", [](demo_header &h) { h.start.offset = wild; }},
        {"score", [](demo_header &h) { h.start.score = wild; }},
        {"score", [](demo_header &h) { h.start.score = -1; }},
        {"lives", [](demo_header &h) { h.start.lives = wild; }},
        {"shooting flag", [](demo_header &h) { h.start.shoot_ani = 2; }},
    };
    std::string err;
    // The unchanged header must play first; without this, a fault in header() itself would give
    // status 1 in every row and look like success.
    ASSERT_EQ(play(encode_demo_header(header()), err), 3) << err;
    for (const row &c : rows) {
        SCOPED_TRACE(c.field);
        demo_header h = header();
        c.change(h);
        EXPECT_EQ(play(encode_demo_header(h), err), 1);
        // The space after the field ends the name, so a longer name that merely begins the same
        // way does not pass.
        EXPECT_NE(err.find(std::string("starts with ") + c.field + " "), std::string::npos) << err;
    }
}

TEST_F(StrangerDemo, PathsFramesAndLevelsOutsideTheRulesAreRefused) {
    struct row {
        const char *name;
        std::string path;
        int frames_per_tick;
        int entry_frames;
        const char *message;
    };
    const row rows[] = {
        {"an absolute path", "/etc/passwd", 7, 7, "outside the resource directory"},
        {"a climb out", "../sub/l.zlv", 7, 7, "outside the resource directory"},
        {"a climb inside the path", "level/../../x.zlv", 7, 7, "outside the resource directory"},
        {"a path with control bytes", "l\x1b[2J.zlv", 7, 7, "l\\x1b[2J.zlv"},
        {"more frames than a tick draws", "l.zlv", 7, 8, "draws 8 frames after tick 1"},
        {"more frames than its own frames per tick", "l.zlv", 1, 2, "more than its 1"},
        {"no frames per tick", "l.zlv", 0, 0, "draws 0 frames per tick"},
        {"too many frames per tick", "l.zlv", 255, 255, "draws 255 frames per tick"},
    };
    for (const row &c : rows) {
        SCOPED_TRACE(c.name);
        demo_header h = header();
        h.level_path = c.path;
        h.frames_per_tick = static_cast<uint8_t>(c.frames_per_tick);
        std::vector<uint8_t> bytes = encode_demo_header(h);
        // One entry is enough, since the frame limits are checked on entries before play. Its
        // clock and state stay 0 because no tick is ever run to compare them with.
        encode_demo_entry(demo_entry{{}, static_cast<uint8_t>(c.entry_frames), 0, 0}, bytes);
        std::string err;
        EXPECT_EQ(play(bytes, err), 1);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // Holds for every row, but it is the path with an escape byte that tests it: the message
        // must show the byte as the four characters \x1b.
        EXPECT_EQ(err.find('\x1b'), std::string::npos) << "a control byte reached the terminal";
    }
}

TEST_F(StrangerDemo, TheLevelIsFoundBesideTheDemoOrWhereRunNamesItAndReadOnce) {
    std::string err;
    const std::vector<uint8_t> demo = encode_demo_header(header());
    // Beside the demo, not in the working directory; the title printed escaped.
    testing::internal::CaptureStdout();
    EXPECT_EQ(play(demo, err), 3) << err;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Stranger\\x1b]0;owned\\x07"), std::string::npos) << out;
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
    // --run names it anywhere, by any path.
    std::vector<uint8_t> bytes(sizeof(level_rec));
    // The level is read back before it is removed, so the copy under another name has the same
    // bytes and still matches the checksum in the demo.
    FILE *f = fopen(level_file.c_str(), "rb");
    ASSERT_TRUE(f);
    ASSERT_EQ(fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    fclose(f);
    const std::string elsewhere = dir.write("other/renamed.zlv", bytes.data(), bytes.size());
    // With the file beside the demo gone, the next play must fail, which shows that the one after
    // it got its level from run alone.
    ASSERT_EQ(remove(level_file.c_str()), 0);
    EXPECT_EQ(play(demo, err), 1);
    EXPECT_NE(err.find("sub/l.zlv cannot be opened"), std::string::npos) << err;
    EXPECT_EQ(play(demo, err, elsewhere.c_str()), 3) << err;
    // A file larger than a level is no level, whatever its first record holds.
    bytes.push_back(0);
    // The recorded level with one byte more. A reader that took just the first record would find a
    // good level and play it.
    dir.write("sub/l.zlv", bytes.data(), bytes.size());
    EXPECT_EQ(play(demo, err), 1);
    EXPECT_NE(err.find("larger than"), std::string::npos) << err;
}

TEST_F(StrangerDemo, ALevelChangedSinceTheRecordingIsRefused) {
    std::string err;
    const std::vector<uint8_t> demo = encode_demo_header(header());
    ASSERT_EQ(play(demo, err), 3) << err;
    // One byte of the title changed: the level still loads, but it is not the one recorded.
    std::vector<uint8_t> bytes(sizeof(level_rec));
    FILE *f = fopen(level_file.c_str(), "rb");
    ASSERT_TRUE(f);
    ASSERT_EQ(fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    fclose(f);
    // Flipping a bit always gives a different byte, and the size stays the same, so only the
    // checksum can tell the two files apart.
    bytes[1] ^= 1;
    dir.write("sub/l.zlv", bytes.data(), bytes.size());
    EXPECT_EQ(play(demo, err), 1);
    EXPECT_NE(err.find("this demo was recorded on another version of the level"), std::string::npos)
        << err;
}

// The ending a summary names: a game over is play left for the menu with the lives run out;
// the menu reached with lives left (Escape, even at 0 lives) is not one.
TEST(DemoEnding, AGameOverIsTheMenuWithTheLivesRunOut) {
    // The rows at 0 lives mark the edge: 0 still counts as lives left, and only -1 in the menu is
    // a game over.
    const struct {
        const char *name;
        int screen;
        int lives;
        const char *ending;
    } cases[] = {
        {"the lives run out", scr_menu, -1, "game over"},
        {"the menu at 0 lives", scr_menu, 0, "exit not reached"},
        {"the menu with lives left", scr_menu, 4, "exit not reached"},
        {"still in play at 0 lives", scr_game, 0, "exit not reached"},
        {"the next level's intro", scr_intro, 2, "exit reached"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        playback_result r{};
        r.title = "T";
        r.lives = c.lives;
        // note_ending gets only the result, so the lives must be set and the screen reached before
        // it is called, and the summary printed after it.
        ztest::reach_screen(c.screen);
        note_ending(r);
        testing::internal::CaptureStdout();
        print_summary(r, false, 0);
        const std::string out = testing::internal::GetCapturedStdout();
        // The commas on both sides pin the ending as a whole field of the summary line.
        EXPECT_NE(out.find(std::string(", ") + c.ending + ", frames"), std::string::npos) << out;
    }
    // The screen is not held by any object of this test, so it would outlast it; it is left once,
    // after the last case.
    ztest::leave_screens();
}

} // namespace
