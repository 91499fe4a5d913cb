// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The diagnostic trace. Each line is one fprintf, so lines never tear against the game's own; the
// timed work's lines name the last frame drawn.
#include "screens/trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "screens/state.h"

// Writes the trace lines to standard error, tied together by one frame counter. trace_frame
// advances it and the tick, poll and logo lines print it unchanged, so each can be placed after a
// given frame. The text is built after trace_enabled has said yes, so an untraced run formats no
// strings.
static uint32_t frames_drawn = 0;

bool trace_enabled() {
    // The environment is read at the first call and the answer kept, so a later change of the
    // variable has no effect.
    static const bool on = [] {
        const char *v = getenv("ZNK_TRACE");
        // Just the exact string "0" switches it off; "00" or "no" switches it on.
        return v && v[0] && strcmp(v, "0") != 0;
    }();
    return on;
}

static const char *screen_name(int screen) {
    switch (screen) {
    case scr_intro:
        return "intro";
    case scr_game:
        return "game";
    case scr_menu:
        return "menu";
    case scr_credits:
        return "credits";
    case scr_pause:
        return "pause";
    case scr_options:
        return "options";
    default:
        // The screen numbers skip 5, so a cur_scr of 0 or 5 prints as "none".
        return "none";
    }
}

// "name,name" of the true flags, "none" when no flag is set.
static std::string names_of(std::initializer_list<std::pair<bool, const char *>> flags) {
    std::string out;
    for (const auto &f : flags) {
        if (f.first) {
            // The comma waits until out holds a name: left and jump give "left,jump".
            out += out.empty() ? "" : ",";
            out += f.second;
        }
    }
    return out.empty() ? "none" : out;
}

void trace_frame(const play_input &play, const menu_poll_input &menu) {
    // Counted before the check, so the number advances even with the trace off. A timed line
    // printed before the first frame says frame 0.
    const uint32_t n = ++frames_drawn;
    if (!trace_enabled()) {
        return;
    }
    const std::string held = names_of({{play.left, "left"},
                                       {play.right, "right"},
                                       {play.jump, "jump"},
                                       {play.shoot, "shoot"},
                                       {menu.up, "up"},
                                       {menu.down, "down"},
                                       {menu.select, "select"}});
    fprintf(stderr, "znk-trace: frame %u screen %s held %s\n", n, screen_name(cur_scr),
            held.c_str());
}

void trace_tick(const play_input &input) {
    if (!trace_enabled()) {
        return;
    }
    const std::string read = names_of({{input.left, "left"},
                                       {input.right, "right"},
                                       {input.jump, "jump"},
                                       {input.shoot, "shoot"}});
    fprintf(stderr, "znk-trace: tick after frame %u screen %s input %s\n", frames_drawn,
            screen_name(cur_scr), read.c_str());
}

void trace_menu_poll(const menu_poll_input &input) {
    if (!trace_enabled()) {
        return;
    }
    const std::string read =
        names_of({{input.up, "up"}, {input.down, "down"}, {input.select, "select"}});
    fprintf(stderr, "znk-trace: menu poll after frame %u screen %s input %s\n", frames_drawn,
            screen_name(cur_scr), read.c_str());
}

void trace_logo_done() {
    if (!trace_enabled()) {
        return;
    }
    fprintf(stderr, "znk-trace: logo done after frame %u screen %s\n", frames_drawn,
            screen_name(cur_scr));
}
