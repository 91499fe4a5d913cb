// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Start-up, asset loading, the main loop and shut-down.
#include "core/game.h"
#include "screens/sounds.h"
#include "support/build.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <glad/gles2.h>

#include "core/demo.h"
#include "core/run.h"
#include "level/level.h"
#include "render/gl_objects.h"
#include "screens/best_runs.h"
#include "screens/interface.h"
#include "screens/scores.h"
#include "support/atomic_file.h"
#include "support/files.h"
#include "support/pixelbuffer.h"
#include "support/releases.h"
#include "support/settings.h"

// The joystick build reads raw joysticks only.
constexpr Uint32 sdl_subsystems = SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO |
                                  SDL_INIT_JOYSTICK |
                                  (joystick_build ? 0u : Uint32{SDL_INIT_GAMECONTROLLER});

// Enemy picture directories; each loaded set is numbered by its index here.

constexpr int enemy_set_pictures = 10;
// The widest and tallest window asked for on the command line: GL drivers commonly draw no
// larger.
constexpr int window_side_max = 16384;

static const char *const bad_size_message =
    joystick_build
        ? "Warning: %s needs two whole numbers from 1 to %d and nothing else on the command "
          "line; the window keeps its default size\n"
        : "Warning: %s needs two whole numbers from 1 to %d; the window keeps its default size\n";

// False when SDL could not start its audio: the game then plays silently.

// Composed picture names are kept to 254 characters; failure messages print the same text.
static char name_buf[256];

static const char *compose(const char *format, const char *text, int number) {
    if (text) {
        snprintf(name_buf, 255, format, text, number);
    } else {
        snprintf(name_buf, 255, format, number);
    }
    return name_buf;
}

static SDL_Surface *load_picture(const char *path) {
    return load_picture_file(get_path(nullptr, path));
}

static SDL_Surface *load_reported(const char *path) {
    SDL_Surface *picture = load_picture(path);
    if (!picture) {
        fprintf(stderr, "Error couldnt load graphic %s: %s\n", path, SDL_GetError());
    }
    return picture;
}

static void free_surface(SDL_Surface *&surface) {
    if (surface) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
}

static void free_chunk(Mix_Chunk *&chunk) {
    if (chunk) {
        Mix_FreeChunk(chunk);
        chunk = nullptr;
    }
}

// A whole number from 1 to window_side_max, in digits only.
static bool window_side(const char *text, int &side) {
    if (!text || !*text) {
        return false;
    }
    int value = 0;
    for (const char *c = text; *c; ++c) {
        if (*c < '0' || *c > '9') {
            return false;
        }
        value = value * 10 + (*c - '0');
        if (value > window_side_max) {
            return false;
        }
    }
    side = value;
    return value >= 1;
}

// Sets the size from W and H when both are usable; otherwise says so and keeps the size.
static bool take_size(command_line &cl, const char *option, const char *w, const char *h) {
    int width = 0;
    int height = 0;
    if (!window_side(w, width) || !window_side(h, height)) {
        fprintf(stderr, bad_size_message, option, window_side_max);
        return false;
    }
    cl.width = width;
    cl.height = height;
    return true;
}

static void unknown_option(const char *arg) {
    fprintf(stderr, "Warning: unknown option %s ignored\n", printable(arg).c_str());
}

// Takes the demo and run options, each with its file, out of the command line; the rest is read
// as if they had never been there.
static int take_demo_options(int argc, char **argv, command_line &cl, char **rest) {
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        const char *arg = argv[i];
        const bool record = strcmp(arg, "--record") == 0;
        const bool play = strcmp(arg, "--playdemo") == 0;
        const bool timed = strcmp(arg, "--timedemo") == 0;
        const bool keep = strcmp(arg, "--keep-run") == 0;
        if (i > 0 && strcmp(arg, "--runs") == 0) {
            cl.list_runs = true;
            continue;
        }
        if (i == 0 || !(record || play || timed || keep)) {
            rest[kept++] = argv[i];
            continue;
        }
        if (i + 1 >= argc) {
            fprintf(stderr, "Warning: %s needs a file; ignored\n", arg);
            continue;
        }
        ++i;
        if (keep) {
            cl.keep_run = argv[i];
        } else if (record) {
            cl.record_file = argv[i];
        } else {
            cl.demo_file = argv[i];
            cl.timed_demo = timed;
        }
    }
    rest[kept] = nullptr;
    return kept;
}

