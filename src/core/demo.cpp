// Recorded play: the demo file format, the recorder, and play-back through the real frame loop.
#include "core/demo.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "core/game.h"
#include "screens/interface.h"
#include "support/files.h"

constexpr size_t header_fixed_bytes = 26; // magic to the path length
constexpr size_t entry_bytes = 10;
constexpr size_t level_path_max = 255;
// Entries between two flushes of the file: about a second of play.
constexpr uint32_t entries_per_flush = 1000 / tick_ms + 1;

// Little-endian writing and reading.
static void put_u8(std::vector<uint8_t> &out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
}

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

struct reader {
    const uint8_t *bytes;
    size_t size;
    size_t at;

    bool has(size_t n) const {
        return size - at >= n;
    }
    uint32_t u8() {
        return bytes[at++];
    }
    uint32_t u16() {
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

// The snapshot as a fixed list of 32-bit values; the sprite pointers are not stored but found
// again from each enemy's kind.
template <typename Visit> static void visit_snapshot(play_snapshot &s, Visit visit) {
    for (level_item &item : s.items) {
        visit(item.cell);
        visit(item.type);
    }
    for (int32_t *v : {&s.hero.cell, &s.hero.x, &s.hero.y, &s.hero.frame, &s.hero.facing}) {
        visit(*v);
    }
    for (enemy_rec &e : s.evil) {
        for (int32_t *v : {&e.cell, &e.x, &e.y, &e.frame, &e.dir, &e.kind, &e.dying}) {
            visit(*v);
        }
    }
    for (shot_rec &shot : s.emiter) {
        for (int32_t *v : {&shot.x, &shot.y, &shot.flying, &shot.cell, &shot.dir}) {
            visit(*v);
        }
    }
    for (int &v : s.lost_focus) {
        visit(v);
    }
    for (int *v : {&s.offset, &s.hero_ani, &s.jump, &s.jump_ok, &s.shoot_ani, &s.walk_step,
                   &s.score, &s.lives}) {
        visit(*v);
    }
    int32_t fire = static_cast<int32_t>(s.last_fire_ticks);
    visit(fire);
    s.last_fire_ticks = static_cast<uint32_t>(fire);
}

static constexpr size_t snapshot_values =
    2 * max_items + 5 + 7 * max_enemies + 5 * max_shots + max_enemies + 8 + 1;

static uint8_t input_bits(const play_input &in) {
    return static_cast<uint8_t>((in.left ? 1 : 0) | (in.right ? 2 : 0) | (in.jump ? 4 : 0) |
                                (in.shoot ? 8 : 0));
}

static play_input input_of(uint32_t bits) {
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
    play_snapshot start = header.start;
    visit_snapshot(start, [&out](int32_t &v) { put_u32(out, static_cast<uint32_t>(v)); });
    return out;
}

void encode_demo_entry(const demo_entry &entry, std::vector<uint8_t> &out) {
    put_u8(out, input_bits(entry.input));
    put_u8(out, entry.frames);
    put_u32(out, entry.clock);
    put_u32(out, entry.state);
}

void encode_demo_end(uint32_t count, std::vector<uint8_t> &out) {
    put_u8(out, demo_end_marker);
    put_u8(out, 0);
    put_u32(out, count);
    put_u32(out, 0);
}

static bool parse_header(reader &r, demo_header &h, std::string &error) {
    if (!r.has(sizeof(demo_magic)) || memcmp(r.bytes, demo_magic, sizeof(demo_magic)) != 0) {
        error = "is not a Zarnok demo";
        return false;
    }
    r.at = sizeof(demo_magic);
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
    if (program > static_cast<uint32_t>(demo_program::zarnok_js)) {
        error = "names an unknown program";
        return false;
    }
    h.program = static_cast<demo_program>(program);
    h.frames_per_tick = static_cast<uint8_t>(r.u8());
    h.seed = r.u32();
    h.level_checksum = r.u64();
    const size_t path_size = r.u16();
    if (path_size == 0 || path_size > level_path_max) {
        error = "names no level";
        return false;
    }
    if (!r.has(path_size + 4 * snapshot_values)) {
        error = "is cut short inside its header";
        return false;
    }
    h.level_path.assign(reinterpret_cast<const char *>(r.bytes + r.at), path_size);
    r.at += path_size;
    if (h.level_path.find('\0') != std::string::npos) {
        error = "names no level";
        return false;
    }
    h.start = play_snapshot{};
    visit_snapshot(h.start, [&r](int32_t &v) { v = r.i32(); });
    return true;
}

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
        e.input = input_of(bits);
        out.entries.push_back(e);
    }
    return true;
}

