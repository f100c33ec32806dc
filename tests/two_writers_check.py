#!/usr/bin/env python3
"""Two sheetpal-cli processes edit one sheet at once, each swapping palettes of its own: the end
state is the one the two series of swaps make one after the other, and every command succeeds.
Then one batch edits 100 sheets under a limit of 48 open files (prlimit, from util-linux).

The expected bytes are worked out here from the file's layout: palette i (0-15) is the 64 bytes
at 54 + 64 * i, and a swap exchanges two of them.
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


def swapped(sheet, a, b):
    """`sheet` with palettes a and b (1-16, as the command line numbers them) exchanged."""
    out = bytearray(sheet)
    at = lambda p: TABLE_OFFSET + PALETTE_BYTES * (p - 1)
    out[at(a):at(a) + PALETTE_BYTES] = sheet[at(b):at(b) + PALETTE_BYTES]
    out[at(b):at(b) + PALETTE_BYTES] = sheet[at(a):at(a) + PALETTE_BYTES]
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


def small_limit(cli, root, failures):
    if shutil.which("prlimit") is None:
        print("prlimit is missing; the batch under a small limit of open files is left out")
        return
    folder = os.path.join(root, "many")
    os.mkdir(folder)
    first = os.path.join(folder, "sheet000.bmp")
    subprocess.run([cli, "sample", first], check=True, capture_output=True)
    start = read(first)
    paths = [os.path.join(folder, "sheet%03d.bmp" % i) for i in range(BATCH_SHEETS)]
    for path in paths[1:]:
        shutil.copy(first, path)
    run = subprocess.run(["prlimit", "--nofile=%d" % OPEN_FILES, cli, "swap-palettes", "1", "2"]
                         + paths, capture_output=True, text=True)
    if run.returncode != 0:
        failures.append("under %d open files the batch failed (%d):\n%s"
                        % (OPEN_FILES, run.returncode, run.stderr))
    expected = swapped(start, 1, 2)
    unchanged = [p for p in paths if read(p) != expected]
    if unchanged:
        failures.append("under %d open files %d of %d sheets were not edited, the first %s"
                        % (OPEN_FILES, len(unchanged), BATCH_SHEETS, unchanged[0]))
    if sorted(os.listdir(folder)) != sorted(os.path.basename(p) for p in paths):
        failures.append("under a small limit of open files a temporary file was left")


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
