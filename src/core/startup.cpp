// Start-up, asset loading, the main loop and shut-down.
#include "core/game.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <glad/gles2.h>

#include "level/level.h"
#include "render/render.h"
#include "screens/interface.h"

#ifndef ZNK_JOYSTICK
constexpr Uint32 sdl_subsystems = SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO |
                                  SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;
#else
constexpr Uint32 sdl_subsystems =
    SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK;
#endif

// Enemy picture directories; each loaded set is numbered by its index here.
static const char *const ev[] = {"img/grandma/", nullptr};

constexpr Uint32 windowed_flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
constexpr Uint32 fullscreen_flags = SDL_WINDOW_FULLSCREEN_DESKTOP | windowed_flags;
constexpr int enemy_set_pictures = 10;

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
    return SDL_LoadBMP_RW(SDL_RWFromFile(get_path(nullptr, path), "rb"), 1);
}

static SDL_Surface *load_reported(const char *path) {
    SDL_Surface *picture = load_picture(path);
    if (!picture) {
        fprintf(stderr, "Error couldnt load graphic %s\n", path);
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

command_line parse_command_line(int argc, char **argv, int width, int height) {
    command_line cl{width, height, false, false, false, nullptr};
    if (argc == 3 && strcmp(argv[1], "--run") == 0) {
        cl.run = true;
        cl.run_file = argv[2];
        cl.run_too_long = strlen(argv[2]) >= custom_lvl_size;
    }
#ifndef ZNK_JOYSTICK
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--size") == 0 && i + 2 < argc) {
            cl.width = atoi(argv[i + 1]);
            cl.height = atoi(argv[i + 2]);
            i += 2;
        }
    }
#else
    if (argc == 4 && (strcmp(argv[1], "--size") == 0 || strcmp(argv[1], "--full") == 0)) {
        cl.width = atoi(argv[2]);
        cl.height = atoi(argv[3]);
        cl.full = strcmp(argv[1], "--full") == 0;
    }
#endif
    return cl;
}

static void choose_run_level(const command_line &cl) {
    if (!cl.run) {
        return;
    }
    custom_level = 0;
    memset(custom_lvl, 0, sizeof custom_lvl);
    if (cl.run_too_long) {
        fprintf(stderr, "Error level map path is longer than %d characters, playing the level sets\n",
                custom_lvl_size - 1);
        return;
    }
    memcpy(custom_lvl, cl.run_file, strlen(cl.run_file));
    FILE *probe = fopen(custom_lvl, "rb");
    if (probe) {
        fclose(probe);
        custom_level = 1;
    } else {
        fprintf(stderr, "Error level map %s not found!", custom_lvl);
    }
}

static void load_enemy_set(int set, const char *dir) {
    for (int i = 0; i < enemy_set_pictures; ++i) {
        const char *path = compose("%sevil%d.bmp", dir, i + 1);
        evil_gfx[set].gfx[i] = load_picture(path);
        if (!evil_gfx[set].gfx[i]) {
            fprintf(stderr, "Couldnt load %s ", path);
        }
    }
    evil_gfx[set].num = set;
}

void load_pictures() {
    particles[0] = load_picture("img/shot.bmp");
    vlm = load_picture("img/vlm.bmp");
    logo = load_picture("img/logo.bmp");
    for (int i = 0; img_str[i]; ++i) {
        gfx[i] = load_reported(compose("img/%s", img_str[i], 0));
    }
    for (int i = 0; hstr[i]; ++i) {
        hgfx[i] = load_reported(compose("img/hero/%s", hstr[i], 0));
    }
    for (int i = 0; i < 6; ++i) {
        collect[i] = load_reported(compose("img/col%d.bmp", nullptr, i + 1));
    }
    for (int set = 0; ev[set]; ++set) {
        load_enemy_set(set, ev[set]);
    }
    bg = load_picture("img/bg.bmp");
}

static void load_sounds() {
    intro_snd = Mix_LoadWAV(get_path(nullptr, "snd/open.wav"));
    collect_snd = Mix_LoadWAV(get_path(nullptr, "snd/line.wav"));
    fire_snd = Mix_LoadWAV(get_path(nullptr, "snd/fire.wav"));
    kill_snd = Mix_LoadWAV(get_path(nullptr, "snd/scream.wav"));
}

void open_fonts() {
    font = SDL_InitFont(get_path(nullptr, "font/DejaVuSans.ttf"), 12);
    cfont = SDL_InitFont(get_path(nullptr, "font/DejaVuSans.ttf"), 16);
}

#ifndef ZNK_JOYSTICK

