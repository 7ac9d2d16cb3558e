#!/usr/bin/env python3
"""Writes the seed song files of the song file fuzzer."""
import os
import struct

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "song_file")


def lst(count, limit=100, delta=10):
    return struct.pack("<Hhhh", 50, count, limit, delta)


def text(s):
    return struct.pack("<HH", 1002, len(s)) + s


def syl(index, kind, time):
    return struct.pack("<HhBi", 1001, index, kind, time)


def old(s, kind, time):
    return struct.pack("<H", 1000) + s.ljust(21, b"\0") + struct.pack("<Bi", kind, time)


def record(s, kind, hundredths):
    return s.ljust(21, b"\0") + struct.pack("<Bii", kind, hundredths, 0)


absent = b"\0\0"
seeds = {
    "current_duet": lst(2) + text(b"Sun") + text(b"ny") + lst(2) + syl(0, 0, 1000) + syl(1, 2, 1400)
    + lst(1) + syl(0, 1, 2000) + absent * 8,
    "current_empty": absent * 11,
    "earlier": lst(2) + old(b"Sun", 0, 1000) + old(b"ny", 1, 1400) + absent + lst(1) + old(b"la", 2, 9) + absent * 7,
    "legacy": record(b"Quar", 0, 25) + record(b"ter", 1, 80) + record(b"", 0, -1) + record(b"two", 2, 300),
    "cut": lst(2) + text(b"Sun"),
}
os.makedirs(here, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(data)
