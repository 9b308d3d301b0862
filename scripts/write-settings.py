#!/usr/bin/env python3
"""Writes a settings file "Kestrelworks.sav" for Tarnby, as the scripts and the
Wine tests start it: 1024 one-byte cells, Speed at offset 919, World Class at 241
and the Snoozy levels Frequency and Duration at 240 and 247.

  write-settings.py PATH [--speed 90] [--world-class 1] [--frequency 0] [--duration 0]
                         [--fill ff|pattern]

--fill sets the 1020 cells that carry no setting: 0xFF, as Tarnby writes them
after a first run (the default), or "pattern", a fixed pattern of all byte values
that shows any save that moves or rewrites a cell it should keep.
"""
import argparse

SIZE = 1024
OFFSETS = {"speed": 919, "world_class": 241, "frequency": 240, "duration": 247}


def level(text):
    value = int(text)
    if not 0 <= value <= 255:
        raise argparse.ArgumentTypeError(f"{value} is not a byte")
    return value


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("path")
    ap.add_argument("--speed", type=level, default=90)
    ap.add_argument("--world-class", type=level, default=1)
    ap.add_argument("--frequency", type=level, default=0)
    ap.add_argument("--duration", type=level, default=0)
    ap.add_argument("--fill", choices=["ff", "pattern"], default="ff")
    args = ap.parse_args()
    if args.fill == "pattern":
        cells = bytearray((i * 37 + 11) % 256 for i in range(SIZE))
    else:
        cells = bytearray([0xFF] * SIZE)
    for name, offset in OFFSETS.items():
        cells[offset] = getattr(args, name)
    with open(args.path, "wb") as f:
        f.write(cells)


if __name__ == "__main__":
    main()
