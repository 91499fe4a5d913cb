// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Best runs: the kept demos of each set level's fastest finish, the set totals, the command-line
// modes that keep and list them, and the times the level intro shows.
#include "screens/best_runs.h"
#include "support/build.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "level/run_check.h"
#include "screens/assets.h"
#include "screens/scores.h"
#include "screens/state.h"
#include "support/atomic_file.h"
#include "support/files.h"
#include "support/regular_file.h"
#include "support/settings.h"
#include "support/text.h"

// Keeps the fastest demo of each set level and the fastest total of each set, and words the
// comparison of a finish with them. best_runs is the table in memory: load_best_runs fills it from
// the totals file and from the kept demos, whose entry count is their time. offer_run plays a demo
// again and replaces the kept file if the run is faster, while note_level_finished follows the
// levels as they are finished and passes a better set total on for saving. Throughout, 0 ticks
// means that there is no best yet.
constexpr size_t totals_file_max = 4096;

best_run_table best_runs{};

// The level being played: its ticks on the game screen since its first.
static uint32_t run_ticks = 0;

// A finish shown on the next intro: the ticks and the best they were measured against.
struct finish_note {
    // While this is false the intro skips the note, whatever the other fields hold.
    bool shown;
    int number; // the level's
    uint32_t ticks;
    uint32_t best_before; // 0: there was none
    bool kept;            // the run became the best
};
static finish_note last_finish{};
static finish_note set_finish{};

// The set's total of this game: it counts while the levels were finished 1, 2, ... in order.
struct set_count {
    // Once a level is finished out of turn this stays false until begin_set_total opens a new
    // count.
    bool counting;
    int next; // the level number whose finish counts next
    uint32_t ticks;
};
static set_count set_total{};

demo_program this_demo_program() {
    return joystick_build ? demo_program::zarnok_js : demo_program::zarnok;
}

// The row of a program in the totals. totals_key casts the same index back to demo_program, so the
// two must agree, or a total would be filed under the other program's name.
static size_t program_index(demo_program program) {
    return program == demo_program::zarnok_js ? 1 : 0;
}

// An empty result means there is no place for runs; load_best_runs then leaves the level bests at
// 0.
std::string runs_directory() {
    const std::string base = xdg_directory("XDG_DATA_HOME", ".local/share");
    return base.empty() ? "" : base + "/zarnok/runs";
}

// The program's name leads, so both programs can share one directory without overwriting each
// other's runs. Loading, keeping and listing all take the name from here, and the level number
// goes in counted from 1.
std::string run_file_name(demo_program program, int set, int number) {
    return std::string(demo_program_name(program)) + "." + level_set_key(set) + ".level" +
           std::to_string(number) + ".zdm";
}

std::string totals_path() {
    const std::string base = xdg_directory("XDG_DATA_HOME", ".local/share");
    return base.empty() ? "" : base + "/zarnok/totals";
}

// Builds the path of each set level in turn and compares, so path must be spelled exactly as
// set_level_path spells it. Without a match, set and number are left untouched.
bool set_level_of_path(const std::string &path, int &set, int &number) {
    for (int s = 0; s < level_set_count; ++s) {
        for (int n = 1; n <= levels_per_set; ++n) {
            if (set_level_path(s, n) == path) {
                set = s;
                number = n;
                return true;
            }
        }
    }
    return false;
}

// Used both to write a line and to recognise it, so a change here makes the totals already saved
// unknown.
static std::string totals_key(size_t program, size_t set) {
    return std::string(demo_program_name(static_cast<demo_program>(program))) + "." +
           level_set_key(static_cast<int>(set));
}

// Matches one trimmed row, neither blank nor a comment, against the key of each program and set.
// If a key appears twice, the later line wins.
static void read_totals_line(const std::string &row, const std::string &where, totals_table &t,
                             std::vector<std::string> &warnings) {
    const size_t eq = row.find('=');
    // Without a '=' the name is empty, matches no key and ends in the warning at the bottom. A row
    // "a.b = 812" splits into the name "a.b" and the value "812".
    const std::string name = trim(row.substr(0, eq == std::string::npos ? 0 : eq));
    const std::string value = eq == std::string::npos ? "" : trim(row.substr(eq + 1));
    for (size_t p = 0; p < t.size(); ++p) {
        for (size_t set = 0; set < t[p].size(); ++set) {
            if (name != totals_key(p, set)) {
                continue;
            }
            int ticks = 0;
            if (!whole_number(value, whole_number_digits_max, ticks)) {
                warnings.push_back(where + "\"" + value + "\" is not a number of ticks; " + name +
                                   " has no best total");
            }
            t[p][set] = static_cast<uint32_t>(ticks);
            return;
        }
    }
    warnings.push_back(where + "not a \"program.set = ticks\" line of a known level set");
}

