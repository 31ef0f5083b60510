#!/usr/bin/env python3
"""Synthesises the game's five sounds as mono 16-bit WAV files at 22.05 kHz.

Usage: tools/audio/make_sounds.py [output folder]   (default: resources/Audio/PWCore)
Everything is made from sine partials and envelopes, so the output is the same on every run.
"""
import math
import os
import struct
import sys
import wave

RATE = 22050


def note(name):
    """Frequency of a note such as 'C5' or 'F#4'."""
    steps = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3, "G": -2, "G#": -1, "A": 0, "A#": 1, "B": 2}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((steps[pitch] + 12 * (octave - 4)) / 12)


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix_into(buffer, sound, at_seconds, wrap=False):
    start = int(at_seconds * RATE)
    for i, v in enumerate(sound):
        j = start + i
        if wrap:
            j %= len(buffer)
        elif j >= len(buffer):
            break
        buffer[j] += v


def tone(freq, seconds, partials=((1, 1.0),), attack=0.004, decay=8.0, sweep=0.0, vibrato=0.0):
    """A plucked or struck tone: fast attack, exponential decay, optional pitch sweep."""
    out = []
    phase = [0.0] * len(partials)
    for i in range(int(seconds * RATE)):
        t = i / RATE
        f = freq * (1 + sweep * t) * (1 + vibrato * math.sin(2 * math.pi * 6 * t))
        env = min(1.0, t / attack) * math.exp(-decay * t)
        v = 0.0
        for k, (mult, amp) in enumerate(partials):
            phase[k] += 2 * math.pi * f * mult / RATE
            v += amp * math.sin(phase[k])
        out.append(v * env)
    fade = min(len(out), int(0.01 * RATE))  # no click at the end
    for i in range(fade):
        out[-1 - i] *= i / fade
    return out


BELL = ((1, 1.0), (2, 0.35), (3, 0.12), (4.2, 0.05))
MARIMBA = ((1, 1.0), (4, 0.18), (10, 0.03))
SOFT_SQUARE = ((1, 1.0), (3, 0.3), (5, 0.12), (7, 0.05))


def click():
    return tone(1320, 0.05, ((1, 1.0), (2.7, 0.25)), attack=0.001, decay=90)


def tap():
    return tone(620, 0.14, ((1, 1.0), (2, 0.2)), attack=0.002, decay=30, sweep=3.5)


def fail():
    out = silence(0.95)
    for at, name in ((0.0, "G4"), (0.2, "E4"), (0.42, "C4")):
        mix_into(out, tone(note(name), 0.5, SOFT_SQUARE, attack=0.01, decay=5.5, vibrato=0.012), at)
    mix_into(out, tone(note("C3"), 0.5, ((1, 0.6),), attack=0.01, decay=5), 0.42)
    return out


def pass_():
    out = silence(1.0)
    for i, name in enumerate(("C5", "E5", "G5", "C6")):
        mix_into(out, [v * 0.8 for v in tone(note(name), 0.6, BELL, decay=6)], 0.08 * i)
    mix_into(out, [v * 0.5 for v in tone(note("E6"), 0.5, BELL, decay=7)], 0.36)
    return out


def music():
    """Four seconds at 120 beats a minute: C, A minor, F, G, a bass on the beat and a marimba
    melody on the off-beats. Tails wrap round to the start, so the loop has no seam."""
    beat = 0.5
    out = silence(8 * beat)
    chords = (("C3", "E4", "G4", "C5"), ("A2", "E4", "A4", "C5"), ("F2", "F4", "A4", "C5"), ("G2", "D4", "G4", "B4"))
    melody = ("E5", "G5", "C5", "G5", "A5", "E5", "C5", "E5", "F5", "A5", "C6", "A5", "G5", "B4", "D5", "G5")
    for bar, chord in enumerate(chords):
        root, *upper = chord
        for b in range(2):
            at = (bar * 2 + b) * beat
            mix_into(out, [v * 0.55 for v in tone(note(root), 0.45, ((1, 1.0), (2, 0.3)), decay=6)], at, wrap=True)
            for n in upper:
                mix_into(out, [v * 0.10 for v in tone(note(n), 0.5, MARIMBA, decay=9)], at, wrap=True)
    for i, name in enumerate(melody):
        mix_into(out, [v * 0.28 for v in tone(note(name), 0.3, MARIMBA, decay=11)], i * beat / 2 + beat / 4, wrap=True)
    return out


def write(path, samples, peak=0.8):
    top = max(1e-9, max(abs(v) for v in samples))
    scale = peak * 32767 / top
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(v * scale))) for v in samples))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "resources", "Audio", "PWCore")
    os.makedirs(folder, exist_ok=True)
    sounds = {"PWForwardSound": (click(), 0.6), "PWGameSound": (tap(), 0.7), "PWFailSound": (fail(), 0.75),
              "PWPassSound": (pass_(), 0.75), "PWBackgroundMusic": (music(), 0.45)}
    for name, (samples, peak) in sounds.items():
        write(os.path.join(folder, name + ".wav"), samples, peak)


if __name__ == "__main__":
    main()
