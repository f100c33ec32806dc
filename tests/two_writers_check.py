#!/usr/bin/env python3
"""Two sheetpal-cli processes edit one sheet at once, each swapping palettes of its own: the end
state is the one the two series of swaps make one after the other, and every command succeeds.
Then batches edit 100 sheets under a limit of 48 open files (prlimit, from util-linux): one
swap-palettes and one `palettes 3`.

The expected bytes are worked out here from the file's layout: palette i (0-15) is the 64 bytes
at 54 + 64 * i, and a swap exchanges two of them; the pixels are 488 stored rows of 256 bytes
from 1078, each byte's high four bits its palette, and the new-layout portrait block is columns
80-127 of stored rows 0-31.
"""

import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile

TABLE_OFFSET = 54
PALETTE_BYTES = 64
EDITS_EACH = 120
BATCH_SHEETS = 100
OPEN_FILES = 48
PIXELS_OFFSET = 1078
ROW_BYTES = 256
ROWS = 488
PORTRAIT_ROWS = 32
PORTRAIT_FIRST_COLUMN = 80
PORTRAIT_WIDTH = 48
PORTRAIT_PALETTE_STEP = 8


def swapped(sheet, a, b):
    """`sheet` with palettes a and b (1-16, as the command line numbers them) exchanged."""
    out = bytearray(sheet)
    at = lambda p: TABLE_OFFSET + PALETTE_BYTES * (p - 1)
    out[at(a):at(a) + PALETTE_BYTES] = sheet[at(b):at(b) + PALETTE_BYTES]
    out[at(b):at(b) + PALETTE_BYTES] = sheet[at(a):at(a) + PALETTE_BYTES]
    return bytes(out)


def on_palettes(sheet, n):
    """`sheet` as `palettes n` leaves it: every pixel on palette n (1-8), its colour kept, and
    the new-layout portrait block on palette n + 8."""
    out = bytearray(sheet)
    for row in range(ROWS):
        for column in range(ROW_BYTES):
            at = PIXELS_OFFSET + ROW_BYTES * row + column
            in_portrait = (row < PORTRAIT_ROWS and
                           PORTRAIT_FIRST_COLUMN <= column < PORTRAIT_FIRST_COLUMN + PORTRAIT_WIDTH)
            palette = n + PORTRAIT_PALETTE_STEP if in_portrait else n
            out[at] = ((palette - 1) << 4) | (sheet[at] & 0x0F)
    return bytes(out)


def swaps(seed, palettes):
    """A series of swaps among `palettes` whose order matters, so that a lost one shows."""
    rng = random.Random(seed)
    return [tuple(rng.sample(palettes, 2)) for _ in range(EDITS_EACH)]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def two_writers(cli, root, failures):
    sheet = os.path.join(root, "hero.bmp")
    subprocess.run([cli, "sample", sheet], check=True, capture_output=True)
    start = read(sheet)
    series = [swaps(1, [1, 2, 3, 4]), swaps(2, [9, 10, 11, 12])]
    # Each writer is a shell loop of its own, so that the two run side by side.
    scripts = []
    for i, steps in enumerate(series):
        lines = ['"$0" swap-palettes %d %d "$1" || echo "failed: %d %d" >&2' % (a, b, a, b)
                 for a, b in steps]
        scripts.append("\n".join(lines))
    writers = [subprocess.Popen(["sh", "-c", script, cli, sheet], stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, text=True) for script in scripts]
    for writer in writers:
        _, err = writer.communicate()
        if err:
            failures.append("a command of the two writers failed:\n" + err)
    expected = start
    for steps in series:
        for a, b in steps:
            expected = swapped(expected, a, b)
    if read(sheet) != expected:
        failures.append("two writers: the sheet is not what their swaps make one after another")
    if expected == start:
        failures.append("two writers: the swaps chosen change nothing, so they prove nothing")


def batch_under_limit(cli, folder, paths, command, expected, failures):
    """Runs `command` over `paths` under OPEN_FILES open files; every sheet must end `expected`
    and no temporary file may be left."""
    name = " ".join(command)
    run = subprocess.run(["prlimit", "--nofile=%d" % OPEN_FILES, cli] + command + paths,
                         capture_output=True, text=True)
    if run.returncode != 0:
        failures.append("%s under %d open files failed (%d):\n%s"
                        % (name, OPEN_FILES, run.returncode, run.stderr))
    unchanged = [p for p in paths if read(p) != expected]
    if unchanged:
        failures.append("%s under %d open files: %d of %d sheets were not edited, the first %s"
                        % (name, OPEN_FILES, len(unchanged), len(paths), unchanged[0]))
    if sorted(os.listdir(folder)) != sorted(os.path.basename(p) for p in paths):
        failures.append("%s under a small limit of open files left a temporary file" % name)


def small_limit(cli, root, failures):
    if shutil.which("prlimit") is None:
        failures.append("prlimit (util-linux) is missing; scripts/install-deps installs it")
        return
    folder = os.path.join(root, "many")
    os.mkdir(folder)
    first = os.path.join(folder, "sheet000.bmp")
    subprocess.run([cli, "sample", first], check=True, capture_output=True)
    start = read(first)
    paths = [os.path.join(folder, "sheet%03d.bmp" % i) for i in range(BATCH_SHEETS)]
    for path in paths[1:]:
        shutil.copy(first, path)
    swapped_start = swapped(start, 1, 2)
    batch_under_limit(cli, folder, paths, ["swap-palettes", "1", "2"], swapped_start, failures)
    on_three = on_palettes(swapped_start, 3)
    if on_three == swapped_start:
        failures.append("palettes 3 changes nothing in the sample sheet, so it proves nothing")
    batch_under_limit(cli, folder, paths, ["palettes", "3"], on_three, failures)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    args = parser.parse_args()
    root = tempfile.mkdtemp(prefix="sheetpal-two-writers-")
    failures = []
    try:
        two_writers(args.cli, root, failures)
        small_limit(args.cli, root, failures)
    finally:
        shutil.rmtree(root)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