// Has no failure result: problems become warnings, and a program and set without a line stay at 0.
totals_table parse_totals(const std::string &text, const std::string &file,
                          std::vector<std::string> &warnings) {
    totals_table t{};
    // One zero byte refuses the whole text, which gives a single warning instead of one for each
    // garbled line.
    if (text.find('\0') != std::string::npos) {
        warnings.push_back(file + ":1: binary data, not a totals file; no best totals");
        return t;
    }
    for (const text_line &line : split_lines(text)) {
        const std::string row = trim(line.text);
        if (!row.empty() && row[0] != '#') {
            read_totals_line(row, file + ":" + std::to_string(line.number) + ": ", t, warnings);
        }
    }
    return t;
}

// Writes a line for each program and set, those at 0 too, so parse_totals gets the same table
// back. The heading starts with '#', which parse_totals skips.
std::string format_totals(const totals_table &t) {
    std::string text = "# Zarnok's best time of each level set, its eight levels played in one "
                       "game, in ticks of 75 ms.\n";
    for (size_t p = 0; p < t.size(); ++p) {
        for (size_t set = 0; set < t[p].size(); ++set) {
            text += totals_key(p, set) + " = " + std::to_string(t[p][set]) + "\n";
        }
    }
    return text;
}

// Returns an empty table when there is no path or the file cannot be read. load_best_runs asks for
// the warnings; save_best_total, which reads the file again, does not.
static totals_table read_totals_file(bool warn) {
    const std::string path = totals_path();
    std::string text;
    std::string reason;
    bool missing = false;
    if (path.empty()) {
        return totals_table{};
    }
    if (!read_text_file(path, totals_file_max, text, reason, missing)) {
        // A missing file is the normal state before the first total, so it passes without a
        // warning.
        if (!missing && warn) {
            fprintf(stderr, "Warning: cannot read %s: %s; it is replaced at the next best total\n",
                    printable(path).c_str(), reason.c_str());
        }
        return totals_table{};
    }
    std::vector<std::string> warnings;
    const totals_table t = parse_totals(text, path, warnings);
    for (const std::string &w : warnings) {
        if (warn) {
            fprintf(stderr, "Warning: %s; the file is replaced at the next best total\n",
                    printable(w).c_str());
        }
    }
    return t;
}

static void save_best_total(int set, uint32_t ticks) {
    // keep_scores = off: the total is this run of the program's only.
    if (!settings.keep_scores) {
        uint32_t &kept =
            best_runs.totals[program_index(this_demo_program())][static_cast<size_t>(set)];
        // 0 has to be tested apart, because std::min would keep it for ever: 0 and 900 give 900,
        // 850 and 900 give 850.
        kept = kept == 0 ? ticks : std::min(kept, ticks);
        return;
    }
    std::string reason = "no XDG_DATA_HOME or HOME to keep it in";
    const std::string path = totals_path();
    // The totals as the file holds them now, read under the lock beside it as the scores are:
    // both programs keep theirs in it, and a better total another game saved meanwhile stays.
    const int lock = path.empty() ? -1 : lock_beside(path, reason);
    // Only one entry of this table changes below; the others are written back as they were read.
    totals_table t = read_totals_file(false);
    uint32_t &kept = t[program_index(this_demo_program())][static_cast<size_t>(set)];
    kept = kept == 0 ? ticks : std::min(kept, ticks);
    // The table in memory takes over the totals just read, together with the new one, even when
    // the save below fails. The total then lasts until the table is next loaded.
    best_runs.totals = t;
    const bool saved = lock >= 0 && replace_file(path, format_totals(t), reason);
    unlock_beside(lock);
    if (!saved) {
        fprintf(stderr, "Warning: the best total is not saved (%s); the game plays on\n",
                printable(reason).c_str());
    }
}

// The level file's title, as its record holds it.
static std::string title_of(const std::vector<uint8_t> &level_bytes) {
    // The title may fill its field without a closing zero byte, and the file may be shorter than
    // the field, so the scan is limited by both lengths.
    const size_t cap = level_bytes.size() < sizeof(level_rec::title) ? level_bytes.size()
                                                                     : sizeof(level_rec::title);
    const auto *text = reinterpret_cast<const char *>(level_bytes.data());
    return std::string(text, strnlen(text, cap));
}