command_line parse_command_line(int all_argc, char **all_argv, int width, int height) {
    command_line cl{width,   height,  false, false,   false, nullptr,
                    nullptr, nullptr, false, nullptr, false};
    std::vector<char *> rest(static_cast<size_t>(all_argc) + 1);
    const int argc = take_demo_options(all_argc, all_argv, cl, rest.data());
    char **argv = rest.data();
    if (cl.record_file && cl.demo_file) {
        fprintf(stderr, "Warning: a demo is either recorded or played back; --record ignored\n");
        cl.record_file = nullptr;
    }
    if (argc == 3 && strcmp(argv[1], "--run") == 0) {
        cl.run = true;
        cl.run_file = argv[2];
        cl.run_too_long = strlen(argv[2]) >= custom_lvl_size;
    }
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (strcmp(arg, "--run") == 0) {
            ++i; // its file, whether or not the line is the --run form
        } else if (strcmp(arg, "--size") == 0 || (joystick_build && strcmp(arg, "--full") == 0)) {
            // The standard build takes --size anywhere while two values follow it; the
            // joystick build only as the whole command line.
            const bool placed = joystick_build ? i == 1 && argc == 4 : i + 2 < argc;
            if (!placed) {
                fprintf(stderr, bad_size_message, arg, window_side_max);
            } else if (take_size(cl, arg, argv[i + 1], argv[i + 2])) {
                cl.full = strcmp(arg, "--full") == 0;
            }
            i += 2;
        } else if (strcmp(arg, "--full") != 0) {
            unknown_option(arg);
        }
    }
    return cl;
}

void choose_run_level(const command_line &cl) {
    if (!cl.run) {
        return;
    }
    custom_level = 0;
    memset(custom_lvl, 0, sizeof custom_lvl);
    if (cl.run_too_long) {
        fprintf(stderr, "Error level map path is longer than %d bytes, playing the level sets\n",
                custom_lvl_size - 1);
        return;
    }
    memcpy(custom_lvl, cl.run_file, strlen(cl.run_file));
    const std::string shown = printable(custom_lvl);
    struct stat info {};
    if (stat(custom_lvl, &info) == 0 && !S_ISREG(info.st_mode)) {
        // Named for what it is: "not found" would send the player looking for a missing file.
        fprintf(stderr, "Error level map %s %s, playing the level sets\n", shown.c_str(),
                S_ISDIR(info.st_mode) ? "is a directory" : "is not a regular file");
        return;
    }
    const int probe = open_regular_file(custom_lvl, any_size);
    if (probe < 0) {
        fprintf(stderr, "Error level map %s not found!", shown.c_str());
        return;
    }
    // Played as it is (a short file's rest is empty, what lies past one level unread), but
    // not without a word.
    if (fstat(probe, &info) == 0 && info.st_size != static_cast<off_t>(sizeof(level_rec))) {
        fprintf(stderr, "Warning: level map %s is %lld bytes, not the %zu bytes of one level; %s\n",
                shown.c_str(), static_cast<long long>(info.st_size), sizeof(level_rec),
                info.st_size < static_cast<off_t>(sizeof(level_rec))
                    ? "the missing part is played as empty"
                    : "only its first level is played");
    }
    close(probe);
    custom_level = 1;
}

// Every picture drawn into front is kept in front's format: a blit from a loaded 24-bit picture
// converts every pixel of every frame.
static SDL_Surface *load_for_blits(const char *path) {
    return convert_for_blits(load_picture(path), front ? front->format : nullptr);
}

static SDL_Surface *load_reported_for_blits(const char *path) {
    return convert_for_blits(load_reported(path), front ? front->format : nullptr);
}

// The map view draws the hero and the enemies facing left from a region one column short of
// the picture.
static void keep_mirrored_sprites() {
    for (SDL_Surface *picture : hgfx) {
        if (picture) {
            keep_mirrored_copy(picture, picture->w - 1);
        }
    }
    for (const enemy_sprite_set &set : evil_gfx) {
        for (SDL_Surface *picture : set.gfx) {
            if (picture) {
                keep_mirrored_copy(picture, picture->w - 1);
            }
        }
    }
}

static void load_enemy_set(int set, const char *dir) {
    for (int i = 0; i < enemy_set_pictures; ++i) {
        const char *path = compose("%sevil%d.bmp", dir, i + 1);
        evil_gfx[set].gfx[i] = load_for_blits(path);
        if (!evil_gfx[set].gfx[i]) {
            fprintf(stderr, "Couldnt load %s: %s\n", path, SDL_GetError());
        }
    }
    evil_gfx[set].num = set;
}

