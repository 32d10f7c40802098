"""What effects and music share: note names and Ogg Vorbis output."""
import re
import subprocess

import numpy

RATE = 32000
SEMITONES = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}
ACCIDENTALS = {"": 0, "#": 1, "b": -1}


def pitch_class(letter, accidental):
    return SEMITONES[letter.lower()] + ACCIDENTALS[accidental]


def note_number(name):
    """The MIDI number of a note such as "c4", "f#5" or "bb3"."""
    note = re.fullmatch(r"([a-g])([#b]?)(\d)", name)
    if not note:
        raise ValueError(f'"{name}" is not a note')
    return 12 * (int(note[3]) + 1) + pitch_class(note[1], note[2])


def normalised(samples, peak):
    return samples * (peak / numpy.abs(samples).max())


def write_ogg(samples, path):
    """Encodes samples in -1..1: a row of channels each, or a flat array for mono."""
    path.parent.mkdir(parents=True, exist_ok=True)
    channels = 1 if samples.ndim == 1 else samples.shape[1]
    command = ["oggenc", "--quiet", "--raw", f"--raw-chan={channels}", f"--raw-rate={RATE}", "--quality=3",
               "--serial=1", f"--output={path}", "-"]
    subprocess.run(command, input=(samples * 32767).astype("<i2").tobytes(), check=True)
