// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Recorded play: the demo file format, the recorder, and play-back through the real frame loop.
#include "core/demo.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/game.h"
#include "screens/interface.h"
#include "support/atomic_file.h"
#include "support/files.h"
#include "support/pixelbuffer.h"

// Entries between two flushes of the file: about a second of play.
constexpr uint32_t entries_per_flush = 1000 / tick_ms + 1;

demo_program this_demo_program() {
    return joystick_build ? demo_program::zarnok_js : demo_program::zarnok;
}

const char *demo_program_name(demo_program program) {
    return program == demo_program::zarnok_js ? "zarnok-js" : "zarnok";
}

// ---- Recording ----

static const char *ending_of(const playback_result &r) {
    return r.exit_reached ? "exit reached" : r.game_over ? "game over" : "exit not reached";
}

// After a tick's frames: the exit shows the next level's intro, a lost game the menu.
void note_ending(playback_result &r) {
    r.exit_reached = r.exit_reached || cur_scr == scr_intro;
    r.game_over = r.game_over || (cur_scr == scr_menu && !r.exit_reached && r.lives < 0);
}

// The file beside the target, open from before play, and the bytes for its next flush.
static atomic_file record_out;
static std::vector<uint8_t> record_pending;
static bool record_header_written = false; // a flush has put the whole header in the file
static bool record_started = false;
static bool record_failed = false; // the exit status is 1
static uint32_t recorded_ticks = 0;
static std::string record_path;
static std::string record_temp;
static playback_result recorded{};

playback_result &recording_result() {
    return recorded;
}

bool demo_recording() {
    return record_out.fd >= 0 && record_started;
}

