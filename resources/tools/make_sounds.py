#!/usr/bin/env python3
"""Generates the two lesson sounds into course/ (they live beside the program).

VXNEXT.WAV: a short two-note chime played when a new section begins.
VXSTAR.WAV: a short rising fanfare played when the paragraph is finished.

Standard library only; run from anywhere:  python3 resources/tools/make_sounds.py
"""
import math
import os
import struct
import wave

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))
COURSE = os.path.normpath(os.path.join(HERE, "..", "..", "course"))


def note(freq, start, length, harmonics, attack=0.005, decay=6.0):
    """One note as (start sample, samples): a few harmonics under a fast
    attack and an exponential decay, so it rings like a bell or a horn."""
    n = int(length * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) * math.exp(-decay * t)
        # A short fade at the very end keeps the note from clicking.
        env *= min(1.0, (n - i) / (0.01 * RATE))
        v = sum(a * math.sin(2 * math.pi * freq * k * t) for k, a in harmonics)
        out.append(env * v)
    return int(start * RATE), out


def mix(total, notes, volume):
    buf = [0.0] * int(total * RATE)
    for start, samples in notes:
        for i, v in enumerate(samples):
            if start + i < len(buf):
                buf[start + i] += v
    peak = max(abs(v) for v in buf) or 1.0
    return [int(32767 * volume * v / peak) for v in buf]


def write(name, samples):
    path = os.path.join(COURSE, name)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", s) for s in samples))
    print(path, "%.2f s" % (len(samples) / RATE))


BELL = [(1, 1.0), (2, 0.35), (3, 0.12), (4.2, 0.05)]
HORN = [(1, 1.0), (2, 0.6), (3, 0.4), (4, 0.25), (5, 0.12)]

# E6 then A6: bright and brief, so it does not interrupt reading.
chime = [note(1318.5, 0.00, 0.30, BELL, decay=9.0),
         note(1760.0, 0.12, 0.38, BELL, decay=8.0)]
write("VXNEXT.WAV", mix(0.50, chime, 0.6))

# C5 E5 G5, then a held C6 over a G5: a tiny "ta-da".
fanfare = [note(523.25, 0.00, 0.14, HORN, attack=0.01, decay=4.0),
           note(659.25, 0.12, 0.14, HORN, attack=0.01, decay=4.0),
           note(783.99, 0.24, 0.14, HORN, attack=0.01, decay=4.0),
           note(1046.5, 0.36, 0.54, HORN, attack=0.02, decay=2.5),
           note(783.99, 0.36, 0.54, HORN, attack=0.02, decay=2.5)]
write("VXSTAR.WAV", mix(0.92, fanfare, 0.7))
