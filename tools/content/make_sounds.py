#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""Builds the sound effects (data/snd/effects.txt) and the soundtrack (data/snd/soundtrack.txt).

usage: make_sounds.py DATA_DIR GAME_DIR SOUNDTRACK_WAV

The effects land in GAME_DIR/snd as WAV files; the soundtrack is written as a WAV file to
SOUNDTRACK_WAV for the MP3 encoder.

effects.txt: blocks 'sound NAME.wav [peak P]' ... 'end' whose lines each add one layer (with
peak the sound is scaled to that share of full scale):
    tone WAVE freq F [F...] dur S [vol V] [at S] [duty D] [attack S] [release S]
         [vibrato HZ SEMITONES] [cutoff HZ] [decay S] [bandlimit HZ]
    noise dur S [vol V] [at S] [decay S] [cutoff HZ] [highpass 1]
    notes WAVE beat S [same options as tone] : NOTE[*BEATS] ...   (r is a rest)

soundtrack.txt: 'rate', 'tempo', 'instrument NAME WAVE [options] [pan P] [send S]
[style bass|arp]', 'drums vol V', 'delay BEATS GAIN', blocks 'pattern NAME' with lines
'INSTRUMENT: TOKEN/DUR ...' (DUR 1 = a whole bar of 4/4, 4 = a beat, a trailing '.' dots it), and
'song: PATTERN ...'. Tokens: notes (a4, g#5), rests (r), chords for styled instruments (Am, F,
G7, Bdim), drum letters (k kick, s snare, h hat, o open hat; several at once as 'kh').

The soundtrack is stereo: each instrument sits at its pan (-1 left .. 1 right) and sends a share
of itself to an echo whose three repeats, BEATS apart and each GAIN times the one before, go
right, left and right.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import synth  # noqa: E402
from synth import SoundError  # noqa: E402

EFFECT_RATE = 44100
TONE_KEYS = {"dur", "vol", "at", "duty", "attack", "release", "cutoff", "decay", "beat", "hold",
             "pan", "send", "bandlimit"}
# The kit across the stage: kick in the middle, snare a little left, hats to the right.
DRUM_PAN = {"k": 0.0, "s": -0.15, "h": 0.4, "o": 0.35}


def read_options(words, where):
    opts = {}
    i = 0
    while i < len(words):
        key = words[i]
        if key == "freq":
            j = i + 1
            freqs = []
            while j < len(words) and _is_number(words[j]):
                freqs.append(float(words[j]))
                j += 1
            if not freqs:
                raise SoundError(f"{where}: freq needs at least one frequency")
            opts["freq"] = freqs
            i = j
        elif key == "vibrato":
            if i + 2 >= len(words):
                raise SoundError(f"{where}: vibrato reads: vibrato HZ SEMITONES")
            opts["vibrato"] = (float(words[i + 1]), float(words[i + 2]))
            i += 3
        elif key in TONE_KEYS or key == "highpass":
            if i + 1 >= len(words) or not _is_number(words[i + 1]):
                raise SoundError(f"{where}: '{key}' needs a number")
            opts[key] = float(words[i + 1])
            i += 2
        elif key == "style":
            if i + 1 >= len(words):
                raise SoundError(f"{where}: style needs a name")
            opts["style"] = words[i + 1]
            i += 2
        else:
            raise SoundError(f"{where}: unknown option '{key}'")
    return opts


def _is_number(text):
    try:
        float(text)
        return True
    except ValueError:
        return False


def tone_args(opts):
    args = {k: opts[k] for k in ("duty", "attack", "release", "cutoff", "decay", "bandlimit")
            if k in opts}
    if "vibrato" in opts:
        args["vibrato"] = opts["vibrato"]
    return args


def build_effect(lines, rate):
    buffer = []
    for where, words in lines:
        kind = words[0]
        if kind == "tone":
            opts = read_options(words[2:], where)
            if "freq" not in opts or "dur" not in opts:
                raise SoundError(f"{where}: a tone needs freq and dur")
            samples = synth.tone(rate, words[1], opts["freq"], opts["dur"], opts.get("vol", 0.5),
                                 **tone_args(opts))
            synth.mix_into(buffer, samples, int(opts.get("at", 0) * rate))
        elif kind == "noise":
            opts = read_options(words[1:], where)
            samples = synth.noise(rate, opts.get("dur", 0.1), opts.get("vol", 0.5),
                                  opts.get("decay", 0.05), len(buffer) + 11,
                                  bool(opts.get("highpass", 0)), opts.get("cutoff"))
            synth.mix_into(buffer, samples, int(opts.get("at", 0) * rate))
        elif kind == "notes":
            if ":" not in words:
                raise SoundError(f"{where}: notes reads: notes WAVE [options] : NOTES")
            split = words.index(":")
            opts = read_options(words[2:split], where)
            beat = opts.get("beat", 0.1)
            at = opts.get("at", 0)
            for token in words[split + 1:]:
                name, _, count = token.partition("*")
                length = beat * (float(count) if count else 1.0)
                if name != "r":
                    samples = synth.tone(rate, words[1], [synth.note_freq(name)], length,
                                         opts.get("vol", 0.4), **tone_args(opts))
                    synth.mix_into(buffer, samples, int(at * rate))
                at += length
        else:
            raise SoundError(f"{where}: unknown layer '{kind}'")
    return buffer


