# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""A small synthesiser for the game's sounds and music: oscillators, envelopes, drums, a score
reader and 16-bit WAV output. Standard library only; the sample loops are kept lean because this
runs on every clean build.
"""

import array
import math
import random
import struct
import wave

NOTE_STEPS = {"c": -9, "d": -7, "e": -5, "f": -4, "g": -2, "a": 0, "b": 2}


class SoundError(Exception):
    pass


def note_freq(name):
    """'a4' is 440 Hz; accepts sharps and flats as in 'g#5' or 'bb3'."""
    letter = name[0].lower()
    if letter not in NOTE_STEPS:
        raise SoundError(f"'{name}' is not a note")
    rest = name[1:]
    step = NOTE_STEPS[letter]
    while rest and rest[0] in "#b" and not rest[0].isdigit():
        step += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    try:
        octave = int(rest)
    except ValueError:
        raise SoundError(f"'{name}' has no octave") from None
    return 440.0 * 2 ** ((step + 12 * (octave - 4)) / 12)


def oscillator(kind, phase, duty):
    """One sample of a waveform at phase (0..1). Every waveform is zero on average: a pulse
    narrower than half a cycle would otherwise carry its duty as a DC offset."""
    if kind == "square":
        return (1.0 if phase < duty else -1.0) + 1.0 - 2.0 * duty
    if kind == "triangle":
        return 4 * phase - 1 if phase < 0.5 else 3 - 4 * phase
    if kind == "saw":
        return 2 * phase - 1
    if kind == "sine":
        return math.sin(2 * math.pi * phase)
    raise SoundError(f"unknown waveform '{kind}'")


def band_limited(kind, phase, duty, harmonics):
    """One sample of a square (pulse) or saw wave built from its first harmonics only, so that
    none lies above the limit the caller chose and nothing folds back below half the rate as
    the sharp edges of oscillator() do. Zero on average like oscillator()."""
    v = 0.0
    if kind == "square":
        for k in range(1, harmonics + 1):
            weight = math.sin(math.pi * k * duty)
            if abs(weight) > 1e-9:
                v += 4 / (math.pi * k) * weight * math.cos(2 * math.pi * k * (phase - duty / 2))
        return v
    if kind == "saw":
        for k in range(1, harmonics + 1):
            v -= 2 / (math.pi * k) * math.sin(2 * math.pi * k * phase)
        return v
    return oscillator(kind, phase, duty)


def tone(rate, kind, freqs, dur, vol, attack=0.005, release=0.05, duty=0.5, vibrato=(0, 0),
         cutoff=None, decay=None, bandlimit=None):
    """A pitched note. freqs is a list of frequencies passed through evenly over the note
    (one for a steady pitch); vibrato is (rate Hz, depth in semitones). With bandlimit (Hz) a
    square or saw holds only the harmonics below it and below half the rate."""
    n = max(1, int(dur * rate))
    out = [0.0] * n
    phase = 0.0
    segments = len(freqs) - 1
    vib_rate, vib_depth = vibrato
    a_n = max(1, int(attack * rate))
    r_n = max(1, int(release * rate))
    low = 0.0
    k = 1.0 if cutoff is None else 1 - math.exp(-2 * math.pi * cutoff / rate)
    decay_k = None if decay is None else math.exp(-1.0 / (decay * rate))
    level = 1.0
    for i in range(n):
        t = i / n
        if segments:
            pos = t * segments
            s = min(int(pos), segments - 1)
            f = freqs[s] + (freqs[s + 1] - freqs[s]) * (pos - s)
        else:
            f = freqs[0]
        if vib_depth:
            f *= 2 ** (vib_depth * math.sin(2 * math.pi * vib_rate * i / rate) / 12)
        phase += f / rate
        phase -= int(phase)
        if bandlimit is None:
            v = oscillator(kind, phase, duty)
        else:
            v = band_limited(kind, phase, duty, int(min(bandlimit, rate / 2) / f))
        low += (v - low) * k
        env = 1.0
        if i < a_n:
            env = i / a_n
        if i > n - r_n:
            env = min(env, (n - i) / r_n)
        if decay_k is not None:
            level *= decay_k
            env *= level
        out[i] = low * env * vol
    return out


def noise(rate, dur, vol, decay, seed, highpass=False, cutoff=None):
    rng = random.Random(seed)
    n = max(1, int(dur * rate))
    out = [0.0] * n
    level = 1.0
    k = math.exp(-1.0 / (decay * rate))
    prev = 0.0
    low = 0.0
    lk = 1.0 if cutoff is None else 1 - math.exp(-2 * math.pi * cutoff / rate)
    for i in range(n):
        v = rng.uniform(-1, 1)
        if highpass:
            v, prev = v - prev, v
        low += (v - low) * lk
        out[i] = low * level * vol
        level *= k
    return out


def mix_into(buffer, samples, start):
    """Adds samples into buffer from index start, growing the buffer when needed."""
    if start > len(buffer):
        buffer.extend([0.0] * (start - len(buffer)))
    # Only the overlap is summed; the rest is appended as it is, which keeps joining long
    # pieces end to end cheap.
    overlap = min(len(samples), len(buffer) - start)
    buffer[start:start + overlap] = [a + b for a, b in zip(buffer[start:start + overlap], samples)]
    if overlap < len(samples):
        buffer.extend(samples[overlap:])


def highpass(samples, rate, cutoff=20.0):
    """One-pole high-pass: takes out DC and the sub-audible drift an envelope leaves."""
    k = math.exp(-2 * math.pi * cutoff / rate)
    out = [0.0] * len(samples)
    prev_in = prev_out = 0.0
    for i, v in enumerate(samples):
        prev_out = k * (prev_out + v - prev_in)
        prev_in = v
        out[i] = prev_out
    return out


def without_mean(samples):
    mean = sum(samples) / max(1, len(samples))
    return [v - mean for v in samples]


def fade_edges(samples, rate, fade_in=0.002, fade_out=0.006):
    """Short raised-cosine fades, so that a sound starts and stops at zero and cannot click."""
    out = list(samples)
    n = len(out)
    for length, forward in ((int(fade_in * rate), True), (int(fade_out * rate), False)):
        length = min(length, n // 2)
        for j in range(length + 1):
            gain = 0.5 - 0.5 * math.cos(math.pi * j / max(1, length))
            i = j if forward else n - 1 - j
            out[i] *= gain
    return out


def finish_effect(samples, rate):
    """A one-shot effect as it is written: no DC, silent first and last samples."""
    return fade_edges(without_mean(highpass(samples, rate)), rate)


def pan_gains(pan):
    """Constant-power pan: -1 hard left, 0 centre, 1 hard right."""
    angle = (max(-1.0, min(1.0, pan)) + 1) * math.pi / 4
    return math.cos(angle), math.sin(angle)


def write_wav(path, rate, channels, peak=None):
    """Writes 16-bit PCM from one list of samples per channel (all of one length). Each channel
    loses its mean first. With peak the sound is scaled to that peak; without it, it is only
    scaled down, to 0.89, when it would come too close to full scale."""
    means = [sum(ch) / max(1, len(ch)) for ch in channels]
    top = max(max(max(ch) - m, m - min(ch)) for ch, m in zip(channels, means) if ch)
    top = max(top, 1e-9)
    if peak is not None:
        gain = peak / top
    else:
        gain = 0.89 / top if top > 0.89 else 1.0
    frames = len(channels[0])
    data = array.array("h", bytes(2 * frames * len(channels)))
    for index, (ch, mean) in enumerate(zip(channels, means)):
        # floor(x + 0.5) rounds to the nearest step; the offset keeps floor on positive numbers.
        scale = gain * 32767
        offset = 32768.5 - mean * scale
        data[index::len(channels)] = array.array(
            "h", [int(v * scale + offset) - 32768 for v in ch])
    if struct.pack("=h", 1) != struct.pack("<h", 1):
        data.byteswap()
    with wave.open(path, "wb") as handle:
        handle.setnchannels(len(channels))
        handle.setsampwidth(2)
        handle.setframerate(rate)
        handle.writeframes(data.tobytes())


# Drums are rendered once per kind and reused.
def drum(rate, kind, vol):
    if kind == "k":
        n = int(0.22 * rate)
        out = [0.0] * n
        phase = 0.0
        for i in range(n):
            t = i / rate
            f = 45 + 110 * math.exp(-t * 28)
            phase += f / rate
            out[i] = math.sin(2 * math.pi * phase) * math.exp(-t * 14) * vol
        return out
    if kind == "s":
        body = tone(rate, "triangle", [190, 150], 0.09, vol * 0.5, 0.001, 0.02, decay=0.04)
        hiss = noise(rate, 0.18, vol * 0.7, 0.05, 3, cutoff=6000)
        mix_into(hiss, body, 0)
        return hiss
    if kind == "h":
        return noise(rate, 0.05, vol * 0.35, 0.012, 5, highpass=True)
    if kind == "o":
        return noise(rate, 0.22, vol * 0.3, 0.08, 7, highpass=True)
    raise SoundError(f"unknown drum '{kind}'")
