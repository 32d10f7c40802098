#!/usr/bin/env python3
"""Synthesises the effects and voices of data/sound. Its README describes the recipes."""
import pathlib
import sys

import numpy

from audio import RATE, normalised, note_number, write_ogg

EFFECT_COUNT = 78
WAVES = {
    "sine": lambda harmonic: harmonic == 1,
    "soft": lambda harmonic: harmonic % 2 / harmonic ** 2,
    "square": lambda harmonic: harmonic % 2 / harmonic,
    "saw": lambda harmonic: 1 / harmonic,
}
# Overtones as (multiple of the pitch, strength).
BELL = ((1, 1), (2, 0.35), (3, 0.12), (4.2, 0.1))
METAL = ((1, 1), (1.59, 0.8), (2.14, 0.7), (2.76, 0.6), (3.93, 0.4), (5.4, 0.25))
VOWELS = {"a": (800, 1250, 2700), "e": (520, 1850, 2600), "i": (320, 2250, 3000), "o": (500, 880, 2600),
          "u": (380, 900, 2400)}


def frequency(text):
    return float(text) if text[0].isdigit() else 440 * 2 ** ((note_number(text) - 69) / 12)


def glide(text, times):
    """The pitch at each moment, for "440", "c5" or a path such as "200>900>300"."""
    points = numpy.log([frequency(point) for point in text.split(">")])
    return numpy.exp(numpy.interp(times / times[-1], numpy.linspace(0, 1, len(points)), points))


def harmonics(pitch, strength, count=24):
    """Sums the harmonics of a moving pitch, leaving out those too high for the sample rate."""
    phase = 2 * numpy.pi * numpy.cumsum(pitch) / RATE
    return sum(numpy.sin(n * phase) * strength(n) * (n * pitch < RATE / 2) for n in range(1, count + 1))


def noise(centre, rng):
    """Noise in a band of about two octaves around a moving centre, filtered in overlapping frames."""
    frame = 512
    source = rng.standard_normal(len(centre) + 2 * frame)
    result = numpy.zeros_like(source)
    bands = numpy.maximum(numpy.fft.rfftfreq(frame, 1 / RATE), 1)
    window = numpy.sqrt(numpy.hanning(frame))
    for start in range(0, len(centre) + frame, frame // 2):
        middle = centre[min(max(start - frame // 2, 0), len(centre) - 1)]
        gain = numpy.exp(-numpy.log2(bands / middle) ** 2) / numpy.sqrt(middle)
        spectrum = numpy.fft.rfft(source[start:start + frame] * window) * gain
        result[start:start + frame] += numpy.fft.irfft(spectrum) * window
    return result[frame:-frame]


def voice(pitch, vowels, rng):
    """A sung vowel, or a slide through several."""
    position = numpy.linspace(0, len(vowels) - 1, len(pitch))
    formants = [numpy.interp(position, range(len(vowels)), [VOWELS[vowel][n] for vowel in vowels]) for n in range(3)]
    pitch = pitch * (1 + 0.03 * normalised(noise(numpy.full(len(pitch), 70.0), rng), 1))
    resonance = lambda n: sum(1 / (1 + ((n * pitch - formant) / 110) ** 2) for formant in formants) / n ** 0.6
    return harmonics(pitch, resonance, 40)


def sound(kind, pitch, times, options, rng):
    if kind in WAVES:
        return harmonics(pitch, WAVES[kind], 1 if kind == "sine" else 12)
    if kind in ("bell", "metal"):
        return sum(harmonics(pitch * multiple, WAVES["sine"], 1) * strength * numpy.exp(-times * 3 * multiple)
                   for multiple, strength in (BELL if kind == "bell" else METAL))
    if kind == "noise":
        return noise(pitch, rng)
    if kind == "voice":
        return voice(pitch, options.get("vowel", "a"), rng)
    raise ValueError(f'no kind of layer "{kind}"')


def mix_in(track, samples, seconds):
    start = round(seconds * RATE)
    track = numpy.pad(track, (0, max(0, start + len(samples) - len(track))))
    track[start:start + len(samples)] += samples
    return track


def add_layer(track, layer, rng):
    kind, pitches, length, *rest = layer.split()
    options = dict(option.split("=") for option in rest)
    number = lambda name, default: float(options.get(name, default))
    times = numpy.arange(round(float(length) * RATE)) / RATE
    attack = number("attack", 0.003)
    envelope = numpy.minimum(times / attack, 1) * numpy.clip((times[-1] - times) / (times[-1] - attack), 0, 1) ** 2
    if "flutter" in options:
        envelope *= 0.6 + 0.4 * numpy.cos(2 * numpy.pi * number("flutter", 0) * times)
    for index, pitch in enumerate(pitches.split(",")):
        samples = normalised(sound(kind, glide(pitch, times), times, options, rng) * envelope, number("gain", 1))
        track = mix_in(track, samples, number("at", 0) + index * number("step", 0))
    return track


def synthesise(layers, volume):
    rng = numpy.random.default_rng(1)
    track = numpy.zeros(0)
    for layer in layers.split("|"):
        track = add_layer(track, layer, rng)
    return normalised(numpy.tanh(normalised(track, 1.2)), volume)


def build(recipes, file_of):
    """Writes every row of a recipe file, and answers the rows' first columns."""
    keys = []
    for number, line in enumerate(recipes.read_text().splitlines(), 1):
        if line.strip() and not line.startswith("#"):
            try:
                key, name, volume, layers = line.split("\t")
                write_ogg(synthesise(layers, float(volume)), file_of(key, name))
            except (ValueError, KeyError) as error:
                sys.exit(f"{recipes}:{number}: {error}")
            keys.append(key)
    return keys


def build_named(recipes, file_of):
    """Writes every row of a recipe file of name, peak volume and layers."""
    for number, line in enumerate(recipes.read_text().splitlines(), 1):
        if line.strip() and not line.startswith("#"):
            try:
                name, volume, layers = line.split("\t")
                write_ogg(synthesise(layers, float(volume)), file_of(name))
            except (ValueError, KeyError) as error:
                sys.exit(f"{recipes}:{number}: {error}")


def main():
    source, out = map(pathlib.Path, sys.argv[1:])
    numbers = build(source / "effects.tsv", lambda number, name: out / "Effect" / f"{number}.ogg")
    if numbers != [str(number) for number in range(EFFECT_COUNT)]:
        sys.exit(f"{source}/effects.tsv: the effects must be numbered 0 to {EFFECT_COUNT - 1}, in order")
    build(source / "voices.tsv", lambda voice_set, name: out / f"Voice{voice_set}" / f"{name}.ogg")
    build_named(source / "minigames.tsv", lambda name: out / "MiniGame" / f"{name}.ogg")


if __name__ == "__main__":
    main()
