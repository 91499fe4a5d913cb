// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The demo file: its encoding, its reader, the checks of its start state, and play put where a
// recording began.
#include "level/demo_file.h"

#include "support/regular_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Turns a demo into bytes and back: a header with the level path and start state, then fixed-size
// entries, closed by an entry that carries the entry count. The encoders append to a caller's byte
// vector, while parse_demo walks the same layout through a bounds-tracking reader and gives the
// reason for a refusal as text. parse_demo judges form alone; whether the start values are ones
// play can reach is judged by check_demo_start, which needs the level record. start_demo_state
// then puts the start state in place and seeds the item rolls. Writer and reader must change
// together, since the field order exists only in their sequence of calls.
constexpr size_t header_fixed_bytes = 26; // magic to the path length
// One byte of input, one of frames, then four each of clock and state. encode_demo_entry and
// encode_demo_end must both write exactly this many, or parse_demo loses its place.
constexpr size_t entry_bytes = 10;
constexpr size_t level_path_max = 255;

// Little-endian writing and reading.
static void put_u8(std::vector<uint8_t> &out, uint32_t v) {
    // The cast keeps the low eight bits, so a wider value is cut without notice.
    out.push_back(static_cast<uint8_t>(v));
}

// Low byte first: 0x1234 is stored as 34 12. The wider writers build on this one, so they share
// its order.
static void put_u16(std::vector<uint8_t> &out, uint32_t v) {
    put_u8(out, v & 0xff);
    put_u8(out, (v >> 8) & 0xff);
}

static void put_u32(std::vector<uint8_t> &out, uint32_t v) {
    put_u16(out, v & 0xffff);
    put_u16(out, v >> 16);
}

static void put_u64(std::vector<uint8_t> &out, uint64_t v) {
    put_u32(out, static_cast<uint32_t>(v));
    put_u32(out, static_cast<uint32_t>(v >> 32));
}

// A cursor over bytes it does not own. The read methods check nothing, so a caller must ask has()
// for the whole run of bytes first.
struct reader {
    const uint8_t *bytes;
    size_t size;
    size_t at;

    bool has(size_t n) const {
        // Subtracting, rather than adding n to at, cannot wrap for a huge n. It relies on at never
        // passing size, which holds while reads stay within what has() granted.
        return size - at >= n;
    }
    uint32_t u8() {
        return bytes[at++];
    }
    uint32_t u16() {
        // The low half is read in its own statement because C++ does not fix the order of two
        // calls joined by |, and each call moves the cursor. The wider reads do the same.
        const uint32_t lo = u8();
        return lo | (u8() << 8);
    }
    uint32_t u32() {
        const uint32_t lo = u16();
        return lo | (u16() << 16);
    }
    uint64_t u64() {
        const uint64_t lo = u32();
        return lo | (static_cast<uint64_t>(u32()) << 32);
    }
    int32_t i32() {
        return static_cast<int32_t>(u32());
    }
};

// Packs the four keys into the low bits, so right and jump together give 2 + 4 = 6, and the
// largest value is 15. parse_demo refuses greater values unless they are the end marker.
static uint8_t input_bits(const play_input &in) {
    return static_cast<uint8_t>((in.left ? 1 : 0) | (in.right ? 2 : 0) | (in.jump ? 4 : 0) |
                                (in.shoot ? 8 : 0));
}

