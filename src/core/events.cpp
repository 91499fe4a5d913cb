// The frame: draw the current screen, drain the event queue, present.
#include "core/game.h"

#include <cstdio>

#include "level/level.h"
#include "render/render.h"
#include "screens/interface.h"

static SDL_Event e;

void draw_current_screen() {
    switch (cur_scr) {
    case scr_intro:
        render_enter_level();
        break;
    case scr_game:
        render_map(front, level);
        break;
    case scr_menu:
        render_start();
        break;
    case scr_credits:
        render_credits();
        break;
    case scr_pause:
        render_pause();
        break;
    default:
        break;
    }
}

void back_to_menu(bool restart_menu_poll) {
    reset_collect_shader_effect();
    if (cur_scr == scr_menu) {
        active = 0;
        return;
    }
    cleanup_all_timers();
    cur_scr = scr_menu;
    if (restart_menu_poll) {
        check_in = SDL_AddTimer(225, check_start_in, nullptr);
    }
}

void handleInputEvent(SDL_Event *event) {
    if (cur_scr == scr_menu) {
        handleInput(event);
    }
}

static void handle_window_event(const SDL_WindowEvent &w) {
    if (w.event != SDL_WINDOWEVENT_SIZE_CHANGED) {
        return;
    }
    WIDTH = w.data1;
    HEIGHT = w.data2;
    update_viewport();
}

// The reactions both builds share; false for any other event.
static bool handle_shared_event(const SDL_Event &event) {
    switch (event.type) {
    case SDL_QUIT:
        active = 0;
        break;
    case SDL_WINDOWEVENT:
        handle_window_event(event.window);
        break;
    case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_ESCAPE) {
            back_to_menu(false);
        }
        break;
    default:
        return false;
    }
    return true;
}

#ifndef ZNK_JOYSTICK

static void handle_controller_button(const SDL_ControllerButtonEvent &b) {
    // On the pause screen Back also abandons the game, as Y and B do there: the screen never
    // sees Back held, because this event takes it to the menu first.
    if (b.button == SDL_CONTROLLER_BUTTON_BACK && cur_scr == scr_pause) {
        back_to_menu(false);
        abandon_game();
    } else if (b.button == SDL_CONTROLLER_BUTTON_BACK) {
        back_to_menu(true);
    } else if (b.button == SDL_CONTROLLER_BUTTON_START && cur_scr == scr_game) {
        // The tick stays registered; it changes nothing while the pause screen is shown.
        cur_scr = scr_pause;
    }
}

static void handle_controller_removed(SDL_JoystickID which) {
    if (!stick || SDL_JoystickInstanceID(stick) != which) {
        return;
    }
    close_controller();
    printf("znk: controller closed\n");
    // Another pad may still be plugged in: play goes on with it.
    open_first_controller();
}

void handle_frame_event(const SDL_Event &event) {
    if (handle_shared_event(event)) {
        return;
    }
    switch (event.type) {
    case SDL_CONTROLLERBUTTONDOWN:
        handle_controller_button(event.cbutton);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        if (!controller) {
            open_controller(event.cdevice.which);
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        handle_controller_removed(event.cdevice.which);
        break;
    default:
        break;
    }
}

#else

static void handle_joystick_removed(SDL_JoystickID which) {
    if (!stick || SDL_JoystickInstanceID(stick) != which) {
        return;
    }
    close_joystick();
    printf("znk: Joystick closed..\n");
    // Another joystick may still be plugged in: play goes on with it.
    if (SDL_NumJoysticks() > 0) {
        open_joystick(0);
    }
}

void handle_frame_event(const SDL_Event &event) {
    if (handle_shared_event(event)) {
        return;
    }
    switch (event.type) {
    case SDL_JOYBUTTONDOWN:
        if (event.jbutton.button == 6 || event.jbutton.button == 11) {
            back_to_menu(false);
        }
        break;
    case SDL_JOYDEVICEADDED:
        // Also sent for every joystick already there at start-up, which opened the first.
        if (!stick) {
            open_joystick(event.jdevice.which);
        }
        break;
    case SDL_JOYDEVICEREMOVED:
        handle_joystick_removed(event.jdevice.which);
        break;
    default:
        break;
    }
}

#endif

void eventPump() {
    {
        std::lock_guard<std::mutex> guard(game_lock);
        draw_current_screen();
        while (SDL_PollEvent(&e)) {
            handleInputEvent(&e);
            handle_frame_event(e);
        }
    }
    present_frame();
    SDL_Delay(10);
}