uint64_t demo_level_checksum(const uint8_t *bytes, size_t size) {
    uint64_t h = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i) {
        h = (h ^ bytes[i]) * 1099511628211ull;
    }
    return h;
}

demo_program this_demo_program() {
    return joystick_build ? demo_program::zarnok_js : demo_program::zarnok;
}

const char *demo_program_name(demo_program program) {
    return program == demo_program::zarnok_js ? "zarnok-js" : "zarnok";
}

// Reads a regular file of at most limit bytes whole; false with the reason in SDL_GetError().
static bool read_whole_file(const char *path, int64_t limit, std::vector<uint8_t> &out) {
    const int file = open_regular_file(path, limit);
    if (file < 0) {
        return false;
    }
    out.clear();
    uint8_t chunk[65536];
    for (;;) {
        const ssize_t n = read(file, chunk, sizeof(chunk));
        if (n > 0) {
            out.insert(out.end(), chunk, chunk + n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            SDL_SetError("%s", strerror(errno));
            close(file);
            return false;
        }
    }
    close(file);
    return true;
}

bool level_file_checksum(const char *path, uint64_t &sum) {
    std::vector<uint8_t> bytes;
    if (!read_whole_file(path, any_size, bytes)) {
        return false;
    }
    sum = demo_level_checksum(bytes.data(),
                              bytes.size() < sizeof(level_rec) ? bytes.size() : sizeof(level_rec));
    return true;
}

// ---- Recording ----

// What recording and play-back report, taken after each tick and before its frames (a game over in
// a frame resets the score and lives, an exit replaces the level).
struct playback_result {
    std::string title;
    uint32_t ticks;
    int score;
    int lives;
    bool exit_reached;
    bool game_over;
    uint32_t frames_hash;
    uint32_t frames;
};

static const char *ending_of(const playback_result &r) {
    return r.exit_reached ? "exit reached" : r.game_over ? "game over" : "exit not reached";
}

// After a tick's frames: the exit shows the next level's intro, a lost game the menu.
static void note_ending(playback_result &r) ZNK_REQUIRES(game_lock) {
    r.exit_reached = r.exit_reached || cur_scr == scr_intro;
    r.game_over = r.game_over || (cur_scr == scr_menu && !r.exit_reached && r.lives < 0);
}

static FILE *record_file = nullptr;
static uint32_t recorded_ticks = 0;
static std::string record_path;
static playback_result recorded{};

bool demo_recording() {
    return record_file != nullptr;
}

static bool write_bytes(const std::vector<uint8_t> &bytes) {
    return record_file && fwrite(bytes.data(), 1, bytes.size(), record_file) == bytes.size();
}

bool demo_record_begin(const char *path) {
    const char *level_path = loaded_level_path();
    uint64_t sum = 0;
    if (!level || !level_path[0] || !level_file_checksum(level_path, sum)) {
        fprintf(stderr, "Error: the level being played cannot be read again for the demo: %s\n",
                SDL_GetError());
        return false;
    }
    record_file = fopen(path, "wb");
    if (!record_file) {
        fprintf(stderr, "Error: cannot write the demo %s: %s\n", path, strerror(errno));
        return false;
    }
    demo_header h{};
    h.version = demo_format_version;
    h.program = this_demo_program();
    h.frames_per_tick = demo_frames_per_tick;
    h.seed = SDL_GetTicks();
    h.level_checksum = sum;
    h.level_path = level_path;
    take_play_snapshot(h.start);
    srand(h.seed);
    recorded_ticks = 0;
    recorded = playback_result{};
    record_path = path;
    if (!write_bytes(encode_demo_header(h))) {
        fprintf(stderr, "Error: cannot write the demo %s: %s\n", path, strerror(errno));
        fclose(record_file);
        record_file = nullptr;
        return false;
    }
    fflush(record_file);
    printf("znk: recording a demo of \"%s\" into %s\n", level->title, path);
    return true;
}

void demo_record_tick(const demo_entry &entry) {
    if (!record_file) {
        return;
    }
    std::vector<uint8_t> bytes;
    encode_demo_entry(entry, bytes);
    if (!write_bytes(bytes)) {
        fprintf(stderr, "Error: writing the demo %s failed: %s\n", record_path.c_str(),
                strerror(errno));
        fclose(record_file);
        record_file = nullptr;
        return;
    }
    ++recorded_ticks;
    if (recorded_ticks % entries_per_flush == 0) {
        fflush(record_file);
    }
}

void demo_record_end() {
    if (!record_file) {
        return;
    }
    std::vector<uint8_t> bytes;
    encode_demo_end(recorded_ticks, bytes);
    const bool written = write_bytes(bytes);
    if (fclose(record_file) != 0 || !written) {
        fprintf(stderr, "Error: writing the demo %s failed: %s\n", record_path.c_str(),
                strerror(errno));
    } else {
        printf("znk: demo recorded: %s: %u ticks, score %d, lives %d, %s\n", record_path.c_str(),
               recorded_ticks, recorded.score, recorded.lives, ending_of(recorded));
    }
    record_file = nullptr;
}

// ---- The demo main loops ----

// Waits until ms on SDL's clock, or not at all when play-back runs as fast as it goes.
static void wait_until(uint32_t ms, bool timed) {
    if (timed) {
        return;
    }
    const int32_t left = static_cast<int32_t>(ms - SDL_GetTicks());
    if (left > 0) {
        SDL_Delay(static_cast<uint32_t>(left));
    }
}

// One tick and the frames after it, in the order play-back repeats: the tick at clock, then
// up to frames frames, frame f at clock + f * tick_ms / per_tick, each paced to end at pace +
// (f + 1) * tick_ms / per_tick on SDL's clock. The frames end early when one leaves the game
// screen (the exit, a game over, or the player's Escape or pause while recording); frames is
// set to the number drawn. Returns the state checksum after them; stop is set when the loop is to
// end.
static uint32_t tick_and_frames(const play_input &input, uint32_t clock, int &frames, int per_tick,
                                uint32_t pace, bool timed, bool playback, bool &stop,
                                playback_result *result) {
    play_snapshot after{};
    uint32_t state = 0;
    {
        lock_hold hold(game_lock);
        set_play_clock(clock);
        game_tick(input);
        if (result && level) {
            result->title = level->title;
            result->score = score;
            result->lives = lives;
        }
        take_play_snapshot(after);
        state = play_snapshot_checksum(after);
    }
    // The frames of a tick are spaced by the demo's frames per tick, also in a tick whose
    // frames ended early, so that each frame runs at the clock it had when recorded.
    const int planned = frames;
    const int spacing = per_tick > 0 ? per_tick : 1;
    int f = 0;
    bool in_play = true;
    while (f < planned && in_play && !stop) {
        {
            lock_hold hold(game_lock);
            set_play_clock(clock + static_cast<uint32_t>(f * tick_ms / spacing));
        }
        stop = playback ? run_playback_frame() : !run_frame();
        ++f;
        wait_until(pace + static_cast<uint32_t>(f * tick_ms / spacing), timed);
        lock_hold hold(game_lock);
        in_play = cur_scr == scr_game;
        // A frame that left play may have loaded the next level (or the first, after a game
        // over): the state checked is the last one still in play.
        if (in_play) {
            take_play_snapshot(after);
            state = play_snapshot_checksum(after);
        }
    }
    frames = f;
    return state;
}

int run_recording_loop(const char *path) {
    bool started = false; // one level is recorded, from its first tick
    bool stop = false;
    while (!stop) {
        bool playing = false;
        play_input input{};
        {
            lock_hold hold(game_lock);
            if (active != 1) {
                break;
            }
            playing = cur_scr == scr_game && level;
            if (playing && !started) {
                started = true;
                if (!demo_record_begin(path)) {
                    active = 0;
                    break;
                }
            }
            if (playing) {
                input = read_play_input();
            }
        }
        if (!playing) {
            // Menus, intro, pause: frames as usual. A recording ends when play leaves for
            // anything but the pause screen.
            {
                lock_hold hold(game_lock);
                if (cur_scr != scr_pause) {
                    demo_record_end();
                }
            }
            stop = !run_frame();
            SDL_Delay(10);
            continue;
        }
        const uint32_t clock = SDL_GetTicks();
        int frames = demo_frames_per_tick;
        const uint32_t state = tick_and_frames(input, clock, frames, demo_frames_per_tick, clock,
                                               false, false, stop, &recorded);
        lock_hold hold(game_lock);
        note_ending(recorded);
        demo_record_tick(demo_entry{input, static_cast<uint8_t>(frames), clock, state});
    }
    lock_hold hold(game_lock);
    demo_record_end();
    return 0;
}

static uint32_t front_checksum() {
    uint32_t h = 2166136261u;
    if (!front || SDL_LockSurface(front) != 0) {
        return h;
    }
    for (int y = 0; y < front->h; ++y) {
        const auto *row = static_cast<const uint8_t *>(front->pixels) + y * front->pitch;
        for (int x = 0; x < front->w * 4; ++x) {
            h = (h ^ row[x]) * 16777619u;
        }
    }
    SDL_UnlockSurface(front);
    return h;
}

static void print_summary(const playback_result &r, bool timed, double seconds) {
    printf("znk: demo \"%s\": %u ticks, score %d, lives %d, %s, frames %08x", r.title.c_str(),
           r.ticks, r.score, r.lives, ending_of(r), r.frames_hash);
    if (timed) {
        printf("; %u frames in %.2f s, %.1f fps", r.frames, seconds,
               seconds > 0 ? r.frames / seconds : 0.0);
    }
    printf("\n");
}

// Loads the demo's level as recorded and puts the play state where the recording began.
static bool start_demo_level(const demo &d, const char *path) {
    const demo_header &h = d.header;
    if (h.program != this_demo_program()) {
        fprintf(stderr, "Error: the demo %s was recorded by %s; play it back with %s\n", path,
                demo_program_name(h.program), demo_program_name(h.program));
        return false;
    }
    if (h.frames_per_tick == 0) {
        fprintf(stderr, "Error: the demo %s draws no frames\n", path);
        return false;
    }
    uint64_t sum = 0;
    if (!level_file_checksum(h.level_path.c_str(), sum)) {
        fprintf(stderr, "Error: the demo's level %s cannot be opened: %s\n", h.level_path.c_str(),
                SDL_GetError());
        return false;
    }
    if (sum != h.level_checksum) {
        fprintf(stderr, "Error: this demo was recorded on another version of the level %s\n",
                h.level_path.c_str());
        return false;
    }
    lock_hold hold(game_lock);
    level_rec *record = load_level(h.level_path.c_str());
    if (!record) {
        fprintf(stderr, "Error: the demo's level %s cannot be opened\n", h.level_path.c_str());
        return false;
    }
    if (level) {
        release_level(level);
    }
    level = record;
    restore_play_snapshot(h.start);
    for (enemy_rec &e : evil) {
        e.sprites = e.kind >= 0 && e.kind < enemy_sets ? &evil_gfx[e.kind] : nullptr;
    }
    srand(h.seed);
    start_play();
    return true;
}

int run_demo_playback(const char *path, bool timed) {
    std::vector<uint8_t> bytes;
    if (!read_whole_file(path, demo_file_max, bytes)) {
        fprintf(stderr, "Error: cannot read the demo %s: %s\n", path, SDL_GetError());
        return 1;
    }
    demo d;
    std::string error;
    if (!parse_demo(bytes.data(), bytes.size(), d, error)) {
        fprintf(stderr, "Error: %s %s\n", path, error.c_str());
        return 1;
    }
    if (!start_demo_level(d, path)) {
        return 1;
    }
    if (timed) {
        SDL_GL_SetSwapInterval(0);
    }
    playback_result r{};
    {
        lock_hold hold(game_lock);
        r.title = level->title;
        r.score = score;
        r.lives = lives;
    }
    const uint32_t began = SDL_GetTicks();
    bool stop = false;
    int status = 0;
    uint32_t hash = 2166136261u;
    for (const demo_entry &e : d.entries) {
        {
            lock_hold hold(game_lock);
            if (stop || cur_scr != scr_game || !level) {
                break; // Escape, the exit, or the game lost
            }
        }
        // The recording's own clock for the rules; the frames paced one tick after another.
        const uint32_t pace = began + r.ticks * tick_ms;
        int frames = e.frames;
        const uint32_t state = tick_and_frames(e.input, e.clock, frames, d.header.frames_per_tick,
                                               pace, timed, true, stop, &r);
        ++r.ticks;
        r.frames += static_cast<uint32_t>(frames);
        hash = (hash ^ front_checksum()) * 16777619u;
        {
            lock_hold hold(game_lock);
            note_ending(r);
        }
        if (state != e.state) {
            fprintf(stderr,
                    "Error: the play-back differs from the recording at tick %u; it stops "
                    "there\n",
                    r.ticks);
            status = 2;
            break;
        }
    }
    r.frames_hash = hash;
    const double seconds = (SDL_GetTicks() - began) / 1000.0;
    print_summary(r, timed, seconds);
    if (status == 0 && !stop && !d.complete) {
        fprintf(stderr, "Error: the demo %s is cut short: it ends after %zu ticks\n", path,
                d.entries.size());
        status = 3;
    }
    lock_hold hold(game_lock);
    active = 0;
    return status;
}
