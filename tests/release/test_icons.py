#!/usr/bin/env python3
"""Tests of the two programs' icons as committed (res/*.ico): they are what
res/make_icon.py draws, and Tarnby's and the practice game's can be told apart
by shape alone, at every size, for people who cannot tell red from green.

  python3 tests/release/test_icons.py
"""
import os
import runpy
import struct
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.join(HERE, "..", "..", "res")
icon_pixels = runpy.run_path(os.path.join(HERE, "check_pe.py"))["icon_pixels"]
MAKE_ICON = runpy.run_path(os.path.join(RES, "make_icon.py"))


def images(path):
    """{size: rows of (r, g, b, a)} of an .ico file."""
    with open(path, "rb") as f:
        data = f.read()
    count = struct.unpack_from("<H", data, 4)[0]
    found = {}
    for k in range(count):
        w, _, _, _, _, _, length, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * k)
        found[w or 256] = icon_pixels(data[offset:offset + length])[2]
    return found


def mark(rows):
    """The pixels of the card's coloured mark: opaque and clearly not grey."""
    return {(x, y) for y, row in enumerate(rows) for x, (r, g, b, a) in enumerate(row)
            if a >= 128 and max(r, g, b) - min(r, g, b) > 60}


class IconTest(unittest.TestCase):
    def test_committed_icons_are_the_drawing(self):
        for name, (pip, shape) in MAKE_ICON["ICONS"].items():
            with open(os.path.join(RES, name), "rb") as f:
                self.assertEqual(f.read(), MAKE_ICON["icon_file"](pip, shape),
                                 f"res/{name} is stale: run res/make_icon.py")

    def test_marks_differ_in_shape_at_every_size(self):
        tarnby = images(os.path.join(RES, "tarnby.ico"))
        practice = images(os.path.join(RES, "practice_game.ico"))
        self.assertEqual(sorted(tarnby), sorted(practice))
        for size in tarnby:
            a, b = mark(tarnby[size]), mark(practice[size])
            self.assertTrue(a and b, f"{size} px: no coloured mark")
            # Colour left out: the marks' outlines alone must differ clearly.
            self.assertGreater(len(a ^ b), len(a | b) // 2, f"{size} px: the same shape")


if __name__ == "__main__":
    unittest.main()