// A kept file read and checked against what its name says, short of playing it.
static bool read_kept_run(const std::string &path, int set, int number, demo &d, std::string &why) {
    // On false, why holds a phrase that set_aside prints in brackets after the file's name.
    std::vector<uint8_t> bytes;
    if (!read_whole_file(path.c_str(), demo_file_max, bytes)) {
        why = last_file_error();
        return false;
    }
    if (!parse_demo(bytes.data(), bytes.size(), d, why)) {
        return false;
    }
    // The file's name already states program and level, but a file can be copied or renamed, so
    // the header has to agree with it.
    if (d.header.program != this_demo_program()) {
        why = std::string("it was recorded by ") + demo_program_name(d.header.program);
        return false;
    }
    const std::string level_path = set_level_path(set, number);
    if (d.header.level_path != level_path) {
        why = "it is a run of " + printable(d.header.level_path) + ", not of " + level_path;
        return false;
    }
    // The number of entries is the run's time, so a demo that breaks off early would pass for a
    // very fast one.
    if (!d.complete || d.entries.empty()) {
        why = "it is cut short";
        return false;
    }
    uint64_t sum = 0;
    // Only a checksum that was read and differs rejects the run; a level file that cannot be read
    // at this moment does not.
    if (level_file_checksum(level_path.c_str(), sum) && sum != d.header.level_checksum) {
        why = "it was recorded on another version of the level";
        return false;
    }
    return true;
}

// The new name keeps the file for the player, frees its place for another run and stops the next
// load from warning again. rename replaces an older .bad file of the same name.
static void set_aside(const std::string &path, const std::string &why) {
    const std::string bad = path + ".bad";
    if (rename(path.c_str(), bad.c_str()) != 0) {
        fprintf(stderr, "Warning: the kept run %s is not used (%s) and cannot be renamed: %s\n",
                printable(path).c_str(), printable(why).c_str(), strerror(errno));
        return;
    }
    fprintf(stderr, "Warning: the kept run %s is not used (%s); it is now %s\n",
            printable(path).c_str(), printable(why).c_str(), printable(bad).c_str());
}

// Rebuilds the whole table from disk, so bests held only in memory are dropped. A bad file costs
// only its own level; the loop goes on with the next.
void load_best_runs() {
    best_runs = best_run_table{};
    best_runs.totals = read_totals_file(true);
    const std::string dir = runs_directory();
    if (dir.empty()) {
        return;
    }
    for (int set = 0; set < level_set_count; ++set) {
        for (int n = 1; n <= levels_per_set; ++n) {
            const std::string path = dir + "/" + run_file_name(this_demo_program(), set, n);
            struct stat info {};
            // A level without a kept run is passed over here in silence. lstat does not follow
            // links, so a link that leads nowhere still reaches read_kept_run and is set aside.
            if (lstat(path.c_str(), &info) != 0) {
                continue;
            }
            demo d;
            std::string why;
            if (!read_kept_run(path, set, n, d, why)) {
                set_aside(path, why);
                continue;
            }
            // Levels count from 1 and the table from 0, so level 8 is in slot 7. Each entry of a
            // demo is one tick.
            best_runs.level[static_cast<size_t>(set)][static_cast<size_t>(n - 1)].ticks =
                static_cast<uint32_t>(d.entries.size());
        }
    }
}

// The order is that of the file: header, entries, then the end with the entry count. read_kept_run
// refuses a demo that is not complete, so the end must not be left out.
static std::vector<uint8_t> demo_bytes(const demo &d) {
    std::vector<uint8_t> out = encode_demo_header(d.header);
    for (const demo_entry &e : d.entries) {
        encode_demo_entry(e, out);
    }
    encode_demo_end(static_cast<uint32_t>(d.entries.size()), out);
    return out;
}

// why continues a sentence that begins with the run's name, as in "the run X is of a --run level";
// keep_run_command adds "nothing is kept" after it.
static keep_report refused(const std::string &title, uint32_t ticks, const std::string &why) {
    return keep_report{keep_outcome::refused, title, ticks, 0, why};
}

