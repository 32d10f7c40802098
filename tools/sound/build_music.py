#!/usr/bin/env python3
"""Arranges each score of data/sound/music as MIDI and renders it to a seamless loop."""
import concurrent.futures
import pathlib
import re
import struct
import subprocess
import sys
import tempfile

import numpy

from audio import RATE, normalised, note_number, pitch_class, write_ogg

TICKS_PER_STEP = 120  # a step is an eighth note
TAIL_STEPS = 16  # rendered past the end, so that the last notes' echo can be laid under the start
DRUM_CHANNEL = 9
PEAK = 0.55  # leaves room for the effects
CHORDS = {"": (0, 4, 7), "m": (0, 3, 7), "sus": (0, 5, 7), "dim": (0, 3, 6)}


def bars_of(text):
    return [bar.split() for bar in text.split("|") if bar.strip()]


def chord_tones(name, octave):
    """Root, third, fifth, and the same an octave up."""
    chord = re.fullmatch(r"([A-G])([#b]?)(m|sus|dim|)", name)
    if not chord:
        raise ValueError(f'"{name}" is not a chord')
    root = 12 * (octave + 1) + (pitch_class(chord[1], chord[2]) + 5) % 12 - 5
    return [root + up + interval for up in (0, 12) for interval in CHORDS[chord[3]]]


def held_notes(steps):
    """Turns one list of pitches a step (None: hold the last) into (step, length, pitch)."""
    for start, pitches in enumerate(steps):
        length = 1
        while start + length < len(steps) and steps[start + length] is None:
            length += 1
        for pitch in pitches or ():
            yield start, length, pitch


class Score:
    def __init__(self, path):
        text = re.sub(r"(?m)^#.*", "", path.read_text())
        lines = [line.split(None, 1) for line in re.sub(r"\n +", " ", text).splitlines() if line.strip()]
        settings = dict(lines)
        self.tempo = int(settings["tempo"])
        self.bar_steps = int(settings.get("steps", 8))
        self.chords = settings["chords"].replace("|", " ").split()
        self.melody = bars_of(settings["melody"])
        self.parts = [(kind, rest.split()) for kind, rest in lines if kind in ("lead", "back", "drum")]
        self.steps = len(self.chords) * self.bar_steps
        if len(self.melody) != len(self.chords) or any(len(bar) != self.bar_steps for bar in self.melody):
            raise ValueError(f"the melody needs one bar of {self.bar_steps} steps for each chord")

    def _lead(self, octaves):
        marks = {"-": None, ".": []}
        return [marks[token] if token in marks else [note_number(token) + 12 * octaves]
                for bar in self.melody for token in bar]

    def _backing(self, octave, pattern):
        steps = []
        for chord in self.chords:
            tones = chord_tones(chord, octave)
            marks = {"-": None, ".": [], "x": tones[:3]} | {str(n + 1): [tone] for n, tone in enumerate(tones)}
            steps += [marks[mark] for mark in pattern]
        return steps

    def _drum(self, key, pattern):
        return [[key] if pattern[step % len(pattern)] == "x" else [] for step in range(self.steps)]

    def _part(self, channel, kind, fields):
        """The part's set-up messages, channel, loudness and steps."""
        instrument, loudness, *rest = fields
        if kind == "drum":
            return [], DRUM_CHANNEL, int(loudness), self._drum(int(instrument), rest[0])
        pan = 64 if kind == "lead" else (40, 88)[channel % 2]
        setup = [(0xC0 | channel, int(instrument) - 1), (0xB0 | channel, 10, pan), (0xB0 | channel, 91, 60)]
        steps = self._lead(int(rest[0])) if kind == "lead" else self._backing(int(rest[0]), rest[1])
        return setup, channel, int(loudness), steps

    def events(self):
        """MIDI messages as (tick, bytes): two passes, of which the second brings in the parts marked "later"."""
        yield 0, b"\xff\x51\x03" + (60_000_000 // self.tempo).to_bytes(3, "big")
        for index, (kind, fields) in enumerate(self.parts):
            setup, channel, loudness, steps = self._part(index, kind, fields)
            yield from ((0, bytes(message)) for message in setup)
            passes = {"first": (0,), "later": (1,)}.get(fields[-1], (0, 1))
            for start, length, pitch in held_notes(steps):
                accent = 8 if start % self.bar_steps == 0 else -6 * (start % 2)
                for tick in ((start + self.steps * number) * TICKS_PER_STEP for number in passes):
                    yield tick, bytes((0x90 | channel, pitch, loudness + accent))
                    yield tick + length * TICKS_PER_STEP - 8, bytes((0x80 | channel, pitch, 0))
        yield (2 * self.steps + TAIL_STEPS) * TICKS_PER_STEP, b"\xff\x2f\x00"

    def seconds(self):
        return self.steps * 60 / self.tempo


def variable_length(number):
    digits = [number & 0x7F]
    while number := number >> 7:
        digits.append(number & 0x7F | 0x80)
    return bytes(reversed(digits))


def midi_file(events):
    track, now = b"", 0
    for tick, message in sorted(events, key=lambda event: event[0]):
        track += variable_length(tick - now) + message
        now = tick
    return struct.pack(">4sIHHH4sI", b"MThd", 6, 0, 1, 2 * TICKS_PER_STEP, b"MTrk", len(track)) + track


def render(path, sound_font, out):
    try:
        score = Score(path)
        midi = midi_file(score.events())
    except (ValueError, KeyError) as error:
        sys.exit(f"{path}: {error}")
    with tempfile.TemporaryDirectory() as folder:
        source, raw = pathlib.Path(folder, "score.mid"), pathlib.Path(folder, "score.raw")
        source.write_bytes(midi)
        subprocess.run(["fluidsynth", "-niq", "-r", str(RATE), "-T", "raw", "-O", "float", "-F", raw, sound_font, source],
                       check=True)
        samples = numpy.fromfile(raw, numpy.float32).reshape(-1, 2)
    loop, tail = numpy.split(samples, [round(score.seconds() * RATE)])
    loop[:len(tail)] += tail
    write_ogg(normalised(loop, PEAK), out / f"{path.name.split('-')[0]}.ogg")


def main():
    scores, sound_font, out = map(pathlib.Path, sys.argv[1:])
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        list(pool.map(lambda path: render(path, sound_font, out), sorted(scores.glob("*.score"))))


if __name__ == "__main__":
    main()