// A set without a picture of its own is played on the shared one, silently; one whose picture
// is there but does not load is reported and played on the shared one too.
static void load_set_backdrops() {
    static_assert(backdrop_sets == level_set_count, "one backdrop slot per level set");
    for (int set = 1; set < backdrop_sets; ++set) {
        char path[256];
        snprintf(path, sizeof path, "%simg/bg.bmp", level_str[set]);
        if (access(get_path(nullptr, path), F_OK) != 0) {
            continue;
        }
        set_bg[set] = load_for_blits(path);
        if (!set_bg[set]) {
            fprintf(stderr, "Error couldnt load graphic %s: %s\n", path, SDL_GetError());
        }
    }
}

void load_pictures() {
    particles[0] = load_for_blits(shot_picture);
    vlm = load_for_blits("img/vlm.bmp");
    logo = load_for_blits("img/logo.bmp");
    for (int i = 0; img_str[i]; ++i) {
        gfx[i] = load_reported_for_blits(compose("img/%s", img_str[i], 0));
    }
    for (int i = 0; hstr[i]; ++i) {
        hgfx[i] = load_reported_for_blits((std::string(hero_picture_dir) + hstr[i]).c_str());
    }
    for (int i = 0; i < 6; ++i) {
        collect[i] = load_reported_for_blits(compose("img/col%d.bmp", nullptr, i + 1));
    }
    for (int set = 0; enemy_set_dirs[set]; ++set) {
        load_enemy_set(set, enemy_set_dirs[set]);
    }
    bg = load_for_blits("img/bg.bmp");
    load_set_backdrops();
    keep_mirrored_sprites();
    note_sprite_sizes();
}

static Mix_Chunk *load_sound(const char *path) {
    SDL_RWops *stream = open_regular_stream(get_path(nullptr, path), sound_file_max);
    return stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
}

static void load_sounds() {
    intro_snd = load_sound("snd/open.wav");
    collect_snd = load_sound("snd/line.wav");
    fire_snd = load_sound("snd/fire.wav");
    kill_snd = load_sound("snd/scream.wav");
    // Missing, the hero dies silently, as any other sound is left out.
    death_snd = load_sound("snd/death.wav");
}

void open_fonts() {
    font = SDL_InitFont(get_path(nullptr, "font/DejaVuSans.ttf"), 12);
    cfont = SDL_InitFont(get_path(nullptr, "font/DejaVuSans.ttf"), 16);
}

static Mix_Music *load_music(const char *path) {
    SDL_RWops *stream = open_regular_stream(get_path(nullptr, path), music_file_max);
    return stream ? Mix_LoadMUS_RW(stream, 1) : nullptr;
}

// Sound effects, and in the standard build the soundtrack, looped for good.
static void start_audio() {
    if (!audio_available) {
        return;
    }
    if constexpr (joystick_build) {
        Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 4096);
        load_sounds();
        apply_volumes();
        return;
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        fprintf(stderr, "SDL_mixer codec support unavailable: %s\n", Mix_GetError());
    }
    if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 4096) != 0) {
        fprintf(stderr, "SDL_mixer audio open failed: %s\n", Mix_GetError());
        return;
    }
    load_sounds();
    apply_volumes();
    const char *track = "snd/soundtrack.mp3";
    game_track = load_music(track);
    if (!game_track) {
        fprintf(stderr, "Failed to load soundtrack %s: %s\n", track, SDL_GetError());
    } else if (Mix_PlayMusic(game_track, -1) != 0) {
        fprintf(stderr, "Failed to play soundtrack in loop: %s\n", SDL_GetError());
    }
}

// Loads pictures and sounds; the menu timers are registered already but run only from the frames.
static void load_assets() {
    load_pictures();
    start_audio();
    play_sound(intro_snd);
}

// Fonts, the first level and its menu timers, pictures and sounds.
static void init() {
    open_fonts();
    use_live_play_tick();
    init_game();
    start_logo_delay();
    load_assets();
}

struct window_choice {
    bool full;
    bool sized; // width and height replace the default size
    int width;
    int height;
};

static window_choice choose_window(const command_line &cl, bool size_asked) {
    game_settings s;
    { s = settings; }
    window_choice w{joystick_build ? cl.full : !web_build, false, 0, 0};
    if (web_build || (joystick_build && size_asked)) {
        return w;
    }
    if (s.window == window_sized) {
        w = {false, true, s.window_w, s.window_h};
    } else if (s.window == window_fullscreen) {
        w.full = true;
    }
    return w;
}