// Refuses on the settings and the header first, then plays the run again with check_run. The ticks
// of that replay are compared twice, with the table in memory and then with the file. The
// settings, the best runs and the sprite sizes must be loaded before the call, as keep_run_command
// does.
keep_report offer_run(const demo &d) {
    const demo_header &h = d.header;
    if (!settings.keep_scores) {
        return refused("", 0, "is not kept: keep_scores is off in the settings");
    }
    if (h.program != this_demo_program()) {
        return refused("", 0,
                       std::string("was recorded by ") + demo_program_name(h.program) +
                           "; keep it with " + demo_program_name(h.program));
    }
    // Tested before the search for the level, so that a --run level gets its own message and not
    // the one for an unknown level.
    if (h.level_path.find('/') == std::string::npos) {
        return refused("", 0, "is of a --run level, which keeps no best run");
    }
    int set = 0;
    int number = 0;
    if (!set_level_of_path(h.level_path, set, number)) {
        return refused("", 0, "is for a level this game does not have");
    }
    std::vector<uint8_t> level_bytes;
    if (!read_level_file(h.level_path.c_str(), level_bytes)) {
        return refused("", 0,
                       "is for the level " + h.level_path +
                           ", which cannot be read: " + last_file_error());
    }
    const std::string title = title_of(level_bytes);
    // The checksum is taken over the same bytes that check_run plays on, so the level compared is
    // the level played.
    if (demo_level_checksum(level_bytes.data(), level_bytes.size()) != h.level_checksum) {
        return refused(title, 0,
                       "is for a level this game does not have (another version of " +
                           h.level_path + ")");
    }
    const run_check check = check_run(d, level_bytes.data(), level_bytes.size());
    if (check.outcome != run_outcome::exit_reached) {
        return refused(title, check.ticks, check.why);
    }
    best_run &best = best_runs.level[static_cast<size_t>(set)][static_cast<size_t>(number - 1)];
    // The outcome starts as not_faster, so both early returns can hand the report out as it is;
    // only a finished save turns it into kept.
    keep_report report{keep_outcome::not_faster, title, check.ticks, best.ticks, ""};
    // A tie is not faster: against a best of 400, a run of 400 stops here and one of 399 goes on.
    if (best.ticks != 0 && check.ticks >= best.ticks) {
        return report;
    }
    const std::string dir = runs_directory();
    std::string reason = "no XDG_DATA_HOME or HOME to keep it in";
    const std::string path = dir + "/" + run_file_name(h.program, set, number);
    if (dir.empty()) {
        return refused(title, check.ticks, "cannot be kept in " + printable(path) + ": " + reason);
    }
    // Another game may have kept a faster run since this one read the kept runs: the file, read
    // again under its lock, is what this run has to beat.
    const int lock = lock_beside(path, reason);
    demo kept;
    std::string why;
    // best refers into best_runs, so the table takes the file's time even if this run then loses
    // to it. A file that is missing or fails its checks counts as 0, and the new run replaces it.
    best.ticks = read_kept_run(path, set, number, kept, why)
                     ? static_cast<uint32_t>(kept.entries.size())
                     : 0;
    report.kept_ticks = best.ticks;
    if (best.ticks != 0 && check.ticks >= best.ticks) {
        unlock_beside(lock);
        return report;
    }
    const std::vector<uint8_t> bytes = demo_bytes(d);
    const bool saved = replace_file(path, std::string(bytes.begin(), bytes.end()), reason);
    unlock_beside(lock);
    if (!saved) {
        return refused(title, check.ticks, "cannot be kept in " + printable(path) + ": " + reason);
    }
    // Set only once the file is replaced; after a failed save the table still holds the time found
    // in the file.
    best.ticks = check.ticks;
    report.outcome = keep_outcome::kept;
    return report;
}

static bool picture_size(const std::string &path, sprite_size &out) {
    SDL_Surface *picture = load_picture_file(path.c_str());
    if (!picture) {
        fprintf(stderr, "Error couldnt load graphic %s: %s\n", printable(path).c_str(),
                SDL_GetError());
        return false;
    }
    out = sprite_size{picture->w, picture->h};
    SDL_FreeSurface(picture);
    return true;
}

// Fills a local table and installs it whole, also when some pictures failed, so the caller has to
// look at the result. The failed ones keep their default size.
bool read_sprite_sizes() {
    sprite_sizes sizes{};
    bool complete = picture_size(shot_picture, sizes.shot);
    for (size_t i = 0; hstr[i] && i < sizes.hero.size(); ++i) {
        // The picture is loaded before complete is tested. With the operands swapped, one failure
        // would skip the remaining pictures and their error messages.
        complete = picture_size(std::string(hero_picture_dir) + hstr[i], sizes.hero[i]) && complete;
    }
    for (size_t set = 0; enemy_set_dirs[set] && set < sizes.enemy.size(); ++set) {
        for (size_t f = 0; f < enemy_drawn_frames; ++f) {
            // Frames count from 0 and the files from 1, so frame 0 is evil1.bmp.
            complete = picture_size(std::string(enemy_set_dirs[set]) + "evil" +
                                        std::to_string(f + 1) + ".bmp",
                                    sizes.enemy[set][f]) &&
                       complete;
        }
    }
    sprite_table = sizes;
    return complete;
}

