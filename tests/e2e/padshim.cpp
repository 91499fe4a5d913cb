// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Test pad: an LD_PRELOAD library that plugs SDL virtual pads into the real game, driven by text
// commands read from the FIFO named by ZNK_PAD_FIFO.
//
// A virtual joystick exists only inside the process that attaches it, so the attaching has to
// happen in the game's own process. The library wraps SDL_Init: once the joystick subsystem is
// up it starts one listener thread. Commands, one per line, each answered on standard error
// with "pad: ok <command>" or "pad: failed <command>: <reason>":
//   attach SLOT pad      a virtual game controller (every SDL controller axis and button)
//   attach SLOT stick    a raw joystick with 4 axes, 12 buttons and 1 hat
//   detach SLOT
//   button SLOT N V      axis SLOT N V      hat SLOT N V
// ZNK_PAD_AT_START=pad or =stick attaches slot 0 inside SDL_Init, before the game scans its
// devices. The SDL joystick calls take SDL's joystick lock themselves; the library's own lock
// keeps every command away from SDL_Quit.
// ZNK_PIN_GL_DRIVER=1 keeps Mesa's driver mapped past SDL_Quit, so that LeakSanitizer can still
// name it when it reports what the driver holds at exit (and the suppressions can match it). It
// is pinned at the window's end too: SDL's offscreen video driver unloads EGL there.
#include <SDL.h>
#include <dlfcn.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace {

constexpr int pad_slots = 4;

struct pad_slot {
    SDL_JoystickID id = -1; // instance id of the attached virtual device, -1 when free
    SDL_Joystick *handle = nullptr;
};

std::mutex pad_lock;
std::array<pad_slot, pad_slots> pads;
bool sdl_up = false;
bool listener_started = false;

int device_index_of(SDL_JoystickID id) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
            return i;
        }
    }
    return -1;
}

// Attaches and opens a virtual device; the game opens the same device itself on hot-plug.
std::string attach(int slot, const char *kind) {
    if (pads[slot].id >= 0) {
        return "slot in use";
    }
    int index;
    if (strcmp(kind, "pad") == 0) {
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    } else if (strcmp(kind, "stick") == 0) {
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 4, 12, 1);
    } else {
        return "unknown kind";
    }
    if (index < 0) {
        return SDL_GetError();
    }
    SDL_Joystick *handle = SDL_JoystickOpen(index);
    if (!handle) {
        SDL_JoystickDetachVirtual(index);
        return SDL_GetError();
    }
    pads[slot].id = SDL_JoystickInstanceID(handle);
    pads[slot].handle = handle;
    return "";
}

std::string detach(int slot) {
    if (pads[slot].id < 0) {
        return "slot is free";
    }
    const int index = device_index_of(pads[slot].id);
    SDL_JoystickClose(pads[slot].handle);
    pads[slot] = pad_slot{};
    if (index < 0 || SDL_JoystickDetachVirtual(index) != 0) {
        return "device already gone";
    }
    return "";
}

std::string set_input(const char *what, int slot, int number, int value) {
    SDL_Joystick *handle = pads[slot].handle;
    if (!handle) {
        return "slot is free";
    }
    int result;
    if (strcmp(what, "button") == 0) {
        result = SDL_JoystickSetVirtualButton(handle, number, static_cast<Uint8>(value));
    } else if (strcmp(what, "axis") == 0) {
        result = SDL_JoystickSetVirtualAxis(handle, number, static_cast<Sint16>(value));
    } else {
        result = SDL_JoystickSetVirtualHat(handle, number, static_cast<Uint8>(value));
    }
    return result == 0 ? "" : SDL_GetError();
}

// Runs one command line; the caller holds pad_lock.
std::string run_command(const char *line) {
    char verb[16] = {};
    char kind[16] = {};
    int slot = -1;
    int number = 0;
    int value = 0;
    const int fields = sscanf(line, "%15s %d %15s", verb, &slot, kind);
    if (fields < 2 || slot < 0 || slot >= pad_slots) {
        return "bad command";
    }
    if (!sdl_up) {
        return "SDL is not running";
    }
    if (strcmp(verb, "attach") == 0 && fields == 3) {
        return attach(slot, kind);
    }
    if (strcmp(verb, "detach") == 0) {
        return detach(slot);
    }
    if ((strcmp(verb, "button") == 0 || strcmp(verb, "axis") == 0 || strcmp(verb, "hat") == 0) &&
        sscanf(line, "%*s %*d %d %d", &number, &value) == 2) {
        return set_input(verb, slot, number, value);
    }
    return "bad command";
}

void listen(std::string path) {
    // Read-write, so the open does not wait for a writer and a closing writer gives no end.
    FILE *fifo = fopen(path.c_str(), "r+");
    if (!fifo) {
        fprintf(stderr, "pad: failed to open %s\n", path.c_str());
        return;
    }
    char line[128];
    while (fgets(line, sizeof line, fifo)) {
        line[strcspn(line, "\r\n")] = '\0';
        if (line[0] == '\0') {
            continue;
        }
        std::lock_guard<std::mutex> guard(pad_lock);
        const std::string failure = run_command(line);
        if (failure.empty()) {
            fprintf(stderr, "pad: ok %s\n", line);
        } else {
            fprintf(stderr, "pad: failed %s: %s\n", line, failure.c_str());
        }
        fflush(stderr);
    }
    fclose(fifo);
}

template <typename F> F real(const char *name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int SDL_Init(Uint32 flags) {
    static auto real_init = real<int (*)(Uint32)>("SDL_Init");
    const int result = real_init(flags);
    if (result != 0 || (flags & SDL_INIT_JOYSTICK) == 0) {
        return result;
    }
    std::lock_guard<std::mutex> guard(pad_lock);
    sdl_up = true;
    const char *at_start = getenv("ZNK_PAD_AT_START");
    if (at_start && *at_start) {
        const std::string failure = attach(0, at_start);
        fprintf(stderr, failure.empty() ? "pad: ok attach 0 %s\n" : "pad: failed attach 0 %s\n",
                at_start);
    }
    const char *path = getenv("ZNK_PAD_FIFO");
    if (path && !listener_started) {
        listener_started = true;
        std::thread(listen, std::string(path)).detach();
    }
    return result;
}

static void pin_gl_driver() {
    const char *pin = getenv("ZNK_PIN_GL_DRIVER");
    if (!pin || *pin != '1') {
        return;
    }
    for (const char *library : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libEGL_mesa.so.0",
                                "libEGL.so.1", "libGLESv2.so.2"}) {
        dlopen(library, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

extern "C" void SDL_DestroyWindow(SDL_Window *window) {
    static auto real_destroy = real<void (*)(SDL_Window *)>("SDL_DestroyWindow");
    pin_gl_driver();
    real_destroy(window);
}

extern "C" void SDL_Quit(void) {
    static auto real_quit = real<void (*)()>("SDL_Quit");
    std::lock_guard<std::mutex> guard(pad_lock);
    pin_gl_driver();
    for (int slot = 0; slot < pad_slots; ++slot) {
        if (sdl_up && pads[slot].id >= 0) {
            detach(slot);
        }
    }
    sdl_up = false;
    real_quit();
}