static bool still_running() {
    return active == 1;
}

void free_assets() {
    free_mirrored_copies();
    for (int i = 0; img_str[i]; ++i) {
        free_surface(gfx[i]);
    }
    for (int i = 0; hstr[i]; ++i) {
        free_surface(hgfx[i]);
    }
    for (SDL_Surface *&picture : evil_gfx[0].gfx) {
        free_surface(picture);
    }
    evil_gfx[0].num = 0;
    for (int i = 0; i < 6; ++i) {
        free_surface(collect[i]);
    }
    for (SDL_Surface *&picture : particles) {
        free_surface(picture);
    }
    free_surface(bg);
    for (SDL_Surface *&picture : set_bg) {
        free_surface(picture);
    }
    free_surface(vlm);
    free_surface(logo);
    // What each module made from the pictures (layers, palettes, kept frames, tables).
    release_kept_assets();
    free_chunk(fire_snd);
    free_chunk(collect_snd);
    free_chunk(intro_snd);
    free_chunk(kill_snd);
    free_chunk(death_snd);
    if (game_track) {
        Mix_FreeMusic(game_track);
        game_track = nullptr;
    }
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_FreeFont(cfont);
    cfont = nullptr;
    SDL_FreeFont(font);
    font = nullptr;
    if (TTF_WasInit()) {
        TTF_Quit();
    }
    note_sprite_sizes();
}

// Everything up to the window and GL context release, in the fixed order.
static void rls() {
    // The player sees the game gone at once; closing the audio and the window takes a while.
    if (window) {
        SDL_HideWindow(window);
    }
    {
        cleanup_all_timers();
        // The logo wait keeps no id.
        clear_timed_work();
        release_level(player.level);
        player.level = nullptr;
    }
    free_assets();
    release_gl_renderer();
    free_surface(front);
    if (window) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
}

// Every failed start-up ends here, whatever it had made so far: the window's icon while start-up
// still holds it, then the clean-up of shut-down (it passes over what was never made) and SDL.
// Returns false for game_start_up to return.
static bool start_up_failed(int code, int &status, SDL_Surface *icon = nullptr) {
    free_surface(icon);
    rls();
    SDL_Quit();
    status = code;
    return false;
}

// SDL with every subsystem, or without audio when only audio cannot start. Audio starts on its
// own, after the rest, so that nothing else is started twice.
static bool start_sdl() {
    if (SDL_Init(sdl_subsystems & ~SDL_INIT_AUDIO) != 0) {
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        return true;
    }
    audio_available = false;
    printf("znk: audio unavailable (%s), playing without sound\n", SDL_GetError());
    return true;
}

// SDL falls back to drivers that draw nowhere when no display answers; a window nobody can
// see or close is worse than stopping, unless the user asked for such a driver.
static bool video_driver_shows_windows() {
    const char *driver = SDL_GetCurrentVideoDriver();
    const char *asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!driver || (asked && *asked)) {
        return true;
    }
    if (strcmp(driver, "offscreen") != 0 && strcmp(driver, "dummy") != 0) {
        return true;
    }
    fprintf(stderr,
            "Error no display to show the window on (SDL could only start its %s video "
            "driver); check DISPLAY, or set SDL_VIDEODRIVER to use that driver anyway\n",
            driver);
    return false;
}

// The frame loop of the mode the command line chose; returns the exit status.
static int run_main_loop(const command_line &cl) {
    if (cl.demo_file) {
        // A level given with --run is the one the demo plays on.
        return run_demo_playback(cl.demo_file, cl.timed_demo,
                                 cl.run && !cl.run_too_long ? cl.run_file : nullptr);
    }
    if (cl.record_file) {
        std::string run_level;
        {
            if (custom_level) {
                run_level.assign(custom_lvl, strnlen(custom_lvl, custom_lvl_size));
            }
        }
        if (!demo_record_prepare(cl.record_file, run_level.empty() ? nullptr : run_level.c_str())) {
            return 1;
        }
        // The first level played is kept as every level is, and written as it is kept.
        record_first_run();
    }
    while (still_running()) {
        eventPump();
    }
    end_kept_run();
    if (cl.record_file) {
        return demo_record_abandon() ? 1 : 0;
    }
    return 0;
}

