#!/usr/bin/env python3
"""Checks for the Windows smoke test, standard library only.

  windows_smoke_check.py edited BEFORE.bmp AFTER.bmp SPRITE_PALETTE PORTRAIT_PALETTE
      AFTER is BEFORE with every pixel moved to one of the two palettes (0-based) and nothing
      else changed: the same header and colour table, the same colour within each palette.
  windows_smoke_check.py screen XWD_FILE X Y SHEET.bmp [OUT.ppm]
      The 256 x 488 area of the screen at X, Y shows SHEET's pixels through its colour table,
      pixel for pixel. OUT.ppm, when given, is the area as a picture.
  windows_smoke_check.py find XWD_FILE X Y W H R G B
      Prints "x y" of the first pixel of colour R G B inside the area, or nothing.
"""
import struct
import sys

WIDTH, HEIGHT = 256, 488
PIXELS = 1078          # where the pixel rows start
COLOUR_TABLE = 54      # where the 256 BGRA entries start


def read(path):
    with open(path, "rb") as f:
        return f.read()


def edited(before_path, after_path, sprite, portrait):
    before, after = read(before_path), read(after_path)
    if len(before) != len(after):
        sys.exit(f"{after_path}: {len(after)} bytes, not {len(before)}")
    if before[:PIXELS] != after[:PIXELS]:
        sys.exit(f"{after_path}: the header or the colour table changed")
    palettes = {sprite, portrait}
    used = set()
    for i in range(PIXELS, len(before)):
        old, new = before[i], after[i]
        if (old & 0x0F) != (new & 0x0F):
            sys.exit(f"{after_path}: pixel byte {i} changed its colour within the palette")
        if (new >> 4) not in palettes:
            sys.exit(f"{after_path}: pixel byte {i} is on palette {new >> 4}")
        used.add(new >> 4)
    if used != palettes:
        sys.exit(f"{after_path}: palettes used {sorted(used)}, expected {sorted(palettes)}")
    print(f"{after_path}: every pixel on palette {sprite + 1} or {portrait + 1}, "
          "nothing else changed")


def xwd(path):
    """The screen as rows of (r, g, b), from the XWD file Xvfb keeps with -fbdir."""
    data = read(path)
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    bits_per_pixel, bytes_per_line, ncolors = fields[11], fields[12], fields[19]
    byte_order = fields[7]
    if bits_per_pixel != 32:
        sys.exit(f"{path}: {bits_per_pixel} bits per pixel, expected 32")
    start = header_size + 12 * ncolors
    order = "<" if byte_order == 0 else ">"

    def pixel(x, y):
        (value,) = struct.unpack_from(order + "I", data, start + y * bytes_per_line + 4 * x)
        return (value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF

    return width, height, pixel


def sheet_colours(path):
    data = read(path)
    table = [(data[COLOUR_TABLE + 4 * e + 2], data[COLOUR_TABLE + 4 * e + 1],
              data[COLOUR_TABLE + 4 * e]) for e in range(256)]
    # Rows are stored bottom-up.
    return lambda x, y: table[data[PIXELS + WIDTH * (HEIGHT - 1 - y) + x]]


def screen(xwd_path, x0, y0, sheet_path, out_path=None):
    width, height, pixel = xwd(xwd_path)
    if x0 < 0 or y0 < 0 or x0 + WIDTH > width or y0 + HEIGHT > height:
        sys.exit(f"the sheet view at {x0},{y0} is not on the {width}x{height} screen")
    expected = sheet_colours(sheet_path)
    wrong = []
    rows = []
    for y in range(HEIGHT):
        row = bytearray()
        for x in range(WIDTH):
            got = pixel(x0 + x, y0 + y)
            row += bytes(got)
            if got != expected(x, y):
                wrong.append((x, y, got, expected(x, y)))
        rows.append(bytes(row))
    if out_path:
        with open(out_path, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (WIDTH, HEIGHT) + b"".join(rows))
    if wrong:
        x, y, got, want = wrong[0]
        sys.exit(f"{len(wrong)} of {WIDTH * HEIGHT} pixels differ; the first at {x},{y}: "
                 f"{got} on the screen, {want} in {sheet_path}")
    print(f"the sheet view shows {sheet_path} pixel for pixel ({WIDTH}x{HEIGHT})")


def find(xwd_path, x0, y0, w, h, colour):
    _, _, pixel = xwd(xwd_path)
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            if pixel(x, y) == colour:
                print(x, y)
                return


def main():
    what, args = sys.argv[1], sys.argv[2:]
    if what == "edited":
        edited(args[0], args[1], int(args[2]), int(args[3]))
    elif what == "screen":
        screen(args[0], int(args[1]), int(args[2]), args[3], args[4] if len(args) > 4 else None)
    elif what == "find":
        find(args[0], *map(int, args[1:5]), tuple(map(int, args[5:8])))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
