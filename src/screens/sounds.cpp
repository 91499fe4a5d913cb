// SPDX-FileCopyrightText: 2027 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The sounds and the music, and how they are played (screens/sounds.h).
#include "screens/sounds.h"

#include "support/settings.h"

Mix_Chunk *intro_snd = nullptr;
Mix_Chunk *collect_snd = nullptr;
Mix_Chunk *fire_snd = nullptr;
Mix_Chunk *kill_snd = nullptr;
Mix_Chunk *death_snd = nullptr;
Mix_Music *game_track = nullptr;

bool audio_available = true;

void play_sound(Mix_Chunk *chunk) {
    if (!chunk) {
        return;
    }
    Mix_PlayChannel(-1, chunk, 0);
}

void apply_volumes() {
    if (!audio_available) {
        return;
    }
    Mix_VolumeMusic(settings.music_volume * MIX_MAX_VOLUME / volume_max);
    Mix_Volume(-1, settings.effects_volume * MIX_MAX_VOLUME / volume_max);
}
