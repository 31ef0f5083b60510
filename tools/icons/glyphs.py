#!/usr/bin/env python3
"""Writes the game's icon glyphs (resources/PW/Icons/Glyphs.json): plain vector shapes in a
100 x 100 box, y downwards, each glyph our own simple drawing of an everyday thing.

Shapes: circle [cx, cy, r], ring [cx, cy, r, width], box [x, y, w, h] with "round",
polygon [x, y, ...], line [x1, y1, x2, y2] with "width" (round ends),
arc [cx, cy, r, width, from, to] in degrees clockwise from the right; "cut": true clears.
Usage: tools/icons/glyphs.py [output]"""
import json
import math
import sys
from pathlib import Path


def rotated_box(cx, cy, w, h, degrees):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    pts = []
    for dx, dy in ((-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2)):
        pts += [round(cx + dx * c - dy * s, 2), round(cy + dx * s + dy * c, 2)]
    return {"polygon": pts}


def star(cx, cy, outer, inner, points=5):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(-90 + i * 180 / points)
        pts += [round(cx + r * math.cos(a), 2), round(cy + r * math.sin(a), 2)]
    return {"polygon": pts}


def gear():
    teeth = [rotated_box(50 + 33 * math.cos(math.radians(a)), 50 + 33 * math.sin(math.radians(a)), 16, 16, a)
             for a in range(0, 360, 45)]
    return [{"circle": [50, 50, 32]}] + teeth + [{"circle": [50, 50, 13], "cut": True}]


GLYPHS = {
    # a gear with eight teeth
    "settings": gear(),
    # three linked dots
    "share": [
        {"line": [30, 50, 70, 26], "width": 7},
        {"line": [30, 50, 70, 74], "width": 7},
        {"circle": [28, 50, 13]},
        {"circle": [72, 25, 13]},
        {"circle": [72, 75, 13]},
    ],
    # a winners' podium with a star over the top step
    "board": [
        {"box": [37, 48, 26, 42], "round": 3},
        {"box": [10, 62, 25, 28], "round": 3},
        {"box": [65, 70, 25, 20], "round": 3},
        star(50, 26, 17, 7),
    ],
    # a loudspeaker and two sound waves
    "sound": [
        {"box": [12, 38, 16, 24], "round": 3},
        {"polygon": [24, 38, 46, 20, 46, 80, 24, 62]},
        {"arc": [50, 50, 20, 7, -45, 45]},
        {"arc": [50, 50, 34, 7, -50, 50]},
    ],
    # the game's ring with a bit on it
    "levels": [{"ring": [50, 52, 30, 12]}, {"circle": [50, 22, 13]}, {"circle": [50, 22, 6], "cut": True}],
    # a star
    "rate": [star(50, 52, 42, 18)],
    # four tiles
    "more": [
        {"box": [14, 14, 31, 31], "round": 8},
        {"box": [55, 14, 31, 31], "round": 8},
        {"box": [14, 55, 31, 31], "round": 8},
        {"box": [55, 55, 31, 31], "round": 8},
    ],
    # a coin with a star stamped in it
    "earn": [{"circle": [50, 50, 40]}, {"ring": [50, 50, 31, 4], "cut": True}, dict(star(50, 51, 19, 8), cut=True)],
    # a shopping bag with its handle
    "shop": [
        {"polygon": [16, 36, 84, 36, 78, 90, 22, 90]},
        {"arc": [50, 36, 16, 7, 180, 360]},
        {"circle": [36, 48, 4], "cut": True},
        {"circle": [64, 48, 4], "cut": True},
    ],
    # social pages: two friends, a camera, a speech bubble, a music note, a screen that plays
    "friends": [
        {"circle": [36, 34, 14]},
        {"box": [12, 52, 48, 36], "round": 18},
        {"circle": [68, 38, 11]},
        {"box": [50, 55, 40, 31], "round": 15},
    ],
    "camera": [
        {"box": [10, 30, 80, 56], "round": 12},
        {"box": [32, 20, 30, 16], "round": 5},
        {"circle": [50, 58, 19], "cut": True},
        {"circle": [50, 58, 11]},
        {"circle": [77, 42, 4], "cut": True},
    ],
    "bubble": [
        {"box": [10, 16, 80, 56], "round": 20},
        {"polygon": [26, 64, 46, 66, 22, 88]},
        {"line": [28, 36, 72, 36], "width": 7, "cut": True},
        {"line": [28, 52, 58, 52], "width": 7, "cut": True},
    ],
    "note": [
        {"circle": [30, 74, 13]},
        {"circle": [72, 66, 13]},
        {"line": [40, 74, 40, 22], "width": 7},
        {"line": [82, 66, 82, 14], "width": 7},
        {"polygon": [36.5, 18, 85.5, 10, 85.5, 24, 36.5, 32]},
    ],
    "screen": [
        {"box": [8, 16, 84, 58], "round": 10},
        {"box": [16, 24, 68, 42], "round": 5, "cut": True},
        {"polygon": [42, 33, 62, 45, 42, 57]},
        {"box": [30, 80, 40, 7], "round": 3.5},
    ],
    # settings rows: a buzzing phone, a bell, an envelope
    "vibration": [
        {"box": [34, 14, 32, 72], "round": 7},
        {"box": [39, 22, 22, 50], "round": 2, "cut": True},
        {"line": [20, 34, 20, 66], "width": 6},
        {"line": [80, 34, 80, 66], "width": 6},
        {"line": [8, 42, 8, 58], "width": 6},
        {"line": [92, 42, 92, 58], "width": 6},
    ],
    "bell": [
        {"polygon": [20, 74, 28, 62, 28, 42, 72, 42, 72, 62, 80, 74]},
        {"circle": [50, 42, 22]},
        {"circle": [50, 83, 9]},
        {"circle": [50, 16, 6]},
    ],
    "mail": [
        {"box": [10, 24, 80, 54], "round": 8},
        {"line": [16, 32, 50, 56], "width": 6, "cut": True},
        {"line": [84, 32, 50, 56], "width": 6, "cut": True},
    ],
    # Two strokes crossed, for the buttons that put a dialog or a clip away.
    "close": [
        {"line": [24, 24, 76, 76], "width": 14},
        {"line": [76, 24, 24, 76], "width": 14},
    ],
}


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "resources/PW/Icons/Glyphs.json"
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text(json.dumps({"glyphs": GLYPHS}, indent=2) + "\n")


if __name__ == "__main__":
    main()
