#!/usr/bin/env python3
"""Draws Sheetpal's icon, a 4 x 4 grid of palette swatches on a dark tile, as sheetpal.svg and
as PNG files of 48 and 256 pixels. Run it from this folder after changing the colours."""
import struct
import zlib

# Four ramps of a sprite palette: warm, green, blue and skin to grey.
COLOURS = [
    "#5a1e2a", "#a8323e", "#e86a3a", "#f6c35b",
    "#1f4a32", "#3f8a4a", "#7cc35a", "#d2ec8a",
    "#1c2a5a", "#2f5fb0", "#4aa0e0", "#9ee0f4",
    "#3a2c2c", "#8a6a5a", "#d8a884", "#f4ece0",
]
TILE = "#23262e"
SIZE = 256          # the design's units
MARGIN = 20         # tile edge to the first swatch
GAP = 8             # between swatches
TILE_RADIUS = 36
SWATCH_RADIUS = 8
CELL = (SIZE - 2 * MARGIN - 3 * GAP) / 4


def swatches():
    for i, colour in enumerate(COLOURS):
        x = MARGIN + (i % 4) * (CELL + GAP)
        y = MARGIN + (i // 4) * (CELL + GAP)
        yield x, y, colour


def svg():
    parts = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
        f'viewBox="0 0 {SIZE} {SIZE}">',
        f'  <rect width="{SIZE}" height="{SIZE}" rx="{TILE_RADIUS}" fill="{TILE}"/>',
    ]
    for x, y, colour in swatches():
        parts.append(f'  <rect x="{x:g}" y="{y:g}" width="{CELL:g}" height="{CELL:g}" '
                     f'rx="{SWATCH_RADIUS}" fill="{colour}"/>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def inside_rounded(px, py, x, y, w, h, r):
    if px < x or py < y or px >= x + w or py >= y + h:
        return False
    cx = min(max(px, x + r), x + w - r)
    cy = min(max(py, y + r), y + h - r)
    return (px - cx) ** 2 + (py - cy) ** 2 <= r * r


def rgb(hex_colour):
    return tuple(int(hex_colour[k:k + 2], 16) for k in (1, 3, 5))


def png(pixels):
    """RGBA rows, antialiased by 4 x 4 supersampling, as PNG bytes."""
    scale = SIZE / pixels
    sub = 4
    shapes = [(0, 0, SIZE, SIZE, TILE_RADIUS, rgb(TILE))]
    shapes += [(x, y, CELL, CELL, SWATCH_RADIUS, rgb(c)) for x, y, c in swatches()]
    raw = bytearray()
    for row in range(pixels):
        raw.append(0)
        for col in range(pixels):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(sub):
                for sx in range(sub):
                    px = (col + (sx + 0.5) / sub) * scale
                    py = (row + (sy + 0.5) / sub) * scale
                    hit = None
                    for x, y, w, h, r, colour in shapes:
                        if inside_rounded(px, py, x, y, w, h, r):
                            hit = colour
                    if hit is not None:
                        for k in range(3):
                            acc[k] += hit[k]
                        acc[3] += 1
            n = acc[3]
            if n == 0:
                raw += bytes(4)
            else:
                raw += bytes(round(acc[k] / n) for k in range(3))
                raw.append(round(255 * n / (sub * sub)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", pixels, pixels, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    with open("sheetpal.svg", "w", encoding="ascii") as f:
        f.write(svg())
    for pixels in (48, 256):
        with open(f"sheetpal-{pixels}.png", "wb") as f:
            f.write(png(pixels))
