// The demo file: a recording read back whole, and every kind of bad file refused or cut where
// it ends, never read past.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/demo.h"

namespace {

demo_header sample_header() {
    demo_header h{};
    h.version = demo_format_version;
    h.program = demo_program::zarnok_js;
    h.frames_per_tick = demo_frames_per_tick;
    h.seed = 0x01020304;
    h.level_checksum = 0x1122334455667788ull;
    h.level_path = "Brannock/level/level3.zlv";
    h.start.hero.cell = 376;
    h.start.evil[4].kind = 0;
    h.start.evil[4].cell = -7;
    h.start.items[2] = level_item{900, 5};
    h.start.score = 120;
    h.start.lives = 3;
    h.start.last_fire_ticks = 0xfffffff0u;
    return h;
}

std::vector<uint8_t> sample_file(int ticks, bool ended) {
    std::vector<uint8_t> bytes = encode_demo_header(sample_header());
    for (int t = 0; t < ticks; ++t) {
        const play_input in{t % 2 == 0, t % 3 == 0, t == 4, t == 5};
        encode_demo_entry(demo_entry{in, 7, 1000u + 75u * t, 0xabc0u + t}, bytes);
    }
    if (ended) {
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
    EXPECT_EQ(play_snapshot_checksum(h.start), play_snapshot_checksum(sample_header().start));
    ASSERT_EQ(d.entries.size(), 6u);
    EXPECT_TRUE(d.entries[0].input.left);
    EXPECT_TRUE(d.entries[3].input.right);
    EXPECT_TRUE(d.entries[4].input.jump);
    EXPECT_TRUE(d.entries[5].input.shoot);
    EXPECT_FALSE(d.entries[5].input.left);
    EXPECT_EQ(d.entries[5].clock, 1375u);
    EXPECT_EQ(d.entries[5].state, 0xabc5u);
    EXPECT_EQ(d.entries[5].frames, 7);
}

TEST(DemoFile, BadFilesAreRefusedWithAReason) {
    const std::vector<uint8_t> good = sample_file(3, true);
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
        random[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
    }
    rows.push_back({"random bytes", random, "is not a Zarnok demo"});
    std::vector<uint8_t> newer = good;
    newer[8] = static_cast<uint8_t>(demo_format_version + 1);
    rows.push_back({"a newer format", newer, "newer Zarnok"});
    rows.push_back({"only the magic", std::vector<uint8_t>(good.begin(), good.begin() + 12),
                    "cut short inside its header"});
    rows.push_back({"header cut in the snapshot",
                    std::vector<uint8_t>(good.begin(), good.begin() + header_size - 1),
                    "cut short inside its header"});
    std::vector<uint8_t> no_path = good;
    no_path[24] = 0;
    no_path[25] = 0;
    rows.push_back({"no level path", no_path, "names no level"});
    std::vector<uint8_t> bad_entry = good;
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

TEST(DemoFile, ADemoCutShortPlaysWhatIsThere) {
    const std::vector<uint8_t> whole = sample_file(5, true);
    const size_t header_size = encode_demo_header(sample_header()).size();
    struct row {
        const char *name;
        size_t size;
        size_t entries;
    };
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
    encode_demo_end(9, lost);
    demo d;
    std::string error;
    ASSERT_TRUE(parse_demo(lost.data(), lost.size(), d, error));
    EXPECT_FALSE(d.complete);
}

TEST(DemoFile, TheStateChecksumSeesPlayButNotPointers) {
    play_snapshot a{};
    play_snapshot b{};
    b.evil[3].sprites = reinterpret_cast<enemy_sprite_set *>(&b);
    EXPECT_EQ(play_snapshot_checksum(a), play_snapshot_checksum(b));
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

} // namespace
