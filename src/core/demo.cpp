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
#include "screens/best_runs.h"
#include "screens/ghost.h"
#include "screens/interface.h"
#include "support/atomic_file.h"
#include "support/clock.h"
#include "support/files.h"
#include "support/pixelbuffer.h"

// Entries between two flushes of the file: about a second of play.
constexpr uint32_t entries_per_flush = 1000 / tick_ms + 1;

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
bool demo_record_abandon() {
    if (record_out.fd >= 0 && !record_started) {
        atomic_discard(record_out);
    }
    return record_failed;
}

bool demo_record_begin(const demo_header &h, const char *title, const char *level_file) {
    if (record_out.fd < 0) {
        return false;
    }
    if (same_file(record_path.c_str(), level_file)) {
        refuse_target(record_path.c_str(), "it is the level being played");
        demo_record_abandon();
        return false;
    }
    recorded_ticks = 0;
    record_started = true;
    if (!write_bytes(encode_demo_header(h)) || !flush_recording()) {
        return false;
    }
    printf("znk: recording a demo of \"%s\" into %s (written as %s until it ends)\n",
           printable(title).c_str(), printable(record_path).c_str(),
           printable(record_temp).c_str());
    return true;
}

void demo_record_fail() {
    record_failed = true;
    demo_record_abandon();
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

void demo_record_end(const playback_result &recorded) {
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

// ---- Play-back ----

uint32_t run_recorded_tick(const play_input &input, uint32_t clock, playback_result *result) {
    set_play_clock(clock);
    run_game_tick(input);
    if (result && player.level) {
        result->title = player.level->title;
        result->score = player.score;
        result->lives = player.lives;
    }
    return play_state_checksum(player);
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
    level_rec *record = load_level_bytes(player, bytes.data(), bytes.size());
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
    if (player.level) {
        release_level(player.level);
    }
    player.level = record;
    start_demo_state(player, h);
    srand(h.seed); // what the frames draw with rand(), as when it was recorded
    start_play();
    // The ghost of a set level's kept run, when the settings ask for it, as in play.
    start_ghost(h.level_path);
    return true;
}

// The timed play-back's clock: the scheduler's, moved to whatever is due next.
static uint32_t timed_now = 0;
static uint32_t timed_clock() {
    return timed_now;
}

// The play-back's tick, the tick timer's work: the next entry's tick at its recorded clock, due
// again at the next entry's clock.
static Uint32 playback_tick(Uint32, void *param) {
    auto &p = *static_cast<playback_run *>(param);
    const std::vector<demo_entry> &entries = p.played.entries;
    const demo_entry &e = entries[p.next];
    p.state = run_recorded_tick(e.input, e.clock, &p.result);
    p.entry_open = true;
    p.drawn = 0;
    p.tick_due = running_work_due();
    ++p.next;
    if (p.next >= entries.size()) {
        return 0;
    }
    // Clocks that stand still or go back (no recording makes them) are run a millisecond apart.
    const int32_t gap = static_cast<int32_t>(entries[p.next].clock - e.clock);
    return gap > 0 ? static_cast<Uint32>(gap) : 1;
}

static void finish_playback(playback_run &p) {
    playback_result &r = p.result;
    r.frames_hash = p.hash;
    print_summary(r, p.timed, (SDL_GetTicks() - p.began) / 1000.0);
    if (p.status == 0 && !p.stop && !p.played.complete) {
        fprintf(stderr, "Error: the demo %s is cut short: it ends after %zu ticks\n",
                printable(p.path).c_str(), p.played.entries.size());
        p.status = 3;
    }
    p.finished = true;
    set_schedule_clock(nullptr);
    use_live_play_tick();
    cleanup_all_timers();
    quit_game();
}

bool start_playback(playback_run &p, const char *path, bool timed, const char *level_file) {
    p = playback_run{};
    p.path = path;
    p.timed = timed;
    std::vector<uint8_t> bytes;
    if (!read_whole_file(path, demo_file_max, bytes)) {
        fprintf(stderr, "Error: cannot read the demo %s: %s\n", printable(path).c_str(),
                last_file_error());
        return false;
    }
    std::string error;
    if (!parse_demo(bytes.data(), bytes.size(), p.played, error)) {
        fprintf(stderr, "Error: %s %s\n", printable(path).c_str(), error.c_str());
        return false;
    }
    // The tick start_play registers is the play-back's; timed, the scheduler's clock is the
    // play-back's own.
    set_play_tick(playback_tick, &p);
    if (timed) {
        timed_now = 0;
        set_schedule_clock(timed_clock);
    }
    if (!start_demo_level(p.played, path, level_file)) {
        set_schedule_clock(nullptr);
        use_live_play_tick();
        return false;
    }
    p.result.title = player.level->title;
    p.result.score = player.score;
    p.result.lives = player.lives;
    p.began = SDL_GetTicks();
    p.hash = 2166136261u;
    return true;
}

// After the open entry's frames: it is counted, hashed and compared with the recording.
static bool close_playback_entry(playback_run &p) {
    p.entry_open = false;
    playback_result &r = p.result;
    ++r.ticks;
    r.frames += static_cast<uint32_t>(p.drawn);
    p.hash = (p.hash ^ front_checksum()) * 16777619u;
    note_ending(r);
    // The player's Escape or closing the window ends the play-back inside the tick: its
    // frames are not all drawn, so its state is not compared.
    if (!p.stop && p.state != p.played.entries[p.next - 1].state) {
        fprintf(stderr,
                "Error: the play-back differs from the recording at tick %u; it stops there\n",
                r.ticks);
        p.status = 2;
        return false;
    }
    return true;
}

// A frame of a timed play-back in the page: drawn into front, shown at the next animation frame
// with the others of its slice; true when quitting or Escape asked play-back to stop.
static bool draw_unpresented_frame() {
    draw_current_screen();
    return poll_playback_events();
}

// A paced frame nobody sees: played as the frame is, not drawn; true when quitting or Escape
// asked play-back to stop.
static bool play_unseen_frame() {
    play_map_frame_unseen();
    return poll_playback_events();
}

// Whether the frame after the open entry's next one is due by now: its own entry's next frame,
// or the next entry's tick.
static bool next_frame_due(const playback_run &p, const demo_entry &e, uint32_t now) {
    const int spacing = p.played.header.frames_per_tick;
    if (p.drawn + 1 < e.frames) {
        const uint32_t offset = static_cast<uint32_t>((p.drawn + 1) * tick_ms / spacing);
        return static_cast<int32_t>(now - (p.tick_due + offset)) >= 0;
    }
    uint32_t due = 0;
    return p.next < p.played.entries.size() && next_work_due(now, due) &&
           static_cast<int32_t>(now - due) >= 0;
}

playback_step step_playback(playback_run &p, bool present, uint32_t &wake) {
    if (p.finished) {
        return playback_step::finished;
    }
    for (;;) {
        if (!p.entry_open) {
            uint32_t due = 0;
            bool over = false;
            {
                const uint32_t now = schedule_clock_ms();
                over = p.stop || cur_scr != scr_game || !player.level ||
                       p.next >= p.played.entries.size() || !next_work_due(now, due);
                if (!over && p.timed) {
                    timed_now = due;
                } else if (!over && static_cast<int32_t>(now - due) < 0) {
                    wake = due;
                    return playback_step::wait;
                }
                if (!over) {
                    run_due_work(schedule_clock_ms());
                }
            }
            if (over) {
                finish_playback(p);
                return playback_step::finished;
            }
            if (!p.entry_open) {
                continue; // something else was due (no other timer runs in play-back)
            }
        }
        const demo_entry &e = p.played.entries[p.next - 1];
        bool in_play = true;
        { in_play = cur_scr == scr_game; }
        if (p.drawn < e.frames && in_play && !p.stop) {
            const int spacing = p.played.header.frames_per_tick;
            const uint32_t offset = static_cast<uint32_t>(p.drawn * tick_ms / spacing);
            if (!p.timed && static_cast<int32_t>(game_clock_ms() - (p.tick_due + offset)) < 0) {
                wake = p.tick_due + offset;
                return playback_step::wait;
            }
            { set_play_clock(e.clock + offset); }
            if (p.shown_only && !p.timed && cur_scr == scr_game &&
                next_frame_due(p, e, game_clock_ms())) {
                p.stop = play_unseen_frame();
            } else {
                p.stop = present ? run_playback_frame() : draw_unpresented_frame();
            }
            ++p.drawn;
            if (cur_scr == scr_game) {
                p.state = play_state_checksum(player);
            }
            if (p.drawn < e.frames && cur_scr == scr_game && !p.stop) {
                return playback_step::drew;
            }
        }
        bool same = true;
        { same = close_playback_entry(p); }
        if (!same) {
            finish_playback(p);
            return playback_step::finished;
        }
        if (p.drawn > 0) {
            return playback_step::drew;
        }
    }
}

// Waits on the game clock until wake, answering only to quitting and Escape meanwhile (the
// picture stays as it was).
static void wait_for(playback_run &p, uint32_t wake) {
    for (;;) {
        const int32_t left = static_cast<int32_t>(wake - game_clock_ms());
        if (left <= 0) {
            return;
        }
        SDL_Delay(static_cast<Uint32>(left < 10 ? left : 10));
        p.stop = poll_playback_events() || p.stop;
        if (p.stop) {
            return;
        }
    }
}

int run_demo_playback(const char *path, bool timed, const char *level_file) {
    static playback_run p;
    if (!start_playback(p, path, timed, level_file)) {
        return 1;
    }
    if (timed) {
        SDL_GL_SetSwapInterval(0);
    }
    for (;;) {
        uint32_t wake = 0;
        const playback_step step = step_playback(p, true, wake);
        if (step == playback_step::finished) {
            return p.status;
        }
        if (step == playback_step::wait) {
            wait_for(p, wake);
        }
    }
}