bool game_start_up(int argc, char **argv, command_line &line, int &status) {
    // Before anything opens a file or a connection: none of them may become standard error.
    open_standard_descriptors();
    // A write past a size limit then fails with EFBIG, as on a full disk, instead of ending
    // the program.
    ignore_file_size_signal();
    // Line-buffered, so progress lines reach a pipe as they happen.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    line = parse_command_line(argc, argv, WIDTH, HEIGHT);
    const command_line &cl = line;
    const bool size_asked = cl.full || cl.width != WIDTH || cl.height != HEIGHT;
    player.rules = joystick_build ? joystick_play_rules : standard_play_rules;
    WIDTH = cl.width;
    HEIGHT = cl.height;
    // Keeping and listing runs need no window: the runs are played again without drawing.
    if (cl.keep_run || cl.list_runs) {
        status = cl.keep_run ? keep_run_command(cl.keep_run) : 0;
        if (cl.list_runs && status == 0) {
            status = list_runs_command();
        }
        return false;
    }
    {
        settings = load_settings_file(settings_path());
        load_scores();
        load_best_runs();
        keep_finished_runs();
    }
    audio_available = true;
    if (!start_sdl()) {
        return start_up_failed(-1, status);
    }
    if (!video_driver_shows_windows()) {
        return start_up_failed(1, status);
    }
    SDL_ShowCursor(SDL_DISABLE);
    SDL_Surface *icon = load_picture("img/col1.bmp");
    if (!icon) {
        fprintf(stderr, "Error loading icon, wrong path place this program in the directory with "
                        "the resources.\n");
        return start_up_failed(1, status);
    }
    // The standard build fills the desktop unless the settings ask for a window; the joystick
    // build opens the window the command line asked for, else the one of the settings; in a
    // page the window is the canvas, sized by the page.
    const window_choice chosen = choose_window(cl, size_asked);
    const bool full = chosen.full;
    if (chosen.sized) {
        WIDTH = chosen.width;
        HEIGHT = chosen.height;
    } else if (full && (!joystick_build || !size_asked)) {
        SDL_DisplayMode mode;
        if (SDL_GetCurrentDisplayMode(0, &mode) == 0) {
            WIDTH = mode.w;
            HEIGHT = mode.h;
        } else {
            fprintf(stderr, "Warning: could not query current display mode: %s\n", SDL_GetError());
        }
    }
    if (!set_gl_attributes()) {
        fprintf(stderr, "Error setting GL attributes: %s\n", SDL_GetError());
        return start_up_failed(1, status, icon);
    }
    window = SDL_CreateWindow("Zarnok", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WIDTH,
                              HEIGHT, full ? fullscreen_flags : windowed_flags);
    if (!window) {
        fprintf(stderr, "Error creating window: %s\n", SDL_GetError());
        return start_up_failed(-1, status, icon);
    }
    SDL_SetWindowIcon(window, icon);
    free_surface(icon);
    gl_ctx = SDL_GL_CreateContext(window);
    if (!gl_ctx) {
        fprintf(stderr, "Error creating OpenGL ES context: %s\n", SDL_GetError());
        return start_up_failed(-1, status);
    }
    if (!gladLoadGLES2(reinterpret_cast<GLADloadfunc>(SDL_GL_GetProcAddress))) {
        fprintf(stderr, "Error initializing GLAD\n");
        return start_up_failed(1, status);
    }
    // The page's frames come from the browser's animation frames, in step with the display.
    if (!web_build && SDL_GL_SetSwapInterval(1) != 0) {
        fprintf(stderr, "Warning: could not enable vsync: %s\n", SDL_GetError());
    }
    if (init_gl_renderer() < 0) {
        return start_up_failed(-1, status);
    }
    update_viewport(window);
    { open_input_devices(); }
    fflush(stdout);
    front = SDL_CreateRGBSurfaceWithFormat(0, front_w, front_h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!front) {
        fprintf(stderr, "Error creating surface: %s", SDL_GetError());
        return start_up_failed(-1, status);
    }
    { choose_run_level(cl); }
    init();
    printf("znk: initialized\n");
    fflush(stdout);
    return true;
}

void game_shut_down() {
    rls();
    { close_input_devices(); }
    SDL_Quit();
    printf("znk: exit\n");
}

int zarnok_main(int argc, char **argv) {
    command_line cl{};
    int status = 0;
    if (!game_start_up(argc, argv, cl, status)) {
        return status;
    }
    status = run_main_loop(cl);
    game_shut_down();
    return status;
}
