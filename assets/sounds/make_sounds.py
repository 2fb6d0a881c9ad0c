#!/usr/bin/env python3
"""Writes the default alarm sound, a two-tone chime, to each path given."""

import math
import struct
import sys
import wave
from pathlib import Path

RATE = 16000
AMPLITUDE = 20000
FADE_SECONDS = 0.01
TONES = [(880, 0.2), (660, 0.2), (880, 0.2), (660, 0.2), (0, 0.2)]  # hertz, seconds


def tone(frequency, seconds):
    for index in range(int(seconds * RATE)):
        time = index / RATE
        fade = min(1, time / FADE_SECONDS, (seconds - time) / FADE_SECONDS)  # A hard edge would click.
        yield round(AMPLITUDE * fade * math.sin(2 * math.pi * frequency * time))


def main():
    samples = b"".join(struct.pack("<h", sample) for entry in TONES for sample in tone(*entry))
    for path in map(Path, sys.argv[1:]):
        path.parent.mkdir(parents=True, exist_ok=True)
        with wave.open(str(path), "wb") as file:
            file.setparams((1, 2, RATE, 0, "NONE", ""))
            file.writeframes(samples)


if __name__ == "__main__":
    main()