static bool same_file(const char *a, const char *b) {
    struct stat x {};
    struct stat y {};
    return stat(a, &x) == 0 && stat(b, &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

// A failed write ends the recording: what was written before it stays in the file beside the
// target, a demo cut short, and the target is left as it was. A file without its whole header
// plays back as nothing and is removed.
static void stop_after_failed_write(int error) {
    const bool kept = record_header_written;
    fprintf(stderr, "Error: writing the demo %s failed: %s; the recording stops, %s%s\n",
            printable(record_path).c_str(), strerror(error),
            kept ? "what it holds is in " : "nothing of it is kept",
            kept ? printable(record_temp).c_str() : "");
    if (kept) {
        atomic_close(record_out);
    } else {
        atomic_discard(record_out);
    }
    record_pending.clear();
    record_failed = true;
}

static bool write_bytes(const std::vector<uint8_t> &bytes) {
    if (record_out.fd < 0) {
        return false;
    }
    record_pending.insert(record_pending.end(), bytes.begin(), bytes.end());
    return true;
}

static bool flush_recording() {
    std::string reason;
    if (record_out.fd >= 0 &&
        !atomic_append(record_out, record_pending.data(), record_pending.size(), reason)) {
        stop_after_failed_write(errno);
        return false;
    }
    record_pending.clear();
    record_header_written = record_out.fd >= 0;
    return record_out.fd >= 0;
}

static bool refuse_target(const char *path, const char *why) {
    fprintf(stderr, "Error: cannot record the demo into %s: %s\n", printable(path).c_str(), why);
    record_failed = true;
    return false;
}

bool demo_record_prepare(const char *path, const char *run_level) {
    record_started = false;
    record_failed = false;
    recorded_ticks = 0;
    struct stat info {};
    if (lstat(path, &info) == 0) {
        // Never written through: a FIFO would block, a device or a link reach another file.
        if (S_ISLNK(info.st_mode)) {
            return refuse_target(path, "it is a symbolic link");
        }
        if (!S_ISREG(info.st_mode)) {
            return refuse_target(path, "it is not a regular file");
        }
        if (access(path, W_OK) != 0) {
            return refuse_target(path, strerror(errno));
        }
        if (run_level && same_file(path, run_level)) {
            return refuse_target(path, "it is the level being played");
        }
    } else if (errno != ENOENT) {
        return refuse_target(path, strerror(errno));
    }
    std::string reason;
    if (!atomic_open(record_out, path, reason)) {
        return refuse_target(path, strerror(errno));
    }
    record_pending.clear();
    record_header_written = false;
    record_path = path;
    record_temp = record_out.temp;
    return true;
}

// The file beside the target of a recording that never began.
void demo_record_abandon() {
    if (record_out.fd >= 0 && !record_started) {
        atomic_discard(record_out);
    }
}

bool demo_record_begin(const char *path) {
    if (record_out.fd < 0 && !demo_record_prepare(path, nullptr)) {
        return false;
    }
    const char *level_path = loaded_level_path();
    uint64_t sum = 0;
    if (!level || !level_path[0] || !level_file_checksum(level_path, sum)) {
        fprintf(stderr, "Error: the level being played cannot be read again for the demo: %s\n",
                last_file_error());
        record_failed = true;
        demo_record_abandon();
        return false;
    }
    if (same_file(path, level_path)) {
        refuse_target(path, "it is the level being played");
        demo_record_abandon();
        return false;
    }
    demo_header h{};
    h.version = demo_format_version;
    h.program = this_demo_program();
    h.frames_per_tick = demo_frames_per_tick;
    h.seed = SDL_GetTicks();
    h.level_checksum = sum;
    // A --run level by its file name, found beside the demo when it is played back; a level of
    // the sets by its path in the resource directory.
    const char *name = level_path;
    if (custom_level) {
        const char *slash = strrchr(level_path, '/');
        name = slash ? slash + 1 : level_path;
    }
    h.level_path = name;
    take_play_snapshot(h.start);
    srand(h.seed);
    recorded_ticks = 0;
    recorded = playback_result{};
    record_started = true;
    if (!write_bytes(encode_demo_header(h)) || !flush_recording()) {
        return false;
    }
    printf("znk: recording a demo of \"%s\" into %s (written as %s until it ends)\n",
           printable(level->title).c_str(), printable(path).c_str(),
           printable(record_temp).c_str());
    return true;
}

void demo_record_tick(const demo_entry &entry) {
    if (record_out.fd < 0 || !record_started) {
        return;
    }
    std::vector<uint8_t> bytes;
    encode_demo_entry(entry, bytes);
    if (!write_bytes(bytes)) {
        return;
    }
    ++recorded_ticks;
    if (recorded_ticks % entries_per_flush == 0) {
        flush_recording();
    }
}

void demo_record_end() {
    if (record_out.fd < 0 || !record_started) {
        return;
    }
    std::vector<uint8_t> bytes;
    encode_demo_end(recorded_ticks, bytes);
    if (!write_bytes(bytes) || !flush_recording()) {
        return;
    }
    std::string reason;
    if (!atomic_commit(record_out, reason)) {
        fprintf(stderr, "Error: the demo cannot be put in %s (%s); what it holds is in %s\n",
                printable(record_path).c_str(), printable(reason).c_str(),
                printable(record_temp).c_str());
        atomic_close(record_out);
        record_failed = true;
        return;
    }
    printf("znk: demo recorded: %s: %u ticks, score %d, lives %d, %s\n",
           printable(record_path).c_str(), recorded_ticks, recorded.score, recorded.lives,
           ending_of(recorded));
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

uint32_t run_recorded_tick(const play_input &input, uint32_t clock, playback_result *result) {
    set_play_clock(clock);
    run_game_tick(input);
    if (result && level) {
        result->title = level->title;
        result->score = score;
        result->lives = lives;
    }
    return play_state_checksum();
}

// One tick and the frames after it, in the order play-back repeats: the tick at clock, then
// up to frames frames, frame f at clock + f * tick_ms / per_tick. Recording draws them as
// normal play does, each followed by the frame loop's 10 ms pause, until the next tick is due
// at pace + tick_ms; play-back draws the recorded count, spread over the tick from pace on (or
// as fast as it goes). The frames end early when one leaves the game screen (the exit, a game
// over, or the player's Escape or pause while recording); frames is set to the number drawn.
// Returns the state checksum after them, the last state in play (taken right after the frame's
// drawing, before its events); stop is set when the loop is to end.
static uint32_t tick_and_frames(const play_input &input, uint32_t clock, int &frames, int per_tick,
                                uint32_t pace, bool timed, bool playback, bool &stop,
                                playback_result *result) {
    uint32_t state = 0;
    {
        lock_hold hold(game_lock);
        state = run_recorded_tick(input, clock, result);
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
        frame_note note{};
        stop = playback ? run_playback_frame() : !run_frame(&note);
        ++f;
        if (playback) {
            wait_until(pace + static_cast<uint32_t>(f * tick_ms / planned), timed);
        } else {
            SDL_Delay(10);
        }
        lock_hold hold(game_lock);
        in_play = cur_scr == scr_game;
        // A frame that left play may have loaded the next level (or the first, after a game
        // over): the state checked is the last one still in play.
        if (playback ? in_play : note.in_play) {
            state = playback ? play_state_checksum() : play_snapshot_checksum(note.state);
        }
        if (!playback && static_cast<int32_t>(SDL_GetTicks() - pace) >= tick_ms) {
            break; // the next tick is due
        }
    }
    if (playback && f == 0) {
        wait_until(pace + tick_ms, timed);
    }
    frames = f;
    return state;
}

int run_recording_loop(const char *path) {
    std::string run_level;
    {
        lock_hold hold(game_lock);
        if (custom_level) {
            run_level.assign(custom_lvl, strnlen(custom_lvl, custom_lvl_size));
        }
    }
    if (!demo_record_prepare(path, run_level.empty() ? nullptr : run_level.c_str())) {
        return 1;
    }
    bool started = false; // one level is recorded, from its first tick
    bool stop = false;
    bool paced = false; // the ticks follow one another 75 ms apart
    uint32_t due = 0;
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
                    quit_game();
                    break;
                }
            }
            if (playing) {
                input = read_play_input();
            }
        }
        if (!playing) {
            // Menus, intro, pause: frames as usual, and the play clock runs on as in normal
            // play, so item effects fade on the pause screen. A recording ends when play leaves
            // for anything but the pause screen.
            {
                lock_hold hold(game_lock);
                if (cur_scr != scr_pause) {
                    demo_record_end();
                }
                set_play_clock(SDL_GetTicks());
            }
            paced = false;
            stop = !run_frame();
            SDL_Delay(10);
            continue;
        }
        const uint32_t now = SDL_GetTicks();
        if (!paced || static_cast<int32_t>(now - due) >= tick_ms) {
            due = now; // the first tick, or one after a stall: the schedule starts again
        }
        paced = true;
        const uint32_t clock = due;
        due += tick_ms;
        int frames = demo_frames_per_tick;
        const uint32_t state = tick_and_frames(input, clock, frames, demo_frames_per_tick, clock,
                                               false, false, stop, &recorded);
        lock_hold hold(game_lock);
        note_ending(recorded);
        demo_record_tick(demo_entry{input, static_cast<uint8_t>(frames), clock, state});
    }
    lock_hold hold(game_lock);
    demo_record_end();
    demo_record_abandon();
    return record_failed ? 1 : 0;
}

