// SPDX-FileCopyrightText: 2027 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The sounds and the music, loaded once at start-up: the one header that hands SDL_mixer to the
// files that play or load them.
#pragma once

#include <SDL_mixer.h>

extern Mix_Chunk *intro_snd;
extern Mix_Chunk *collect_snd;
extern Mix_Chunk *fire_snd;
extern Mix_Chunk *kill_snd;
extern Mix_Chunk *death_snd;
extern Mix_Music *game_track;

// False when the audio device could not be opened: nothing is loaded or played.
extern bool audio_available;

// Plays a sound once on the first free channel; a missing sound is skipped.
void play_sound(Mix_Chunk *chunk);
// The music and effects volumes of the settings applied to the mixer (nothing without audio).
void apply_volumes();
