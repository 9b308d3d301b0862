#!/usr/bin/env python3
"""Pictures for the browser references (scripts/make-browser-references.sh).

  browser-reference-picture.py picture OUT.png
      Writes the 848 x 600 test picture: what is hard to scale well (flat areas,
      1-px lines, single pixels, 2x2 blocks, white cards with marked corners on
      the green table, colour ramps and a block of random colours). The same
      picture every time: the randomness is seeded.

  browser-reference-picture.py crop IN.png OUT.png WIDTH HEIGHT [--background RRGGBB]
      Writes the top-left WIDTH x HEIGHT of IN.png (8-bit RGB or RGBA) as RGB.
      With --background, first checks that the picture fills exactly that
      rectangle of the page: the column and row just past it are all the page's
      background colour, and its last column and row hold none of it.

Standard library only; the PNGs are written at compression level 9.
"""
import random
import struct
import sys
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from page_size import page_size  # noqa: E402

WIDTH, HEIGHT = page_size()

GREEN = (21, 96, 56)
CARD = (242, 242, 242)


def write_png(path, width, height, rows):
    """Writes rows (lists of (r, g, b)) as an 8-bit RGB PNG, each row with the
    filter that leaves the smallest sum of bytes (the usual heuristic)."""
    raw = bytearray()
    previous = bytes(width * 3)
    for row in rows:
        line = bytes(c for pixel in row for c in pixel)
        best = None
        for kind in range(5):
            filtered = filter_row(kind, line, previous)
            cost = sum(b if b < 128 else 256 - b for b in filtered)
            if best is None or cost < best[0]:
                best = (cost, kind, filtered)
        raw.append(best[1])
        raw += best[2]
        previous = line

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        out.write(chunk(b"IEND", b""))


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filter_row(kind, line, previous, bpp=3):
    out = bytearray(len(line))
    for i, x in enumerate(line):
        a = line[i - bpp] if i >= bpp else 0
        b = previous[i]
        c = previous[i - bpp] if i >= bpp else 0
        predictor = (0, a, b, (a + b) // 2, paeth(a, b, c))[kind]
        out[i] = (x - predictor) & 0xFF
    return bytes(out)


def read_png(path):
    """Reads an 8-bit RGB or RGBA, non-interlaced PNG: (width, height, rows of
    (r, g, b))."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, header = 8, bytearray(), None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos : pos + 4])
        kind = data[pos + 4 : pos + 8]
        body = data[pos + 8 : pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA, not interlaced")
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(bytes(idat))
    stride = width * bpp
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1 : start + 1 + stride])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = previous[i]
            c = previous[i - bpp] if i >= bpp else 0
            predictor = (0, a, b, (a + b) // 2, paeth(a, b, c))[kind]
            line[i] = (line[i] + predictor) & 0xFF
        rows.append([tuple(line[x * bpp : x * bpp + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def make_picture():
    rng = random.Random(20240611)
    img = [[GREEN] * WIDTH for _ in range(HEIGHT)]

    def fill(x0, y0, w, h, colour):
        for y in range(y0, y0 + h):
            img[y][x0 : x0 + w] = [colour] * w

    def put(x, y, colour):
        img[y][x] = colour

    # Flat areas of several colours along the top, touching each other.
    flats = [(200, 30, 30), (30, 60, 200), (240, 200, 40), (0, 0, 0), (255, 255, 255),
             (128, 128, 128), (140, 40, 160), (0, 170, 170)]
    for i, colour in enumerate(flats):
        fill(16 + i * 60, 16, 60, 60, colour)

    # 1-px lines: horizontal and vertical, on a dark and on a light ground, and
    # on the table, in contrasting colours; pairs 1 px and 2 px apart.
    fill(520, 16, 150, 120, (0, 0, 0))
    fill(680, 16, 150, 120, (255, 255, 255))
    for x0, line_colours in ((520, [(255, 255, 255), (255, 0, 0), (0, 255, 0)]),
                             (680, [(0, 0, 0), (0, 0, 255), (255, 0, 255)])):
        for i, colour in enumerate(line_colours):
            fill(x0 + 10, 26 + i * 12, 130, 1, colour)  # horizontal
            fill(x0 + 60 + i * 12, 70, 1, 60, colour)  # vertical
        fill(x0 + 10, 66, 60, 1, line_colours[0])  # two lines, one apart
        fill(x0 + 10, 68, 60, 1, line_colours[0])
        fill(x0 + 10, 76, 60, 1, line_colours[1])  # two lines, two apart
        fill(x0 + 10, 79, 60, 1, line_colours[1])
        fill(x0 + 20, 90, 1, 36, line_colours[2])
        fill(x0 + 22, 90, 1, 36, line_colours[2])
    for i, colour in enumerate([(255, 255, 0), (255, 255, 255), (0, 0, 0), (255, 0, 0)]):
        fill(16, 96 + i * 7, 470, 1, colour)
        fill(30 + i * 9, 130, 1, 80, colour)

    # Isolated single pixels and 2x2 blocks on the table, a dark and a light ground.
    fill(100, 140, 120, 70, (0, 0, 0))
    fill(230, 140, 120, 70, (255, 255, 255))
    dots = [(255, 255, 255), (255, 0, 0), (0, 0, 0), (255, 255, 0), (0, 0, 255), (0, 255, 255)]
    for gx, gy, gw in ((100, 140, 120), (230, 140, 120), (360, 140, 140)):
        for j in range(5):
            for i in range(6):
                colour = dots[(i + j) % len(dots)]
                x, y = gx + 6 + i * 19, gy + 6 + j * 13
                put(x, y, colour)
                fill(x + 7 + (j % 2), y + 3, 2, 2, colour)

    # Cards: 70 x 94, 1-px corner pixels each a distinct colour, in a row with
    # gaps of 1, 2, 3 and 8 px (cards that touch their neighbour's gap).
    corners = [(255, 0, 0), (0, 0, 255), (0, 160, 0), (0, 0, 0)]
    x = 16
    for gap in (1, 2, 3, 8, 8):
        y = 230
        fill(x, y, 70, 94, CARD)
        put(x, y, corners[0])
        put(x + 69, y, corners[1])
        put(x, y + 93, corners[2])
        put(x + 69, y + 93, corners[3])
        # A little mark near the top left, as a card's rank would be.
        fill(x + 5, y + 6, 9, 1, (200, 0, 0))
        fill(x + 5, y + 7, 1, 10, (200, 0, 0))
        x += 70 + gap
    # Two cards overlapping, the upper one shifted down 20 px.
    fill(420, 230, 70, 94, CARD)
    fill(430, 250, 70, 94, (250, 250, 250))
    for cx, cy in ((430, 250), (499, 250), (430, 343), (499, 343)):
        put(cx, cy, (120, 120, 120))

    # Colour ramps: horizontal, vertical and one step per pixel.
    for xi in range(256):
        fill(520 + xi, 150, 1, 20, (xi, 0, 255 - xi))
        fill(520 + xi, 172, 1, 20, (xi, xi, xi))
    for yi in range(128):
        fill(520, 196 + yi, 24, 1, (255, 2 * yi, 0))
        fill(548, 196 + yi, 24, 1, (0, 255 - 2 * yi, 2 * yi))
    for xi in range(128):
        level = 255 if xi % 2 else 0
        fill(580 + xi, 196, 1, 20, (level, level, level))  # alternating columns
    for yi in range(20):
        level = 255 if yi % 2 else 0
        fill(580, 220 + yi, 128, 1, (level, 0, 255 - level))  # alternating rows
    for yi in range(32):
        for xi in range(32):
            level = 255 if (xi + yi) % 2 else 0
            put(720 + xi, 196 + yi, (level, level, level))  # checkerboard

    # A block of random colours.
    for yi in range(48):
        for xi in range(48):
            put(740 + xi, 250 + yi,
                (rng.randrange(256), rng.randrange(256), rng.randrange(256)))

    # The lower part: the table, a few cards, and a strip along each edge of the
    # picture that shows how the edges are drawn.
    for i in range(4):
        cx, cy = 200 + i * 110, 380 + (i % 2) * 30
        fill(cx, cy, 70, 94, CARD)
        put(cx, cy, corners[i])
        put(cx + 69, cy + 93, corners[3 - i])
    fill(0, 560, WIDTH, 1, (255, 255, 255))
    fill(0, HEIGHT - 1, WIDTH, 1, (255, 0, 0))
    fill(WIDTH - 1, 0, 1, HEIGHT, (0, 0, 255))
    fill(0, 0, 1, HEIGHT, (255, 255, 0))
    fill(0, 0, WIDTH, 1, (0, 255, 255))
    put(0, 0, (255, 255, 255))
    put(WIDTH - 1, HEIGHT - 1, (0, 0, 0))
    return img


def check_extent(path, rows, width, height, background):
    """Exits unless the picture fills exactly the top-left width x height of the
    page whose background is the given colour."""
    in_height, in_width = len(rows), len(rows[0])
    problems = []
    if any(rows[y][width - 1] == background for y in range(height)):
        problems.append(f"column {width - 1} shows the page background")
    if any(rows[height - 1][x] == background for x in range(width)):
        problems.append(f"row {height - 1} shows the page background")
    if width < in_width and any(rows[y][width] != background for y in range(height)):
        problems.append(f"column {width} is not all page background")
    if height < in_height and any(rows[height][x] != background for x in range(width)):
        problems.append(f"row {height} is not all page background")
    if problems:
        sys.exit(f"{path}: the picture is not {width} x {height} at the top left: "
                 + "; ".join(problems))


def main(argv):
    if len(argv) == 3 and argv[1] == "picture":
        write_png(argv[2], WIDTH, HEIGHT, make_picture())
    elif len(argv) in (6, 8) and argv[1] == "crop":
        width, height = int(argv[4]), int(argv[5])
        in_width, in_height, rows = read_png(argv[2])
        if width > in_width or height > in_height:
            sys.exit(f"{argv[2]} is {in_width} x {in_height}, smaller than {width} x {height}")
        if len(argv) == 8:
            if argv[6] != "--background":
                sys.exit(__doc__)
            value = int(argv[7], 16)
            check_extent(argv[2], rows, width, height,
                         (value >> 16, (value >> 8) & 0xFF, value & 0xFF))
        write_png(argv[3], width, height, [row[:width] for row in rows[:height]])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
