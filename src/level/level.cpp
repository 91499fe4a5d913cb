// Level files and level sets: loading, releasing and moving to the next level.
#include "level/level.h"

#include "core/game.h"

const char *const level_str[] = {"", "Brannock/", ""};

level_rec *level = nullptr;
hero_rec hero{};
enemy_rec evil[max_enemies]{};
shot_rec emiter[max_shots]{};
int lost_focus[max_enemies]{};
enemy_sprite_set evil_gfx[enemy_sets]{};
int offset = 0;
int hero_ani = 0;
int jump = 0;
int jump_ok = 0;
int shoot_ani = 0;
uint32_t last_fire_ticks = 0;

level_rec *load_level(const char *) {
    return nullptr;
}
void release_level(level_rec *) {}
void reload_level() {}
void fill_evil(enemy_rec *, int, int) {}
void fill_enemy_table(const level_rec *) {}
bool tile_solid_safe(int) {
    return true;
}
int tile_block_safe(int) {
    return -1;
}
bool gfx_index_valid(int) {
    return false;
}
bool collect_index_valid(int) {
    return false;
}
void scroll_left() {}
void scroll_right() {}
void move_left() {}
void move_right() {}
void hero_rise_or_fall() {}
play_input read_play_input() {
    return {};
}
void game_tick(const play_input &) {}
Uint32 proccess_game(Uint32 interval, void *) {
    return interval;
}
void logic() {}
void init_particles(shot_rec *) {}
int get_off_particle(const shot_rec *) {
    return -1;
}
void rls_particle(shot_rec *, int, int, int) {}
void rls_bullet() {}
void proc_particles(shot_rec *) {}
void proc_collect() {}
void collect_item(int) {}
void hero_die() {}
void game_over() {}
void render_map(SDL_Surface *, level_rec *) {}
