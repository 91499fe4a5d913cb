#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""The sounds: the synthesiser's clean edges, zero DC and stereo stage on small fixtures, and the
built effects and soundtrack (decoded from the MP3 with lame) measured as a player hears them."""

import array
import math
import os
import subprocess
import sys
import tempfile
import unittest
import wave

SOURCE = os.environ.get("ZNK_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
GAME = os.environ.get("ZNK_GAME_DIR", os.path.join(SOURCE, "build", "game"))
sys.path.insert(0, os.path.join(SOURCE, "tools", "content"))

import make_sounds  # noqa: E402
import synth  # noqa: E402

FULL = 32768
EFFECTS = ("open.wav", "line.wav", "fire.wav", "scream.wav", "death.wav")


def read_wav(path):
    """(rate, [samples of each channel])"""
    with wave.open(path, "rb") as handle:
        frames = array.array("h", handle.readframes(handle.getnframes()))
        if sys.byteorder == "big":
            frames.byteswap()
        count = handle.getnchannels()
        return handle.getframerate(), [frames[i::count] for i in range(count)]


def tone_power(samples, rate, freq):
    """Power of one frequency in samples (Goertzel), relative to a full-scale sine."""
    k = 2 * math.cos(2 * math.pi * freq / rate)
    s1 = s2 = 0.0
    for v in samples:
        s1, s2 = v + k * s1 - s2, s1
    power = s1 * s1 + s2 * s2 - k * s1 * s2
    return power / (len(samples) / 2) ** 2


def rms_db(samples):
    power = sum(v * v for v in samples) / max(1, len(samples))
    return 20 * math.log10(max(1e-9, math.sqrt(power)) / FULL)


class Synthesiser(unittest.TestCase):
    def test_every_waveform_averages_zero_over_a_cycle(self):
        for kind, duty in (("square", 0.5), ("square", 0.25), ("square", 0.125), ("saw", 0.5),
                           ("triangle", 0.5), ("sine", 0.5)):
            with self.subTest(kind=kind, duty=duty):
                cycle = [synth.oscillator(kind, (i + 0.5) / 1000, duty) for i in range(1000)]
                self.assertAlmostEqual(sum(cycle) / len(cycle), 0.0, places=6)

    def test_a_finished_effect_has_no_dc_and_silent_ends(self):
        # A pulse that starts at full level on a constant offset: the worst click there is.
        rate = 44100
        raw = [0.3 + (0.6 if (i // 50) % 2 else -0.2) for i in range(rate // 5)]
        done = synth.finish_effect(raw, rate)
        self.assertEqual(len(done), len(raw))
        self.assertLess(abs(sum(done) / len(done)), 1e-3)
        self.assertEqual((done[0], done[-1]), (0.0, 0.0))
        # The fades are short: a few milliseconds in, the pulse is at its level again.
        self.assertGreater(max(abs(v) for v in done[rate // 100:rate // 50]), 0.3)

    def test_band_limited_pulse_and_saw_fold_nothing_back(self):
        # A 2900 Hz wave at 44.1 kHz: its 15th harmonic, 43.5 kHz, folds back to 600 Hz, where
        # a wave made of harmonics alone has nothing. The naive edges show it, the band-limited
        # wave does not, and both keep the same fundamental.
        rate, freq = 44100, 2900.0
        for kind, duty in (("square", 0.5), ("square", 0.3), ("saw", 0.5)):
            with self.subTest(kind=kind, duty=duty):
                naive = synth.tone(rate, kind, [freq], 0.2, 0.5, duty=duty)
                clean = synth.tone(rate, kind, [freq], 0.2, 0.5, duty=duty, bandlimit=20000)
                self.assertAlmostEqual(tone_power(clean, rate, freq) /
                                       tone_power(naive, rate, freq), 1.0, delta=0.1)
                alias = 44100 - 15 * freq
                self.assertGreater(tone_power(naive, rate, alias), 1e-5)
                self.assertLess(tone_power(clean, rate, alias), 1e-8)
                self.assertLess(abs(sum(clean) / len(clean)), 1e-3)

    def test_pan_places_a_sound_at_constant_power(self):
        for pan, left, right in ((-1, 1.0, 0.0), (0, math.sqrt(0.5), math.sqrt(0.5)),
                                 (1, 0.0, 1.0), (-0.5, None, None)):
            with self.subTest(pan=pan):
                gain_l, gain_r = synth.pan_gains(pan)
                self.assertAlmostEqual(gain_l ** 2 + gain_r ** 2, 1.0)
                if left is not None:
                    self.assertAlmostEqual(gain_l, left)
                    self.assertAlmostEqual(gain_r, right)
                else:
                    self.assertGreater(gain_l, gain_r)

    def test_stereo_file_keeps_left_first_and_loses_each_channels_mean(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "two.wav")
            left = [0.5 + 0.25 * math.sin(i / 7) for i in range(4000)]
            right = [-0.1 * math.sin(i / 3) for i in range(4000)]
            synth.write_wav(path, 44100, [left, right], peak=0.5)
            rate, (got_l, got_r) = read_wav(path)
        self.assertEqual(rate, 44100)
        self.assertLess(abs(sum(got_l) / len(got_l)), 20)
        # Left, offset removed, is the louder one and sets the peak at half of full scale.
        self.assertAlmostEqual(max(map(abs, got_l)) / FULL, 0.5, delta=0.01)
        self.assertLess(max(map(abs, got_r)), max(map(abs, got_l)) / 2)

    def test_song_loop_folds_its_tail_and_bounces_the_echo(self):
        # One bar at 60 beats a minute: a ringing note in the last beat, and a lead click at
        # the start that feeds the echo, a beat apart.
        score_text = """rate 8000
