#!/usr/bin/env python3
"""Writes the seed corpus of fuzz/playstep_fuzz.cpp: one small input per kind
of screen the play step answers (byte layout: see the fuzzer's opening comment).
Run from the repository's root: fuzz/playstep_seeds.py"""
import pathlib

# Probe indexes in the fuzzer's target table (MakeTargets' order).
BACK, PLAY, CONT, MAP, CORNER, OK = (0, 1), (2, 3, 4), (5, 6, 7), (8, 9, 10), (11, 12), (13, 14)
END, REPLAY, END_CONT, END_GAME = (15, 16), 17, 18, (19, 20)
NEXT_CITY, FIRST_CLASS, JET_WASH, PILE_A, PILE_B, STARS = 21, 22, 23, 24, 25, 26
DRAW_PILE, FIXED = 32, (33, 34, 35)


def slot_corners(slot):
    return tuple(36 + 4 * (slot - 1) + i for i in range(4))


def u16(v):
    return bytes([v & 255, (v >> 8) & 255])


def patch(target, color=0, delta=(12, 12, 12)):
    return bytes([0, target, color, *delta, 0])


def markers(first, count, gap=1):
    return bytes([3]) + u16(first) + u16(count) + bytes([gap - 1, 0])


def scan_fill(color, x, y, w, h):
    return bytes([4, color]) + u16(x + 20) + u16(y - 112) + u16(w - 1) + u16(h - 1) + bytes([12, 12, 12])


def noise(x, y, w, h, near, seed):
    return bytes([2]) + u16(x + 100) + u16(y + 100) + bytes([w - 1, h - 1, near, seed])


def step(*ops, stop=0, randoms=b""):
    return bytes([len(ops)]) + b"".join(ops) + bytes([stop, len(randoms)]) + randoms


def seed(*steps, speed=90, world=False, replay=0, clock=0, origin=(100, 50)):
    flags = int(world) | (replay << 1) | (1 << 4) | (clock << 6)
    head = bytes([speed, flags]) + u16(origin[0] + 900) + u16(origin[1] + 700) + bytes([0, len(steps) - 1])
    return head + b"".join(steps)


def probes(*indexes, color=0):
    return [patch(i, color) for i in indexes]


pile = probes(PILE_A, PILE_B) + [patch(27, 1)]  # and one pile-signature pixel, so the pile reads as new
seeds = {
    "back_to_game": seed(step(*probes(*BACK))),
    "play": seed(step(*probes(*PLAY))),
    "continue_near_wrap": seed(step(*probes(*CONT)), clock=1),
    "map_which_level": seed(step(*probes(*MAP))),
    "map_random_level": seed(step(*probes(*MAP), markers(0, 5, 7), randoms=bytes([1, 0, 1])), world=True),
    "map_1000_markers": seed(step(*probes(*MAP), markers(100, 1000)), world=True),
    "map_next_city": seed(step(*probes(*MAP, NEXT_CITY)), world=True),
    "play_corner": seed(step(*probes(*CORNER)), speed=0),
    "ok": seed(step(*probes(*OK)), clock=2),
    "three_stars": seed(step(*probes(*END), patch(REPLAY, 0)), world=True, replay=4, speed=0),
    "replays_left": seed(step(*probes(*END), patch(REPLAY, 0)), step(), world=True),
    "end_continue": seed(step(*probes(*END), patch(REPLAY, 1), patch(END_CONT))),
    "stats": seed(step(*probes(*END), patch(REPLAY, 1))),
    "end_game": seed(step(*probes(*END_GAME))),
    "board_scan_then_draw": seed(step(*pile, scan_fill(0, 0, 120, 40, 16), patch(DRAW_PILE, 3)), step()),
    "board_first_class": seed(step(*pile, patch(FIRST_CLASS)), step(patch(DRAW_PILE, 0), patch(JET_WASH))),
    "board_no_draw": seed(step(*pile), step()),
    "board_slot": seed(step(*pile, *probes(*FIXED), *probes(*slot_corners(3)), randoms=bytes([1, 1]))),
    "board_stars_then_end": seed(step(*pile, patch(STARS)), step(*probes(*END), patch(REPLAY, 0)), world=True),
    "noise_edge": seed(step(noise(0, 0, 64, 64, 1, 7), noise(300, 400, 64, 64, 0, 3)), origin=(-800, 700)),
    "stopped_mid_press": seed(step(*probes(*PLAY), stop=20), speed=0),
}

out = pathlib.Path(__file__).resolve().parent / "corpus" / "playstep"
out.mkdir(parents=True, exist_ok=True)
for name, data in seeds.items():
    (out / name).write_bytes(data)
print(f"{len(seeds)} seeds, {sum(len(d) for d in seeds.values())} bytes, in {out}")