static void start_audio() {
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        fprintf(stderr, "SDL_mixer codec support unavailable: %s\n", Mix_GetError());
    }
    if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 4096) != 0) {
        fprintf(stderr, "SDL_mixer audio open failed: %s\n", Mix_GetError());
        return;
    }
    load_sounds();
    const char *track = "snd/soundtrack.mp3";
    game_track = Mix_LoadMUS(get_path(nullptr, track));
    if (!game_track) {
        fprintf(stderr, "Failed to load soundtrack %s: %s\n", track, SDL_GetError());
    } else if (Mix_PlayMusic(game_track, -1) != 0) {
        fprintf(stderr, "Failed to play soundtrack in loop: %s\n", SDL_GetError());
    }
}

// Loads pictures and sounds; the menu timers are already running, so the lock is held.
static void load_assets() {
    load_pictures();
    start_audio();
    play_sound(intro_snd);
}

#else

static void load_assets() {
    load_pictures();
    Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 4096);
    load_sounds();
    play_sound(intro_snd);
}

#endif

// Fonts, the first level and its menu timers, pictures and sounds.
static void init() {
    open_fonts();
    std::lock_guard<std::mutex> guard(game_lock);
    init_game();
    SDL_AddTimer(1000, intro_wait, nullptr);
    load_assets();
}

static int fail(const char *format, int status) {
    fprintf(stderr, format, SDL_GetError());
    SDL_Quit();
    return status;
}

static bool set_gl_attributes() {
    if (SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES) != 0 ||
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3) != 0 ||
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0) != 0 ||
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1) != 0) {
        return false;
    }
#ifndef ZNK_JOYSTICK
    SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 0);
#endif
    return true;
}

static bool still_running() {
    std::lock_guard<std::mutex> guard(game_lock);
    return active == 1;
}

void free_assets() {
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
    free_surface(vlm);
    free_surface(logo);
    free_chunk(fire_snd);
    free_chunk(collect_snd);
    free_chunk(intro_snd);
    free_chunk(kill_snd);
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
}

// Everything up to the window and GL context release, in the fixed order.
static void rls() {
    {
        std::lock_guard<std::mutex> guard(game_lock);
        game_shutting_down = true;
        cleanup_all_timers();
    }
    free_assets();
    release_level(level);
    level = nullptr;
    release_gl_renderer();
    free_surface(front);
    if (window) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
}

int zarnok_main(int argc, char **argv) {
    // Line-buffered, so progress lines reach a pipe as they happen.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    const command_line cl = parse_command_line(argc, argv, WIDTH, HEIGHT);
    WIDTH = cl.width;
    HEIGHT = cl.height;
    if (SDL_Init(sdl_subsystems) < 0) {
        return -1;
    }
    SDL_ShowCursor(SDL_DISABLE);
    SDL_Surface *icon = load_picture("img/col1.bmp");
    if (!icon) {
        fprintf(stderr, "Error loading icon, wrong path place this program in the directory with "
                        "the resources.\n");
        SDL_Quit();
        return 1;
    }
#ifndef ZNK_JOYSTICK
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0) {
        WIDTH = mode.w;
        HEIGHT = mode.h;
    } else {
        fprintf(stderr, "Warning: could not query current display mode: %s\n", SDL_GetError());
    }
    const bool full = true;
#else
    const bool full = cl.full;
#endif
    if (!set_gl_attributes()) {
        SDL_FreeSurface(icon);
        return fail("Error setting GL attributes: %s\n", 1);
    }
    window = SDL_CreateWindow("Zarnok", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WIDTH,
                              HEIGHT, full ? fullscreen_flags : windowed_flags);
    if (!window) {
        SDL_FreeSurface(icon);
        return fail("Error creating window: %s\n", -1);
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
    gl_ctx = SDL_GL_CreateContext(window);
    if (!gl_ctx) {
        return fail("Error creating OpenGL ES context: %s\n", -1);
    }
    if (!gladLoadGLES2(reinterpret_cast<GLADloadfunc>(SDL_GL_GetProcAddress))) {
        fprintf(stderr, "Error initializing GLAD\n");
        SDL_GL_DeleteContext(gl_ctx);
        gl_ctx = nullptr;
        SDL_DestroyWindow(window);
        window = nullptr;
        SDL_Quit();
        return 1;
    }
    if (SDL_GL_SetSwapInterval(1) != 0) {
        fprintf(stderr, "Warning: could not enable vsync: %s\n", SDL_GetError());
    }
    if (init_gl_renderer() < 0) {
        SDL_Quit();
        return -1;
    }
    update_viewport();
    if (full) {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN);
    }
    open_input_devices();
    fflush(stdout);
    front = SDL_CreateRGBSurfaceWithFormat(0, front_w, front_h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!front) {
        return fail("Error creating surface: %s", -1);
    }
    choose_run_level(cl);
    init();
    printf("znk: initialized\n");
    fflush(stdout);

    while (still_running()) {
        eventPump();
    }

    rls();
    close_input_devices();
    SDL_Quit();
    printf("znk: exit\n");
    return 0;
}
