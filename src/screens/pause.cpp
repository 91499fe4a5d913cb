// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The pause screen: resume or abandon the game from the controller, over the background.
#include "screens/interface.h"

#include <string>

#include "level/level.h"
#include "screens/assets.h"
#include "screens/state.h"
#include "support/build.h"
#include "support/font.h"
#include "support/pixelbuffer.h"
#include "support/settings.h"

// Start opens this screen and also resumes from it, and it is still held on the first paused
// frame: a resume counts only after the resume buttons have been seen released.
static bool resume_armed = false;

void pause_expect_release() {
    resume_armed = false;
}

void abandon_game() {
    resume_armed = false;
    if constexpr (joystick_build) {
        game_over();
    } else {
        init_game();
    }
}

void pause_step(const pause_buttons &buttons) {
    if (!buttons.resume) {
        resume_armed = true;
    } else if (resume_armed) {
        resume_play();
        resume_armed = false;
        // The resume button that is also a play button is still held for the next tick.
        if constexpr (joystick_build) {
            player.pad_wait.shoot = true;
        } else {
            player.pad_wait.jump = true;
        }
    }
    // Checked after the resume, so with both held the menu wins.
    if (buttons.abandon) {
        abandon_game();
    }
}

const char *pause_keyboard_text() {
    static std::string text;
    text = "Keyboard: " + binding_text(settings.keys[act_pause]) + " to continue, " +
           binding_text(settings.keys[act_back]) + " for the menu";
    return text.c_str();
}

void render_pause() {
    pause_step(read_pause_buttons());
    SDL_Surface *backdrop = current_backdrop();
    if (backdrop) {
        SDL_Rect at{0, 0, backdrop->w, backdrop->h};
        SDL_BlitSurface(backdrop, nullptr, front, &at);
    }
    SDL_Rect box{50, 50, 540, 380};
    fill_rect(front, &box, 0);
    SDL_PrintText(front, font, 75, 75, SDL_MapRGB(front->format, 255, 255, 255),
                  device_pause_texts.resume);
    SDL_PrintText(front, font, 75, 110, SDL_MapRGB(front->format, 255, 0, 0),
                  device_pause_texts.abandon);
    // Below the device's lines; the joystick build has no keyboard pause.
    const Uint32 grey = SDL_MapRGB(front->format, 190, 190, 190);
    if constexpr (!joystick_build) {
        SDL_PrintText(front, font, 75, 160, grey, pause_keyboard_text());
    }
    // What else the device does here, below the lines that name its buttons.
    SDL_PrintText(front, font, 75, joystick_build ? 160 : 185, grey, device_hints.pause);
}