def build_effects(path, out_dir):
    with open(path, encoding="utf-8") as handle:
        text = handle.read().splitlines()
    name = None
    lines = []
    for number, raw in enumerate(text, start=1):
        line = raw.split(";", 1)[0].strip()
        if not line:
            continue
        words = line.split()
        where = f"{path}:{number}"
        if words[0] == "sound" and len(words) in (2, 4) and name is None:
            if len(words) == 4 and (words[2] != "peak" or not _is_number(words[3])):
                raise SoundError(f"{where}: reads: sound NAME.wav [peak P]")
            name, lines = words[1], []
            peak = float(words[3]) if len(words) == 4 else None
        elif words[0] == "end" and name is not None:
            samples = build_effect(lines, EFFECT_RATE)
            if not samples:
                raise SoundError(f"{where}: sound {name} is silent")
            synth.write_wav(os.path.join(out_dir, name), EFFECT_RATE,
                            [synth.finish_effect(samples, EFFECT_RATE)], peak=peak)
            name = None
        elif name is not None:
            lines.append((where, words))
        else:
            raise SoundError(f"{where}: cannot read '{line}'")
    if name is not None:
        raise SoundError(f"{path}: sound {name} has no 'end'")


# ---- the soundtrack -------------------------------------------------------------------------

CHORDS = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "dim": (0, 3, 6), "sus": (0, 5, 7)}
BASS_SHAPE = (0, 0, 12, 0, 7, 0, 12, 7)   # semitones over the root, one per eighth note
ARP_SHAPE = (0, 1, 2, 3, 2, 1)            # chord-tone indexes, one per sixteenth note


def chord_notes(token, where):
    root = token[0]
    rest = token[1:]
    step = synth.NOTE_STEPS[root.lower()]
    if rest[:1] in ("#", "b") and rest[:3] != "dim":
        step += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    if rest not in CHORDS:
        raise SoundError(f"{where}: unknown chord '{token}'")
    return step, CHORDS[rest]


def duration_beats(text, where):
    dotted = text.endswith(".")
    if dotted:
        text = text[:-1]
    try:
        value = 4.0 / float(text)
    except (ValueError, ZeroDivisionError):
        raise SoundError(f"{where}: bad duration '/{text}'") from None
    return value * 1.5 if dotted else value


def expand(token, beats, style, where):
    """Returns [(semitones from a4 or None for a rest, beats)] for one token."""
    if token == "r":
        return [(None, beats)]
    if token[0].isupper():
        step, shape = chord_notes(token, where)
        out = []
        if style == "bass":
            unit = 0.5
            pattern = [step - 36 + s for s in BASS_SHAPE]
        elif style == "arp":
            unit = 0.25
            tones = [step - 12 + s for s in shape] + [step]
            pattern = [tones[i % len(tones)] for i in ARP_SHAPE]
        else:
            raise SoundError(f"{where}: chord '{token}' needs an instrument with a style")
        count = int(round(beats / unit))
        for i in range(count):
            out.append((pattern[i % len(pattern)], unit))
        return out
    freq = synth.note_freq(token)
    return [(12 * math.log2(freq / 440.0), beats)]


class Score:
    def __init__(self):
        self.rate = 44100
        self.tempo = 120.0
        self.delay = (0.75, 0.0)
        self.instruments = {}
        self.drum_vol = 0.5
        self.patterns = {}
        self.song = []


def read_score(path):
    score = Score()
    with open(path, encoding="utf-8") as handle:
        text = handle.read().splitlines()
    pattern = None
    for number, raw in enumerate(text, start=1):
        line = raw.split(";", 1)[0].strip()
        if not line:
            continue
        where = f"{path}:{number}"
        words = line.split()
        if pattern is not None:
            if line == "end":
                pattern = None
                continue
            track, _, notes = line.partition(":")
            track = track.strip()
            if track != "drums" and track not in score.instruments:
                raise SoundError(f"{where}: no instrument '{track}'")
            events = score.patterns[pattern].setdefault(track, [])
            for token in notes.split():
                name, slash, dur = token.partition("/")
                if not slash:
                    raise SoundError(f"{where}: '{token}' has no /duration")
                events.append((where, name, duration_beats(dur, where)))
        elif words[0] == "rate":
            score.rate = int(words[1])
        elif words[0] == "tempo":
            score.tempo = float(words[1])
        elif words[0] == "instrument" and len(words) >= 3:
            score.instruments[words[1]] = (words[2], read_options(words[3:], where))
        elif words[0] == "delay" and len(words) == 3:
            score.delay = (float(words[1]), float(words[2]))
        elif words[0] == "drums":
            score.drum_vol = read_options(words[1:], where).get("vol", 0.5)
        elif words[0] == "pattern" and len(words) == 2:
            pattern = words[1]
            score.patterns[pattern] = {}
        elif words[0] == "song:":
            score.song.extend(words[1:])
        else:
            raise SoundError(f"{where}: cannot read '{line}'")
    for name in score.song:
        if name not in score.patterns:
            raise SoundError(f"{path}: the song names an unknown pattern '{name}'")
    if not score.song:
        raise SoundError(f"{path}: no 'song:' line")
    return score