tempo 60
delay 1 0.5
instrument click sine vol 0.5 attack 0.001 release 0.001 hold 1 pan 0 send 1
instrument ring sine vol 0.5 attack 0.001 release 0.001 hold 1.5 pan 0
pattern p
click: c5/16 r/16 r/8 r/4 r/2
ring: r/2 r/4 a4/4
end
song: p
"""
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "score.txt")
            with open(path, "w", encoding="utf-8") as handle:
                handle.write(score_text)
            score = make_sounds.read_score(path)
        left, right = make_sounds.render_song(score)
        self.assertEqual((len(left), len(right)), (4 * 8000, 4 * 8000))

        def energy(channel, beat):
            return sum(v * v for v in channel[beat * 8000:beat * 8000 + 500])

        # Beat 0: the click in the middle (plus the ring's tail folded onto it); beat 1 the
        # first repeat on the right only, beat 2 the second on the left only.
        self.assertGreater(energy(left, 0), 1)
        self.assertGreater(energy(right, 1), 10 * energy(left, 1))
        self.assertGreater(energy(left, 2), 10 * energy(right, 2))
        # The ring, held for a beat and a half from beat 3, goes on over the loop's start, past
        # the end of the click.
        self.assertGreater(sum(v * v for v in left[2500:3800]), 1)


class BuiltSounds(unittest.TestCase):
    def check_levels(self, name, channels, ends_silent):
        for index, samples in enumerate(channels):
            with self.subTest(sound=name, channel=index):
                peak = max(abs(v) for v in samples)
                self.assertLess(peak, FULL * 0.95, "too close to full scale")
                self.assertGreater(peak, FULL * 0.1, "hardly audible")
                self.assertEqual(sum(1 for v in samples if abs(v) >= FULL - 1), 0, "clipped")
                self.assertLess(abs(sum(samples) / len(samples)), FULL * 0.001, "DC offset")
                if ends_silent:
                    self.assertLessEqual(abs(samples[0]), FULL * 0.005, "first sample")
                    self.assertLessEqual(abs(samples[-1]), FULL * 0.005, "last sample")

    def test_effects_are_clean_from_first_to_last_sample(self):
        for name in EFFECTS:
            rate, channels = read_wav(os.path.join(GAME, "snd", name))
            self.assertEqual(rate, 44100, name)
            self.check_levels(name, channels, ends_silent=True)

    def test_soundtrack_decodes_to_a_clean_stereo_loop(self):
        mp3 = os.path.join(GAME, "snd", "soundtrack.mp3")
        with tempfile.TemporaryDirectory() as tmp:
            decoded = os.path.join(tmp, "track.wav")
            subprocess.run(["lame", "--quiet", "--decode", mp3, decoded], check=True)
            rate, channels = read_wav(decoded)
        self.assertEqual((rate, len(channels)), (44100, 2))
        seconds = len(channels[0]) / rate
        # About three minutes, not one short loop played over and over.
        self.assertGreaterEqual(seconds, 170)
        self.assertLessEqual(seconds, 195)
        self.assertGreaterEqual(os.path.getsize(mp3) * 8 / seconds, 128000, "bit rate")
        self.check_levels("soundtrack", channels, ends_silent=False)
        left, right = channels
        mid = sum((a + b) ** 2 for a, b in zip(left, right))
        side = sum((a - b) ** 2 for a, b in zip(left, right))
        self.assertGreater(math.sqrt(side / mid), 0.08, "next to no stereo image")
        # Every second plays at about the same loudness: no silent or blaring stretch.
        per_second = [rms_db(left[s:s + rate] + right[s:s + rate])
                      for s in range(0, len(left) - rate + 1, rate)]
        self.assertGreater(min(per_second), -30)
        self.assertLess(max(per_second) - min(per_second), 6)
        # Over the loop point the wave steps no further than the tune itself mostly does.
        for samples in channels:
            steps = sorted(abs(b - a) for a, b in zip(samples, samples[1:]))
            self.assertLessEqual(abs(samples[0] - samples[-1]), steps[len(steps) * 99 // 100])

    def test_shot_and_death_sit_under_the_musics_peaks(self):
        # The sounds of play over the music: neither peaks above it; the shot, heard often, is
        # not louder over its length than the music's loudest stretch of that length either.
        # The death is meant to stand out over the music (see the next test).
        rate, music = read_wav(os.path.join(GAME, "..", "content", "soundtrack.wav"))
        music_peak = max(max(abs(v) for v in ch) for ch in music)
        for name in ("fire.wav", "death.wav"):
            with self.subTest(sound=name):
                _, (samples,) = read_wav(os.path.join(GAME, "snd", name))
                self.assertLessEqual(max(abs(v) for v in samples), music_peak)
                if name == "death.wav":
                    continue
                width = len(samples)
                loudest = max(rms_db(ch[s:s + width]) for ch in music
                              for s in range(0, len(ch) - width, width // 2))
                self.assertLessEqual(rms_db(samples), loudest)

    def test_a_death_sounds_about_6_db_over_an_item(self):
        # Both play at the effects volume, so the samples alone make the difference.
        _, (death,) = read_wav(os.path.join(GAME, "snd", "death.wav"))
        _, (item,) = read_wav(os.path.join(GAME, "snd", "line.wav"))
        self.assertAlmostEqual(rms_db(death) - rms_db(item), 6.0, delta=1.0)


if __name__ == "__main__":
    unittest.main()
