// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The kept run of live play (core/run.h).
#include "core/run.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/game.h"
#include "screens/best_runs.h"
#include "screens/interface.h"
#include "support/clock.h"
#include "support/files.h"
#include "support/printable.h"
#include "support/settings.h"

namespace {

kept_run run{};
run_finished_hook finished_hook = nullptr;

// The entry of the tick in progress, and the state the last frame in play left.
bool entry_open = false;
demo_entry open_entry{};
bool frame_kept = false;
play_snapshot last_frame{};

// --record: the first run goes to the recorder.
bool record_wanted = false;
bool recording = false;

void begin_run() {
    run = kept_run{};
    run.begun = true;
    demo_header &h = run.header;
    h.version = demo_format_version;
    h.program = this_demo_program();
    h.frames_per_tick = demo_frames_per_tick;
    h.seed = SDL_GetTicks();
    const char *level_path = loaded_level_path();
    run.unreadable = !level_path[0] || !level_file_checksum(level_path, h.level_checksum);
    // A --run level by its file name, found beside the demo when it is played back; a level of
    // the sets by its path in the resource directory.
    const char *name = level_path;
    if (custom_level) {
        const char *slash = strrchr(level_path, '/');
        name = slash ? slash + 1 : level_path;
    }
    h.level_path = name;
    take_play_snapshot(player, h.start);
    // Play from here on is what the seed and the start state give again.
    srand(h.seed);
    run.result.title = player.level->title;
    run.result.score = player.score;
    run.result.lives = player.lives;
    if (record_wanted) {
        record_wanted = false;
        if (run.unreadable) {
            fprintf(stderr, "Error: the level being played cannot be read again for the demo: %s\n",
                    last_file_error());
            demo_record_fail();
            quit_game();
        } else {
            recording = demo_record_begin(run.header, player.level->title, level_path);
            if (!recording) {
                quit_game();
            }
        }
    }
}

void close_entry() {
    if (!entry_open) {
        return;
    }
    entry_open = false;
    // The last state in play: right after the last frame's drawing, or the tick's own.
    if (frame_kept) {
        open_entry.state = play_snapshot_checksum(last_frame);
    }
    note_ending(run.result);
    ++run.result.ticks;
    run.entries.push_back(open_entry);
    if (recording) {
        demo_record_tick(open_entry);
    }
}

void finish_run() {
    close_entry();
    if (!run.begun || run.finished) {
        return;
    }
    run.finished = true;
    if (recording) {
        recording = false;
        demo_record_end(run.result);
    }
    if (finished_hook) {
        finished_hook(run);
    }
}

} // namespace

const kept_run &current_run() {
    return run;
}

void set_run_finished_hook(run_finished_hook hook) {
    finished_hook = hook;
}

void keep_tick(const play_input &input, uint32_t clock) {
    if (!run.begun || run.finished) {
        begin_run();
    }
    close_entry();
    open_entry = demo_entry{input, 0, clock, 0};
    open_entry.state = run_recorded_tick(input, clock, &run.result);
    entry_open = true;
    frame_kept = false;
    note_play_tick(clock);
    if (cur_scr != scr_game) {
        close_entry(); // the tick itself left play
    }
}

void before_frame() {
    // A tick is followed by at most the frames a demo entry holds: at the next the tick runs at
    // once, at the time it falls due. A suspended clock holds the tick back all the same.
    const tick_pace &pace = current_tick_pace();
    if (proc_game != 0 && cur_scr == scr_game && pace.ticked &&
        pace.frames >= demo_frames_per_tick && !play_clock_suspended()) {
        hurry_timed_work(proc_game);
    }
    run_due_work(schedule_clock_ms());
    if (cur_scr == scr_game && pace.ticked) {
        set_play_clock(pace.clock +
                       static_cast<uint32_t>(pace.frames * tick_ms / demo_frames_per_tick));
    } else {
        // Off play (menus, intro, pause) the play clock runs on, so an item's effect fades on
        // the pause screen too.
        follow_game_clock();
    }
}

void keep_after_frame(bool drawn_in_play, const frame_note &note) {
    // A frame that began in play is one of the tick's, also when its drawing left play (the
    // exit, the game over); the state kept is the last one still in play.
    if (drawn_in_play && entry_open) {
        ++open_entry.frames;
    }
    if (note.in_play && entry_open) {
        last_frame = note.state;
        frame_kept = true;
    }
    if (drawn_in_play) {
        note_play_frame();
    }
    if (cur_scr != scr_game) {
        // The frames end early when play is left; the run ends unless the game only paused.
        close_entry();
        if (cur_scr != scr_pause) {
            finish_run();
        }
    }
}

void end_kept_run() {
    finish_run();
}

void record_first_run() {
    record_wanted = true;
}

// A run of live play ended: a finish of a set level is offered as its best, and
// the intro after it says so when it was kept.
static void offer_finished_run(const kept_run &run) {
    int set = 0;
    int number = 0;
    if (!run.begun || !run.result.exit_reached || run.unreadable ||
        !set_level_of_path(run.header.level_path, set, number)) {
        return; // not a finish, or a --run level, which keeps no best
    }
    if (!settings.keep_scores) {
        return; // nothing is kept, and that is the player's choice, not a fault
    }
    demo d{};
    d.header = run.header;
    d.entries = run.entries;
    d.complete = true;
    // The check plays on a state of its own: the player's play, where the next level is
    // already loaded, goes on untouched.
    const keep_report r = offer_run(d);
    if (r.outcome == keep_outcome::kept) {
        note_finish_kept(number);
        printf("znk: run \"%s\": %s, kept as the best\n", printable(r.title).c_str(),
               kept_ticks_text(r.ticks).c_str());
    } else if (r.outcome == keep_outcome::refused) {
        fprintf(stderr, "Warning: the run of %s is not kept: it %s\n",
                printable(run.header.level_path).c_str(), printable(r.why).c_str());
    }
}

void keep_finished_runs() {
    set_run_finished_hook(offer_finished_run);
}