// The run played again says what play says ("Collected item"); the command prints one line.
static keep_report quietly_offered(const demo &d) {
    // Text still in the buffer has to leave before the descriptor is switched, or it would end up
    // in /dev/null.
    fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // If any of the three calls fails, the run is offered all the same and its messages show.
    const bool hushed = saved >= 0 && null >= 0 && dup2(null, STDOUT_FILENO) >= 0;
    const keep_report r = offer_run(d);
    // Flushed while the descriptor still leads to /dev/null; after the switch back, the replay's
    // buffered text would appear in the terminal.
    fflush(stdout);
    if (hushed) {
        dup2(saved, STDOUT_FILENO);
    }
    for (const int fd : {saved, null}) {
        // Either descriptor is -1 if its call failed, and there is then nothing to close.
        if (fd >= 0) {
            close(fd);
        }
    }
    return r;
}

// Returns the exit status: 0 when the run is kept or is merely not faster, 1 when it cannot be
// read, cannot be played again or is refused.
int keep_run_command(const char *file) {
    const std::string shown = printable(file);
    std::vector<uint8_t> bytes;
    if (!read_whole_file(file, demo_file_max, bytes)) {
        fprintf(stderr, "Error: cannot read the run %s: %s\n", shown.c_str(), last_file_error());
        return 1;
    }
    demo d;
    std::string error;
    if (!parse_demo(bytes.data(), bytes.size(), d, error)) {
        fprintf(stderr, "Error: %s %s; nothing is kept\n", shown.c_str(), error.c_str());
        return 1;
    }
    if (!read_sprite_sizes()) {
        fprintf(stderr,
                "Error: the run %s cannot be played again without the game's pictures; "
                "nothing is kept\n",
                shown.c_str());
        return 1;
    }
    // keep_scores = off keeps no run, this one either.
    settings = load_settings_file(settings_path());
    // Without this the table would be empty and offer_run's first comparison would have nothing to
    // compare with.
    load_best_runs();
    const keep_report r = quietly_offered(d);
    const std::string title = printable(r.title);
    switch (r.outcome) {
    case keep_outcome::kept:
        printf("znk: run \"%s\": %s, kept as the best\n", title.c_str(),
               kept_ticks_text(r.ticks).c_str());
        return 0;
    case keep_outcome::not_faster:
        printf("znk: run \"%s\": %s, not faster than the kept %s\n", title.c_str(),
               kept_ticks_text(r.ticks).c_str(), kept_ticks_text(r.kept_ticks).c_str());
        return 0;
    case keep_outcome::refused:
        break;
    }
    fprintf(stderr, "Error: the run %s %s; nothing is kept\n", shown.c_str(),
            printable(r.why).c_str());
    return 1;
}

// The date is the file's last modification in local time; nothing in the demo itself is consulted.
static std::string file_date(const std::string &path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return "date unknown";
    }
    struct tm local {};
    char text[32];
    if (!localtime_r(&info.st_mtime, &local) ||
        strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) == 0) {
        return "date unknown";
    }
    return text;
}

// Loads the runs the way the game does, so a kept file that fails its checks is set aside by
// listing too. Returns 0 even if no run is kept.
int list_runs_command() {
    load_best_runs();
    const std::string dir = runs_directory();
    const demo_program program = this_demo_program();
    printf("znk: best runs of %s in %s\n", demo_program_name(program),
           dir.empty() ? "(no XDG_DATA_HOME or HOME)" : printable(dir).c_str());
    for (int set = 0; set < level_set_count; ++set) {
        printf("%s:\n", level_set_title(set));
        for (int n = 1; n <= levels_per_set; ++n) {
            const best_run &run =
                best_runs.level[static_cast<size_t>(set)][static_cast<size_t>(n - 1)];
            if (run.ticks == 0) {
                printf("  level %d: none kept\n", n);
                continue;
            }
            std::vector<uint8_t> level_bytes;
            // Read for the title alone; the time comes from the table.
            read_level_file(set_level_path(set, n).c_str(), level_bytes);
            const std::string path = dir + "/" + run_file_name(program, set, n);
            printf("  level %d \"%s\": %s, %s\n", n, printable(title_of(level_bytes)).c_str(),
                   kept_ticks_text(run.ticks).c_str(), file_date(path).c_str());
        }
        const uint32_t total = best_runs.totals[program_index(program)][static_cast<size_t>(set)];
        if (total != 0) {
            printf("  the set in one game: %s\n", kept_ticks_text(total).c_str());
        }
    }
    return 0;
}

