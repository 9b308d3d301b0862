#!/usr/bin/env python3
"""Writes a settings file "Kestrelworks.sav" for Tarnby, as the scripts and the
Wine tests start it: 1024 one-byte cells holding Speed, World Class and the Snoozy
levels Frequency and Duration in the cells Tarnby's settings table names
(src/settings/settings_store.h, read here so the two never drift apart).

  write-settings.py PATH [--speed 90] [--world-class 1] [--frequency 0] [--duration 0]
                         [--fill ff|pattern]

--fill sets the 1020 cells that carry no setting: 0xFF, as Tarnby writes them
after a first run (the default), or "pattern", a fixed pattern of all byte values
that shows any save that moves or rewrites a cell it should keep.
"""
import argparse
import pathlib
import re

SETTINGS_TABLE = pathlib.Path(__file__).resolve().parent.parent / "src/settings/settings_store.h"


def settings_layout(header):
    """The block's size and each setting's file offset (its cell, counted from 1, less one)."""
    text = header.read_text()
    size = int(re.search(r"kSettingsSize = (\d+);", text).group(1))
    offsets = {}
    for name, slot in re.findall(r"SettingRange k(\w+)\{(\d+),", text):
        offsets[re.sub(r"(?<!^)(?=[A-Z])", "_", name).lower()] = int(slot) - 1
    if set(offsets) != {"speed", "world_class", "frequency", "duration"}:
        raise SystemExit(f"{header}: settings table not understood: {sorted(offsets)}")
    return size, offsets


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
    size, offsets = settings_layout(SETTINGS_TABLE)
    if args.fill == "pattern":
        cells = bytearray((i * 37 + 11) % 256 for i in range(size))
    else:
        cells = bytearray([0xFF] * size)
    for name, offset in offsets.items():
        cells[offset] = getattr(args, name)
    with open(args.path, "wb") as f:
        f.write(cells)


if __name__ == "__main__":
    main()