def render_pattern(score, name, cache, drums):
    """Returns the pattern's (left, right, echo send) buffers and its length in samples; the
    buffers run on past the length where notes ring out."""
    beat_s = 60.0 / score.tempo
    tracks = score.patterns[name]
    lengths = {t: sum(b for _, _, b in ev) for t, ev in tracks.items()}
    beats = max(lengths.values())
    for track, length in lengths.items():
        if abs(length - beats) > 1e-6:
            raise SoundError(f"pattern {name}: track {track} lasts {length} beats, "
                             f"the longest lasts {beats}")
    length_n = int(round(beats * beat_s * score.rate))
    left, right, send = [0.0] * length_n, [0.0] * length_n, []
    for track, events in tracks.items():
        at = 0.0
        if track == "drums":
            for where, token, length in events:
                if token != "r":
                    for letter in token:
                        if letter not in drums:
                            drums[letter] = placed(synth.highpass(
                                synth.drum(score.rate, letter, score.drum_vol), score.rate),
                                DRUM_PAN.get(letter, 0.0), 0.0)
                        mix_placed(left, right, send, drums[letter],
                                   int(at * beat_s * score.rate))
                at += length
            continue
        wave_kind, opts = score.instruments[track]
        for where, token, length in events:
            for semis, beats_each in expand(token, length, opts.get("style"), where):
                if semis is not None:
                    key = (track, round(semis, 3), beats_each)
                    if key not in cache:
                        freq = 440.0 * 2 ** (semis / 12)
                        hold = opts.get("hold", 0.92)
                        note = synth.tone(score.rate, wave_kind, [freq],
                                          beats_each * beat_s * hold, opts.get("vol", 0.2),
                                          **tone_args(opts))
                        cache[key] = placed(note, opts.get("pan", 0.0), opts.get("send", 0.0))
                    mix_placed(left, right, send, cache[key], int(at * beat_s * score.rate))
                at += beats_each
    return (left, right, send), length_n


def placed(samples, pan, send):
    """A mono sound made ready for the stage: its left and right copies and its echo send."""
    gain_l, gain_r = synth.pan_gains(pan)
    return ([v * gain_l for v in samples], [v * gain_r for v in samples],
            [v * send for v in samples] if send else None)


def mix_placed(left, right, send, sound, start):
    sound_l, sound_r, sound_send = sound
    synth.mix_into(left, sound_l, start)
    synth.mix_into(right, sound_r, start)
    if sound_send is not None:
        synth.mix_into(send, sound_send, start)


def rotated(samples, shift):
    """samples delayed by shift around the loop: what falls off the end comes in at the start."""
    shift %= len(samples)
    return samples[len(samples) - shift:] + samples[:len(samples) - shift]


def render_song(score):
    """The whole loop as (left, right). Ringing tails and echoes past the end fold back onto
    the start, so the last sample leads into the first without a step."""
    cache, drums, rendered = {}, {}, {}
    song = ([], [], [])
    song_end = 0
    for name in score.song:
        if name not in rendered:
            rendered[name] = render_pattern(score, name, cache, drums)
        buffers, length = rendered[name]
        for into, samples in zip(song, buffers):
            synth.mix_into(into, samples, song_end)
        song_end += length
    for buffer in song:
        buffer.extend([0.0] * max(0, song_end - len(buffer)))
        tail = buffer[song_end:]
        del buffer[song_end:]
        synth.mix_into(buffer, tail, 0)
    left, right, send = song
    step = int(round(score.delay[0] * 60.0 / score.tempo * score.rate))
    gain = score.delay[1]
    if gain > 0 and step > 0:
        # Three repeats: right, left, right, so the echo spans the whole stage.
        g1, g2, g3 = gain, gain ** 2, gain ** 3
        r1, r2, r3 = (rotated(send, step * n) for n in (1, 2, 3))
        right[:] = [a + g1 * b + g3 * c for a, b, c in zip(right, r1, r3)]
        left[:] = [a + g2 * b for a, b in zip(left, r2)]
    return left, right


def main(argv):
    if len(argv) != 4:
        print("usage: make_sounds.py DATA_DIR GAME_DIR SOUNDTRACK_WAV", file=sys.stderr)
        return 2
    data, game, track_wav = argv[1:]
    snd = os.path.join(game, "snd")
    os.makedirs(snd, exist_ok=True)
    try:
        build_effects(os.path.join(data, "snd", "effects.txt"), snd)
        score = read_score(os.path.join(data, "snd", "soundtrack.txt"))
        # Below full scale with room for the encoder's overshoot.
        synth.write_wav(track_wav, score.rate, list(render_song(score)), peak=0.85)
    except (SoundError, OSError, ValueError) as error:
        print(f"make_sounds: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
