#!/usr/bin/env python3
"""Writes the programs' icons: res/tarnby.ico, a white playing card with a tall
red diamond pip and a small dark corner mark, and res/practice_game.ico, the same
card with a green ring, on a transparent ground at 16, 32, 48 and 256 pixels.
The marks differ in shape as well as colour, so that the two can be told apart
without telling red from green. Run it again after changing the drawing; the
.ico files are committed."""
import os
import struct
import zlib

SIZES = (16, 32, 48, 256)
DARK = (40, 48, 64, 255)
FACE = (250, 250, 246, 255)
CLEAR = (0, 0, 0, 0)


def diamond(px, py, s):
    return abs(px) / (7 * s) + abs(py) / (10 * s) <= 1.0


def ring(px, py, s):
    # Hollow, so that even at 16 pixels it shows a hole where the diamond is solid.
    r = (px * px + py * py) ** 0.5
    return 7.5 * s - max(1.0, 2.6 * s) < r <= 7.5 * s


ICONS = {"tarnby.ico": ((200, 30, 40, 255), diamond),
         "practice_game.ico": ((30, 140, 60, 255), ring)}


def draw(size, pip, shape):
    """Rows (top-down) of (r, g, b, a). The card is laid out on whole pixels and
    centred, so its outline is as complete on the right and bottom as on the
    left and top at every size."""
    s = size / 32.0
    border = max(1, round(s))
    radius = max(2, round(3 * s))
    width, height = 2 * round(11 * s), size - 2 * max(1, round(s))
    left, top = (size - width) // 2, (size - height) // 2
    right, bottom = left + width, top + height
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            if not (left <= x < right and top <= y < bottom):
                row.append(CLEAR)
                continue
            # Distance of the pixel's centre from the nearest rounded corner's centre.
            cx = min(max(x + 0.5, left + radius), right - radius)
            cy = min(max(y + 0.5, top + radius), bottom - radius)
            corner = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
            if corner > radius:
                row.append(CLEAR)
                continue
            edge = min(x - left, right - 1 - x, y - top, bottom - 1 - y)
            colour = DARK if edge < border or corner > radius - border else FACE
            px, py = x + 0.5 - size / 2, y + 0.5 - size / 2
            if shape(px, py, s):
                colour = pip
            if (colour == FACE and left + round(3 * s) <= x < left + round(6 * s) and
                    top + round(3 * s) <= y < top + round(8 * s)):
                colour = DARK
            row.append(colour)
        rows.append(row)
    return rows


def bmp_image(rows):
    """A 32-bit icon image: the header with twice the height, colours bottom-up, the mask."""
    size = len(rows)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colours = b''.join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_row_bytes = ((size + 31) // 32) * 4
    mask = b''
    for row in reversed(rows):
        out = bytearray(mask_row_bytes)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                out[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(out)
    return header + colours + mask


def png_image(rows):
    """A PNG, as icons hold their 256-pixel image (far smaller than a bitmap)."""
    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data +
                struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF))

    size = len(rows)
    raw = b''.join(b'\0' + bytes(v for px in row for v in px) for row in rows)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def icon_file(pip, shape):
    images = [png_image(draw(n, pip, shape)) if n >= 256 else bmp_image(draw(n, pip, shape))
              for n in SIZES]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for n, data in zip(SIZES, images):
        out += struct.pack('<BBBBHHII', n % 256, n % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b''.join(images)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, (pip, shape) in ICONS.items():
        with open(os.path.join(here, name), 'wb') as f:
            f.write(icon_file(pip, shape))


if __name__ == '__main__':
    main()