// Belongs after note_level_finished, which records the finish with kept false. A number other than
// the recorded level's leaves the mark off.
void note_finish_kept(int number) {
    last_finish.kept = last_finish.shown && last_finish.number == number;
}

// At 75 ms a tick, 400 ticks are 30 seconds.
std::string kept_ticks_text(uint32_t ticks) {
    return std::to_string(ticks) + " ticks (" + run_seconds_text(ticks) + " s)";
}

// ---- The times on the intro ----

uint32_t level_run_ticks() {
    return run_ticks;
}

void count_run_tick() {
    ++run_ticks;
}

// The notes of the previous finish are hidden as the new count begins, so they do not come back on
// a later intro.
void start_run_count() {
    run_ticks = 0;
    last_finish.shown = false;
    set_finish.shown = false;
}

// The count opens at level 1 with 0 ticks. A game entered at level 3 therefore gets no total: at
// its first finish 3 differs from 1 and counting stops.
void begin_set_total() {
    set_total = set_count{!custom_level, 1, 0};
    last_finish.shown = false;
    set_finish.shown = false;
}

// Records the finish for the intro and moves the set's total on. It reads the level's best without
// changing it, so it has to come before offer_run lowers that best, or the run would be measured
// against itself.
void note_level_finished(uint32_t ticks) {
    if (custom_level || cur_levels < 0 || cur_levels >= level_set_count || cur_level < 1 ||
        cur_level > levels_per_set) {
        return; // a --run level keeps no best
    }
    const auto set = static_cast<size_t>(cur_levels);
    const uint32_t best = best_runs.level[set][static_cast<size_t>(cur_level - 1)].ticks;
    last_finish = finish_note{true, cur_level, ticks, best, false};
    // Levels have to be finished one after the other: with level 4 next, finishing level 3 again
    // ends the total just as a skip to level 5 does. The finish itself is already recorded for the
    // intro.
    if (!set_total.counting || cur_level != set_total.next) {
        set_total.counting = false;
        return;
    }
    set_total.ticks += ticks;
    ++set_total.next;
    if (cur_level != levels_per_set) {
        return;
    }
    uint32_t &best_total = best_runs.totals[program_index(this_demo_program())][set];
    // best_total is a reference that save_best_total may change, so its old value is copied into
    // the note first.
    set_finish = finish_note{true, cur_level, set_total.ticks, best_total, false};
    if (best_total == 0 || set_total.ticks < best_total) {
        set_finish.kept = true;
        save_best_total(cur_levels, set_total.ticks);
    }
    // The set starts again from its first level, and so does its total.
    set_total = set_count{true, 1, 0};
}

// Without an earlier best the comparison is left out, so a first finish that is kept reads as its
// time followed by "a new best".
static std::string against_best(const finish_note &f) {
    std::string text = run_seconds_text(f.ticks) + " s";
    if (f.best_before != 0) {
        text += ", best " + run_seconds_text(f.best_before) + " s, " +
                run_difference_text(f.ticks, f.best_before);
    }
    if (f.kept) {
        text += ", a new best";
    }
    return text;
}

// Each text is set only when there is something to show. The best belongs to the level now
// current, while the last finish names its own level, so the two can speak of different levels.
intro_times current_intro_times() {
    intro_times t;
    if (!custom_level && cur_levels >= 0 && cur_levels < level_set_count && cur_level >= 1 &&
        cur_level <= levels_per_set) {
        const uint32_t best =
            best_runs.level[static_cast<size_t>(cur_levels)][static_cast<size_t>(cur_level - 1)]
                .ticks;
        if (best != 0) {
            t.best = "Best: " + run_seconds_text(best) + " s";
        }
    }
    if (last_finish.shown) {
        t.last = "Level " + std::to_string(last_finish.number) + ": " + against_best(last_finish);
    }
    if (set_finish.shown) {
        t.set_done = "Set done in " + against_best(set_finish);
    }
    return t;
}
