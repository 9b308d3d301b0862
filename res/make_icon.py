#!/usr/bin/env python3
"""Writes res/tarnby.ico: a white playing card with a red diamond pip and a
small dark corner mark, on a transparent ground, at 32 x 32 and 16 x 16.
Run it again after changing the drawing; the .ico is committed."""
import os
import struct


def draw(size):
    """Returns rows (top-down) of (r, g, b, a) tuples."""
    s = size / 32.0
    transparent = (0, 0, 0, 0)
    rows = []
    # The card: 22 x 30 at 32 px, rounded corners, a dark border.
    left, top, right, bottom = 5 * s, 1 * s, 27 * s, 31 * s
    radius = 3 * s
    cx, cy = 16 * s, 16 * s
    for y in range(size):
        row = []
        for x in range(size):
            px, py = x + 0.5, y + 0.5
            inside = left <= px < right and top <= py < bottom
            # Round the four corners.
            for ccx, ccy in ((left + radius, top + radius), (right - radius, top + radius),
                             (left + radius, bottom - radius), (right - radius, bottom - radius)):
                if abs(px - ccx) <= radius and abs(py - ccy) <= radius:
                    if (px < left + radius or px > right - radius) and (py < top + radius or py > bottom - radius):
                        inside = inside and (px - ccx) ** 2 + (py - ccy) ** 2 <= radius ** 2
            if not inside:
                row.append(transparent)
                continue
            border = (px - left < 1.2 * max(s, 0.75) or right - px < 1.2 * max(s, 0.75) or
                      py - top < 1.2 * max(s, 0.75) or bottom - py < 1.2 * max(s, 0.75))
            colour = (40, 48, 64, 255) if border else (250, 250, 246, 255)
            # Red diamond in the middle.
            if abs(px - cx) / (7 * s) + abs(py - cy) / (10 * s) <= 1.0:
                colour = (200, 30, 40, 255)
            # Small dark mark in the top-left corner: a short bar.
            if 8 * s <= px < 11 * s and 4 * s <= py < 9 * s and not border:
                colour = (40, 48, 64, 255)
            row.append(colour)
        rows.append(row)
    return rows


def icon_image(size):
    rows = draw(size)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = b''.join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_row_bytes = ((size + 31) // 32) * 4
    mask = b''
    for row in reversed(rows):
        out = bytearray(mask_row_bytes)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                out[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(out)
    return header + xor + mask


def main():
    sizes = (32, 16)
    images = [icon_image(n) for n in sizes]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for n, data in zip(sizes, images):
        out += struct.pack('<BBBBHHII', n, n, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b''.join(images)
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'tarnby.ico')
    with open(path, 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main()