static play_input input_of(uint32_t bits) {
    // The values are matched by position, so this depends on the order of play_input's fields.
    return play_input{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
}

std::vector<uint8_t> encode_demo_header(const demo_header &header) {
    std::vector<uint8_t> out(demo_magic, demo_magic + sizeof(demo_magic));
    put_u16(out, header.version);
    put_u8(out, static_cast<uint8_t>(header.program));
    put_u8(out, header.frames_per_tick);
    put_u32(out, header.seed);
    put_u64(out, header.level_checksum);
    const size_t n =
        header.level_path.size() < level_path_max ? header.level_path.size() : level_path_max;
    put_u16(out, static_cast<uint32_t>(n));
    out.insert(out.end(), header.level_path.begin(), header.level_path.begin() + n);
    // The start state as the play state's kept values; the sprite pointers are not stored but
    // found again from each enemy's kind.
    visit_kept_values(header.start, [&out](int32_t v) { put_u32(out, static_cast<uint32_t>(v)); });
    return out;
}

void encode_demo_entry(const demo_entry &entry, std::vector<uint8_t> &out) {
    put_u8(out, input_bits(entry.input));
    put_u8(out, entry.frames);
    put_u32(out, entry.clock);
    put_u32(out, entry.state);
}

// Shaped like an ordinary entry so the reader can take it with the same reads: the count sits
// where the clock would be, and the frames and state places are zero.
void encode_demo_end(uint32_t count, std::vector<uint8_t> &out) {
    put_u8(out, demo_end_marker);
    put_u8(out, 0);
    put_u32(out, count);
    put_u32(out, 0);
}

// A level is named inside the resource directory, or by its file name alone.
static bool level_path_allowed(const std::string &path) {
    if (path[0] == '/') {
        return false;
    }
    size_t from = 0;
    for (;;) {
        // Each part between slashes is compared whole, so "a/../b" is refused at its second part
        // while "a..b" passes.
        const size_t slash = path.find('/', from);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        if (path.compare(from, end - from, "..") == 0) {
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
        from = slash + 1;
    }
}

// Checks run in file order, and the first failure sets error and stops. h may then be partly
// filled, so it is of use only after true.
static bool parse_header(reader &r, demo_header &h, std::string &error) {
    // A file shorter than the magic gets this message too, not the one about being cut short.
    if (!r.has(sizeof(demo_magic)) || memcmp(r.bytes, demo_magic, sizeof(demo_magic)) != 0) {
        error = "is not a Zarnok demo";
        return false;
    }
    r.at = sizeof(demo_magic);
    // One check covers every fixed field up to and including the path length, so the reads below
    // need none of their own.
    if (!r.has(header_fixed_bytes - sizeof(demo_magic))) {
        error = "is cut short inside its header";
        return false;
    }
    h.version = static_cast<uint16_t>(r.u16());
    if (h.version > demo_format_version) {
        error = "was recorded by a newer Zarnok (demo format " + std::to_string(h.version) +
                "; this one plays format " + std::to_string(demo_format_version) + ")";
        return false;
    }
    if (h.version == 0) {
        error = "has no format version";
        return false;
    }
    const uint32_t program = r.u8();
    // Works while zarnok_js is the highest enumerator; a program added after it would be refused
    // here until this bound moves.
    if (program > static_cast<uint32_t>(demo_program::zarnok_js)) {
        error = "names an unknown program";
        return false;
    }
    h.program = static_cast<demo_program>(program);
    h.frames_per_tick = static_cast<uint8_t>(r.u8());
    if (h.frames_per_tick == 0 || h.frames_per_tick > demo_frames_per_tick) {
        error = "draws " + std::to_string(h.frames_per_tick) +
                " frames per tick (a demo draws 1 to " + std::to_string(demo_frames_per_tick) + ")";
        return false;
    }
    h.seed = r.u32();
    h.level_checksum = r.u64();
    const size_t path_size = r.u16();
    if (path_size == 0 || path_size > level_path_max) {
        error = "names no level";
        return false;
    }
    // Covers the path and all start values at four bytes each, which is what makes the unchecked
    // i32() reads below stay in bounds.
    if (!r.has(path_size + 4 * kept_value_count())) {
        error = "is cut short inside its header";
        return false;
    }
    h.level_path.assign(reinterpret_cast<const char *>(r.bytes + r.at), path_size);
    r.at += path_size;
    // A zero byte would end the name early wherever it is used as a C string, so the path opened
    // could differ from the one checked.
    if (h.level_path.find('\0') != std::string::npos) {
        error = "names no level";
        return false;
    }
    if (!level_path_allowed(h.level_path)) {
        error = "names the level \"" + printable(h.level_path) +
                "\" outside the resource directory (an absolute path or ..)";
        return false;
    }
    h.start = play_snapshot{};
    // Must visit the values in the same order as encode_demo_header; nothing in the file labels
    // them.
    visit_kept_values(h.start, [&r](int32_t &v) { v = r.i32(); });
    return true;
}

// Returns true for a file that stops without its end entry, leaving complete false and the entries
// read so far in out; a tail shorter than one entry is ignored. On false, out can still hold the
// part read before the error.
bool parse_demo(const uint8_t *bytes, size_t size, demo &out, std::string &error) {
    out = demo{};
    reader r{bytes, size, 0};
    if (!parse_header(r, out.header, error)) {
        return false;
    }
    while (r.has(entry_bytes)) {
        const uint32_t bits = r.u8();
        demo_entry e{};
        e.frames = static_cast<uint8_t>(r.u8());
        e.clock = r.u32();
        e.state = r.u32();
        // Looked for before the input and frame checks, since the end entry is not play input.
        // Nothing after it is read.
        if (bits == demo_end_marker) {
            // The marker repeats the count, so a file whose tail was lost is not taken whole.
            out.complete = e.clock == out.entries.size();
            return true;
        }
        if (bits > 15) {
            error = "holds an entry that is not play input (tick " +
                    std::to_string(out.entries.size() + 1) + ")";
            return false;
        }
        if (e.frames > out.header.frames_per_tick) {
            error = "draws " + std::to_string(e.frames) + " frames after tick " +
                    std::to_string(out.entries.size() + 1) + ", more than its " +
                    std::to_string(out.header.frames_per_tick) + " frames per tick";
            return false;
        }
        e.input = input_of(bits);
        out.entries.push_back(e);
    }
    return true;
}

// ---- What a start state may hold: the values play reaches ----

struct value_range {
    int32_t lo;
    int32_t hi;
};

constexpr value_range flag{0, 1};
constexpr value_range in_level{0, level_cells - 1};
constexpr value_range frame_x{0, front_w - 1}; // where a sprite was last drawn, 0 when not
constexpr value_range frame_y{0, front_h - 1};
constexpr value_range hero_frames{0, 8};                // walking 0-3, in the air 4, shooting 5-8
constexpr value_range enemy_frame{0, enemy_frames - 1}; // a slot emptied by a death keeps 8
constexpr value_range enemy_kind{-1, enemy_sets - 1};
constexpr value_range item_kind{0, 5};
constexpr value_range jump_count{0, 8}; // the ticks of a jump
constexpr value_range walk_steps{0, 3};
constexpr value_range scroll{0, level_cells - 1 + cells_per_column};
constexpr value_range score_range{0, demo_score_max};
constexpr value_range lives_range{0, start_lives};

struct start_check {
    std::string &error;
    bool ok;

    bool fail(const std::string &name, int32_t v, const std::string &allowed) {
        // Only the first failure is kept; later checks still run but cannot replace its message.
        if (ok) {
            error = "starts with " + name + " " + std::to_string(v) + " (" + allowed + ")";
            ok = false;
        }
        return false;
    }
    void range(const std::string &name, int32_t v, value_range r) {
        if (v < r.lo || v > r.hi) {
            fail(name, v,
                 "play keeps it from " + std::to_string(r.lo) + " to " + std::to_string(r.hi));
        }
    }
    // A cell inside the level, or the one the level file gives (which play leaves alone).
    void cell(const std::string &name, int32_t v, int32_t from_file) {
        if (v != from_file && (v < in_level.lo || v > in_level.hi)) {
            fail(name, v, "a cell of the level is 0 to " + std::to_string(in_level.hi));
        }
    }
};

// Holds every start value against its range, with the level's own record supplying the cells that
// are allowed outside the level. error is written only on failure.
bool check_demo_start(const play_snapshot &s, const level_rec &record, std::string &error) {
    start_check c{error, true};
    for (int i = 0; i < max_items; ++i) {
        const std::string name = "item " + std::to_string(i) + " ";
        c.cell(name + "cell", s.items[i].cell, record.items[i].cell);
        c.range(name + "kind", s.items[i].type, item_kind);
    }
    c.cell("hero cell", s.hero.cell, record.start_cell);
    c.range("hero x", s.hero.x, frame_x);
    c.range("hero y", s.hero.y, frame_y);
    c.range("hero frame", s.hero.frame, hero_frames);
    c.range("hero facing", s.hero.facing, flag);
    for (int i = 0; i < max_enemies; ++i) {
        const enemy_rec &e = s.evil[i];
        const std::string name = "enemy " + std::to_string(i) + " ";
        c.cell(name + "cell", e.cell, record.enemy_cells[i]);
        c.range(name + "x", e.x, frame_x);
        c.range(name + "y", e.y, frame_y);
        c.range(name + "frame", e.frame, enemy_frame);
        c.range(name + "direction", e.dir, flag);
        c.range(name + "kind", e.kind, enemy_kind);
        c.range(name + "dying flag", e.dying, flag);
        c.range(name + "lost-focus flag", s.lost_focus[i], flag);
    }
    for (int i = 0; i < max_shots; ++i) {
        const shot_rec &shot = s.emiter[i];
        const std::string name = "shot " + std::to_string(i) + " ";
        c.range(name + "x", shot.x, frame_x);
        c.range(name + "y", shot.y, frame_y);
        c.range(name + "flying flag", shot.flying, flag);
        c.range(name + "cell", shot.cell, in_level);
        c.range(name + "direction", shot.dir, flag);
    }
    c.range("scroll offset", s.offset, scroll);
    // An offset of 48 is two columns and passes; 50 leaves 2 over and fails.
    if (s.offset % cells_per_column != 0) {
        c.fail("scroll offset", s.offset, "the view scrolls by whole columns of 24 cells");
    }
    c.range("walking flag", s.hero_ani, flag);
    c.range("jump", s.jump, jump_count);
    c.range("jump flag", s.jump_ok, flag);
    c.range("shooting flag", s.shoot_ani, flag);
    c.range("walk step", s.walk_step, walk_steps);
    c.range("score", s.score, score_range);
    c.range("lives", s.lives, lives_range);
    return c.ok;
}

// A 64-bit FNV-1a hash: each byte is xored in before the multiply, which wraps modulo 2^64.
// Recorded headers carry the result, so another order or constant would stop them matching their
// levels. No bytes gives the starting value.
uint64_t demo_level_checksum(const uint8_t *bytes, size_t size) {
    uint64_t h = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i) {
        h = (h ^ bytes[i]) * 1099511628211ull;
    }
    return h;
}

void restore_demo_start(play_state &s, const demo_header &h) {
    restore_play_snapshot(s, h.start);
    // The file keeps no pointers: each enemy's sprite set follows from its kind.
    for (enemy_rec &e : s.evil) {
        // A kind of -1, which the start check admits, gets no sprites, and the bounds keep any
        // other kind outside the table from indexing it.
        e.sprites = e.kind >= 0 && e.kind < enemy_sets ? &evil_gfx[e.kind] : nullptr;
    }
}

// The seed lies in the header, apart from the start snapshot, so restoring alone does not set the
// item rolls going from the recorded point.
void start_demo_state(play_state &s, const demo_header &h) {
    restore_demo_start(s, h);
    glibc_srand(s.item_roll, h.seed);
}

bool read_level_file(const char *path, std::vector<uint8_t> &bytes) {
    // Larger than a record is no level; at most one record is read even from a file that grows
    // after the check.
    return read_regular_file(path, sizeof(level_rec), sizeof(level_rec), bytes);
}

// sum is left as it was when the file cannot be read, so look at the result first.
bool level_file_checksum(const char *path, uint64_t &sum) {
    std::vector<uint8_t> bytes;
    if (!read_level_file(path, bytes)) {
        return false;
    }
    sum = demo_level_checksum(bytes.data(), bytes.size());
    return true;
}

const char *demo_program_name(demo_program program) {
    return program == demo_program::zarnok_js ? "zarnok-js" : "zarnok";
}
