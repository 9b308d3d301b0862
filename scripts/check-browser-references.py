#!/usr/bin/env python3
"""Compares the browser references in tests/data/browser/ (made by
scripts/make-browser-references.sh) with models of how the browser scales a
picture: bilinear, centre-aligned (device pixel X samples picture coordinate
u = (X + 1/2) / S - 1/2, rows alike, edges clamped), the result rounded to
nearest. The models differ in the weight of the right/lower neighbour:

  exact     the fraction u - floor(u) as it is
  floor16   the fraction cut down to a multiple of 1/16
  round16   the fraction rounded to the nearest multiple of 1/16
  floor16t  as floor16, but the result cut down rather than rounded (integer
            weights out of 16 x 16, the sum shifted right by 8)

For each reference, and each model, prints the largest per-channel difference,
the 99th percentile and the share of channels equal. Where the picture's device
size is not exactly 848 x 600 times dpi / 96 (110 dpi), the scale is tried both
as dpi / 96 and per axis as the device size over the picture size.

  check-browser-references.py [DIR] [--only NAME ...]

Standard library only, so it takes a few seconds per reference and model.
"""
import argparse
import math
import runpy
import types
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# The picture script's name has hyphens, so it is run as a file, not imported.
pictures = types.SimpleNamespace(
    **runpy.run_path(os.path.join(HERE, "browser-reference-picture.py")))


def weights(count, source, scale, model):
    """For each device position 0..count-1: (lower index, upper index, weight of
    the upper one)."""
    out = []
    for x in range(count):
        u = (x + 0.5) / scale - 0.5
        base = math.floor(u)
        fraction = u - base
        if model == "floor16":
            fraction = math.floor(fraction * 16) / 16
        elif model == "round16":
            fraction = math.floor(fraction * 16 + 0.5) / 16
        lower = min(max(base, 0), source - 1)
        upper = min(max(base + 1, 0), source - 1)
        out.append((lower, upper, fraction))
    return out


def draw(picture, width, height, scale_x, scale_y, model):
    """The picture drawn at the scales into width x height: rows of flat r, g, b
    floats (not yet rounded)."""
    src_height, src_width = len(picture), len(picture[0])
    if model == "floor16t":
        model = "floor16"
    across = weights(width, src_width, scale_x, model)
    down = weights(height, src_height, scale_y, model)
    flat_rows = [[c for pixel in row for c in pixel] for row in picture]
    cache = {}

    def horizontal(y):
        if y not in cache:
            row = flat_rows[y]
            line = []
            for lower, upper, f in across:
                a, b = 3 * lower, 3 * upper
                line += (row[a] + (row[b] - row[a]) * f,
                         row[a + 1] + (row[b + 1] - row[a + 1]) * f,
                         row[a + 2] + (row[b + 2] - row[a + 2]) * f)
            cache[y] = line
        return cache[y]

    out = []
    for lower, upper, f in down:
        top, bottom = horizontal(lower), horizontal(upper)
        out.append([t + (b - t) * f for t, b in zip(top, bottom)])
    return out


def compare(reference, model_rows, cut):
    """The largest per-channel difference, the 99th percentile and the share of
    channels equal, the model rounded to nearest (or cut down)."""
    histogram = [0] * 256
    # The sums of sixteenths are exact multiples of 1/256; the small margin keeps
    # float error from pushing them below a whole number.
    finish = (lambda m: math.floor(m + 1e-7)) if cut else (lambda m: math.floor(m + 0.5))
    for ref_row, model_row in zip(reference, model_rows):
        flat = [c for pixel in ref_row for c in pixel]
        for r, m in zip(flat, model_row):
            histogram[abs(r - finish(m))] += 1
    total = sum(histogram)
    largest = max(i for i, n in enumerate(histogram) if n)
    seen, p99 = 0, 0
    for i, n in enumerate(histogram):
        seen += n
        if seen >= 0.99 * total:
            p99 = i
            break
    exact = histogram[0] / total
    return largest, p99, exact


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("dir", nargs="?", default=os.path.join(HERE, "..", "tests", "data", "browser"))
    parser.add_argument("--only", nargs="*", help="reference names, e.g. gpu-144")
    parser.add_argument("--models", nargs="*", default=["exact", "floor16", "round16", "floor16t"])
    args = parser.parse_args()

    _, _, picture = pictures.read_png(os.path.join(args.dir, "picture.png"))
    names = sorted(f[:-4] for f in os.listdir(args.dir) if re.fullmatch(r"\w+-\d+\.png", f))
    if args.only:
        names = [n for n in names if n in args.only]
    print(f"{'reference':14} {'scale':>14} {'model':8} {'max':>4} {'p99':>4} {'equal':>7}")
    for name in names:
        dpi = int(name.split("-")[1])
        width, height, reference = pictures.read_png(os.path.join(args.dir, name + ".png"))
        scales = [("dpi/96", dpi / 96, dpi / 96)]
        page_w, page_h = pictures.WIDTH, pictures.HEIGHT  # the page area at 100 %
        if (width / page_w, height / page_h) != (dpi / 96, dpi / 96):
            scales.append(("size", width / page_w, height / page_h))
        for label, scale_x, scale_y in scales:
            for model in args.models:
                drawn = draw(picture, width, height, scale_x, scale_y, model)
                largest, p99, equal = compare(reference, drawn, model == "floor16t")
                print(f"{name:14} {label:>14} {model:8} {largest:4} {p99:4} {equal:7.2%}",
                      flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