uint32_t front_checksum() {
    uint32_t h = 2166136261u;
    if (!front || SDL_LockSurface(front) != 0) {
        return h;
    }
    h = pixels_checksum(front);
    SDL_UnlockSurface(front);
    return h;
}

void print_summary(const playback_result &r, bool timed, double seconds) {
    printf("znk: demo \"%s\": %u ticks, score %d, lives %d, %s, frames %08x",
           printable(r.title).c_str(), r.ticks, r.score, r.lives, ending_of(r), r.frames_hash);
    if (timed) {
        printf("; %u frames in %.2f s, %.1f fps", r.frames, seconds,
               seconds > 0 ? r.frames / seconds : 0.0);
    }
    printf("\n");
}

// Where play-back reads a demo's level: the --run file given with it, a file name alone beside
// the demo, any other path in the resource directory.
static std::string demo_level_file(const demo_header &h, const char *path, const char *level_file) {
    if (level_file) {
        return level_file;
    }
    if (h.level_path.find('/') != std::string::npos) {
        return h.level_path;
    }
    const std::string demo_path(path);
    const size_t slash = demo_path.rfind('/');
    return slash == std::string::npos ? h.level_path
                                      : demo_path.substr(0, slash + 1) + h.level_path;
}

// Loads the demo's level as recorded and puts the play state where the recording began. The
// level's bytes are read once: the checksum is of the very bytes played.
bool start_demo_level(const demo &d, const char *path, const char *level_file) {
    const demo_header &h = d.header;
    const std::string shown = printable(path);
    if (h.program != this_demo_program()) {
        fprintf(stderr, "Error: the demo %s was recorded by %s; play it back with %s\n",
                shown.c_str(), demo_program_name(h.program), demo_program_name(h.program));
        return false;
    }
    const std::string file = demo_level_file(h, path, level_file);
    const std::string level_shown = printable(file);
    std::vector<uint8_t> bytes;
    if (!read_level_file(file.c_str(), bytes)) {
        fprintf(stderr, "Error: the demo's level %s cannot be opened: %s\n", level_shown.c_str(),
                last_file_error());
        return false;
    }
    if (demo_level_checksum(bytes.data(), bytes.size()) != h.level_checksum) {
        fprintf(stderr, "Error: this demo was recorded on another version of the level %s\n",
                level_shown.c_str());
        return false;
    }
    lock_hold hold(game_lock);
    level_rec *record = load_level_bytes(bytes.data(), bytes.size());
    if (!record) {
        fprintf(stderr, "Error: the demo's level %s cannot be opened\n", level_shown.c_str());
        return false;
    }
    std::string error;
    if (!check_demo_start(h.start, *record, error)) {
        fprintf(stderr, "Error: %s %s\n", shown.c_str(), error.c_str());
        release_level(record);
        return false;
    }
    if (level) {
        release_level(level);
    }
    level = record;
    start_demo_state(h);
    start_play();
    return true;
}

int run_demo_playback(const char *path, bool timed, const char *level_file) {
    std::vector<uint8_t> bytes;
    if (!read_whole_file(path, demo_file_max, bytes)) {
        fprintf(stderr, "Error: cannot read the demo %s: %s\n", printable(path).c_str(),
                last_file_error());
        return 1;
    }
    demo d;
    std::string error;
    if (!parse_demo(bytes.data(), bytes.size(), d, error)) {
        fprintf(stderr, "Error: %s %s\n", printable(path).c_str(), error.c_str());
        return 1;
    }
    if (!start_demo_level(d, path, level_file)) {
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
        // The player's Escape or closing the window ends the play-back inside the tick: its
        // frames are not all drawn, so its state is not compared.
        if (!stop && state != e.state) {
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
        fprintf(stderr, "Error: the demo %s is cut short: it ends after %zu ticks\n",
                printable(path).c_str(), d.entries.size());
        status = 3;
    }
    lock_hold hold(game_lock);
    quit_game();
    return status;
}
