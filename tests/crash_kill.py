#!/usr/bin/env python3
"""Kills sheetpal-cli with SIGKILL at random moments of its edits (of one sheet and of many in one
call), its release export and its demo sheet, and checks after every kill that nothing is lost or
half-written:

- each sheet is byte for byte either its bytes before the command or the edit's whole result
  (computed here from the layout, independently of the program), and a sheet whose confirmation
  line was printed holds the whole result;
- every release output and "demosprite.bmp" is absent, its previous bytes or its whole new bytes
  (the new bytes are those of an export or demo run to its end beforehand in a separate folder);
- the inputs of the export are untouched;
- a temporary file that a kill leaves behind never has a name that a "*.bmp" search matches.

The kill moment is drawn uniformly from zero to a little beyond the command's measured running
time. Runs are seeded; the seed is printed at the start and again on failure (--seed replays it).
"""

import argparse
import fnmatch
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SHEET_SIZE = 126006
PIXELS = 1078
ROW = 256
OLD_BAND = PIXELS + ROW * 200
NEW_BAND = PIXELS
BAND = ROW * 32
OLD_BLOCK = OLD_BAND + 80
NEW_BLOCK = NEW_BAND + 80
RUN_TIMEOUT = 30.0
MANY_SHEETS = 12


class Failure(Exception):
    pass


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


# The edits, as the layout defines them.
def apply_palettes(old, sprite, portrait, old_layout):
    table = bytes((x & 0x0F) | ((sprite - 1) << 4) for x in range(256))
    b = bytearray(old[:PIXELS] + old[PIXELS:].translate(table))
    first = OLD_BLOCK if old_layout else NEW_BLOCK
    for k in range(48 * 32):
        at = first + ROW * (k // 48) + k % 48
        b[at] = (b[at] & 0x0F) | ((portrait - 1) << 4)
    return bytes(b)


def copy_palette(old, source, target):
    b = bytearray(old)
    b[54 + 64 * target : 54 + 64 * target + 64] = old[54 + 64 * source : 54 + 64 * source + 64]
    return bytes(b)


def to_new_layout(old):
    return old[:PIXELS] + old[OLD_BAND : OLD_BAND + BAND] + old[PIXELS:OLD_BAND] + old[OLD_BAND + BAND :]


def to_old_layout(old):
    return old[:PIXELS] + old[PIXELS + BAND : OLD_BAND + BAND] + old[PIXELS : PIXELS + BAND] + old[OLD_BAND + BAND :]


def demo_of(sheet):
    b = bytearray(sheet[:PIXELS]) + bytearray(SHEET_SIZE - PIXELS)
    b[18:22] = (256).to_bytes(4, "little")
    b[22:26] = (488).to_bytes(4, "little")
    return bytes(b)


def random_edit(rng):
    """A sheetpal-cli edit and the function that gives its result."""
    kind = rng.randrange(5)
    if kind == 0:
        n = rng.randint(1, 8)
        old_layout = rng.random() < 0.5
        args = ["palettes", str(n)] + (["--old-portrait"] if old_layout else [])
        return args, lambda b: apply_palettes(b, n, n + 8, old_layout)
    if kind == 1:
        return ["null-palette"], lambda b: apply_palettes(b, 1, 1, False)
    if kind == 2:
        s, t = rng.randint(1, 16), rng.randint(1, 16)
        return ["copy-palette", str(s), str(t)], lambda b: copy_palette(b, s - 1, t - 1)
    if kind == 3:
        return ["convert-new"], to_new_layout
    return ["revert-old"], to_old_layout


def is_temp(name):
    return ".sheetpal-tmp" in name


def matches_bmp(name):
    return fnmatch.fnmatchcase(name.lower(), "*.bmp")


class Run:
    def __init__(self, cli, seed, runs, time_limit):
        self.cli = cli
        self.rng = random.Random(seed)
        self.seed = seed
        self.runs = runs
        self.time_limit = time_limit
        self.root = tempfile.mkdtemp(prefix="sheetpal-crash-")
        self.kills = 0
        self.finished = 0
        self.temps_left = 0
        self.durations = {}

    def cli_run(self, args, check=True):
        done = subprocess.run([self.cli] + args, capture_output=True)
        if check and done.returncode != 0:
            raise Failure("sheetpal-cli %s failed: %s" % (" ".join(args), done.stderr.decode()))
        return done

    def make_inputs(self):
        """A sheet, and two versions of a work folder's demo and raw sheets."""
        sample = os.path.join(self.root, "sample.bmp")
        self.cli_run(["sample", sample])
        base = read(sample)
        os.remove(sample)
        self.sheet = os.path.join(self.root, "sheet.bmp")
        write(self.sheet, base)
        self.work = os.path.join(self.root, "work")
        for sub in ("raw demo", "raw", "release"):
            os.makedirs(os.path.join(self.work, sub))
        # Version A as drawn; version B with its palettes rotated, so that every output differs.
        rotated = base[:54] + base[54 + 64 : 1078] + base[54 : 54 + 64] + base[1078:]
        self.versions = {"A": {"hero.bmp": base, "Mage.BMP": to_new_layout(base)},
                         "B": {"hero.bmp": rotated, "Mage.BMP": to_old_layout(rotated)}}
        self.references = {v: self.reference_release(v) for v in self.versions}

    def place_version(self, folder, version):
        for name, data in self.versions[version].items():
            write(os.path.join(folder, "raw demo", name), data)
            write(os.path.join(folder, "raw", name), data)

    def reference_release(self, version):
        folder = os.path.join(self.root, "reference-" + version)
        for sub in ("raw demo", "raw", "release"):
            os.makedirs(os.path.join(folder, sub))
        self.place_version(folder, version)
        self.cli_run(["release", "--work-folder", folder])
        out = os.path.join(folder, "release")
        outputs = {name: read(os.path.join(out, name)) for name in os.listdir(out)}
        if not outputs:
            raise Failure("the reference export wrote nothing")
        return outputs

    def timed_run(self, args, measure_key):
        """Runs sheetpal-cli to its end and keeps the longest time it took for this kind."""
        start = time.monotonic()
        self.cli_run(args)
        taken = time.monotonic() - start
        self.durations[measure_key] = max(self.durations.get(measure_key, 0.0), taken)

    def killed_run(self, args, measure_key, printed=None):
        """Starts sheetpal-cli and kills it at a random moment; says whether the kill landed. The
        lines it printed before it ended go to `printed` when that is a list."""
        typical = self.durations[measure_key]
        delay = self.rng.uniform(0.0, typical * 1.2)
        proc = subprocess.Popen([self.cli] + args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        time.sleep(delay)
        proc.send_signal(signal.SIGKILL)
        try:
            out, _ = proc.communicate(timeout=RUN_TIMEOUT)
            code = proc.returncode
        except subprocess.TimeoutExpired:
            raise Failure("sheetpal-cli %s did not end" % " ".join(args))
        if printed is not None:
            printed.extend(out.decode(errors="replace").splitlines())
        landed = code == -signal.SIGKILL
        if landed:
            self.kills += 1
        else:
            self.finished += 1
            if code != 0:
                raise Failure("sheetpal-cli %s failed with status %d" % (" ".join(args), code))
        return landed

    def sweep_temps(self, folder, expected_names):
        """Checks and removes what a kill left in `folder` besides the files expected there."""
        for name in os.listdir(folder):
            path = os.path.join(folder, name)
            if name in expected_names or os.path.isdir(path):
                continue
            if not is_temp(name):
                raise Failure("an unexpected file %s" % path)
            if matches_bmp(name):
                raise Failure("a temporary file that a *.bmp search finds: %s" % path)
            self.temps_left += 1
            os.remove(path)

    def edit_run(self):
        args, result = random_edit(self.rng)
        old = read(self.sheet)
        new = result(old)
        self.killed_run(args + [self.sheet], "edit")
        now = read(self.sheet)
        if now != old and now != new:
            raise Failure("after %s the sheet is neither its old nor its new bytes" % " ".join(args))
        self.sweep_temps(self.root, {"sheet.bmp"})

    def many_run(self):
        """One edit over many sheets in one call, killed at a random moment."""
        args, result = random_edit(self.rng)
        old = {path: read(path) for path in self.many}
        printed = []
        self.killed_run(args + self.many, "many", printed)
        confirmed = {line.split(": ", 1)[0] for line in printed}
        for path in self.many:
            now = read(path)
            if now != old[path] and now != result(old[path]):
                raise Failure("after %s over %d sheets %s is neither its old nor its new bytes"
                              % (" ".join(args), len(self.many), path))
            if path in confirmed and now != result(old[path]):
                raise Failure("%s was confirmed before its new bytes were in place" % path)
        self.sweep_temps(os.path.dirname(self.many[0]),
                         {os.path.basename(path) for path in self.many})

    def release_run(self, version):
        self.place_version(self.work, version)
        out = os.path.join(self.work, "release")
        before = {name: read(os.path.join(out, name)) for name in os.listdir(out) if not is_temp(name)}
        fresh = self.references[version]
        self.killed_run(["release", "--work-folder", self.work], "release")
        for name in os.listdir(out):
            if is_temp(name):
                continue
            data = read(os.path.join(out, name))
            if name not in fresh:
                raise Failure("the export wrote %s, which it never writes" % name)
            if data != fresh[name] and data != before.get(name):
                raise Failure("release/%s is neither its previous nor its whole new bytes" % name)
        for name in before:
            if not os.path.exists(os.path.join(out, name)):
                raise Failure("release/%s was lost" % name)
        for name, data in self.versions[version].items():
            for sub in ("raw demo", "raw"):
                if read(os.path.join(self.work, sub, name)) != data:
                    raise Failure("the export changed its input %s/%s" % (sub, name))
        self.sweep_temps(out, set(fresh))

    def demo_run(self):
        target = os.path.join(self.work, "demosprite.bmp")
        before = read(target) if os.path.exists(target) else None
        new = demo_of(read(self.sheet))
        self.killed_run(["demo", "--work-folder", self.work, "--from", self.sheet], "demo")
        if os.path.exists(target):
            now = read(target)
            if now != new and now != before:
                raise Failure("demosprite.bmp is neither its previous nor its whole new bytes")
        elif before is not None:
            raise Failure("demosprite.bmp was lost")
        self.sweep_temps(self.work, {"demosprite.bmp"})

    def check_models(self):
        """Runs each kind of command to its end once, which also measures how long it takes."""
        for _ in range(6):
            args, result = random_edit(self.rng)
            old = read(self.sheet)
            self.timed_run(args + [self.sheet], "edit")
            if read(self.sheet) != result(old):
                raise Failure("sheetpal-cli %s did not give the expected sheet" % " ".join(args))
        self.many = []
        folder = os.path.join(self.root, "many")
        os.makedirs(folder)
        for i in range(MANY_SHEETS):
            path = os.path.join(folder, "s%02d.bmp" % i)
            write(path, read(self.sheet) if i % 2 else to_new_layout(read(self.sheet)))
            self.many.append(path)
        for _ in range(2):
            args, result = random_edit(self.rng)
            old = [read(path) for path in self.many]
            self.timed_run(args + self.many, "many")
            if [read(path) for path in self.many] != [result(b) for b in old]:
                raise Failure("sheetpal-cli %s over many sheets did not give the expected sheets"
                              % " ".join(args))
        self.place_version(self.work, "A")
        self.timed_run(["release", "--work-folder", self.work], "release")
        self.timed_run(["demo", "--work-folder", self.work, "--from", self.sheet], "demo")
        if read(os.path.join(self.work, "demosprite.bmp")) != demo_of(read(self.sheet)):
            raise Failure("the demo sheet is not the expected one")

    def go(self):
        started = time.monotonic()
        self.make_inputs()
        self.check_models()
        done = 0
        while done < self.runs:
            if time.monotonic() - started > self.time_limit:
                raise Failure("only %d of %d runs within %.0f s" % (done, self.runs, self.time_limit))
            pick = self.rng.random()
            if pick < 0.35:
                self.edit_run()
            elif pick < 0.55:
                self.many_run()
            elif pick < 0.85:
                self.release_run(self.rng.choice("AB"))
            else:
                self.demo_run()
            done += 1
        print("crash test: %d runs, %d killed mid-run, %d finished before the kill, "
              "%d temporary files left by kills (none named like *.bmp), nothing lost"
              % (done, self.kills, self.finished, self.temps_left))

    def clean_up(self):
        shutil.rmtree(self.root, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", required=True, help="the sheetpal-cli program")
    parser.add_argument("--runs", type=int, default=240)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--time-limit", type=float, default=600.0, help="seconds for all runs")
    options = parser.parse_args()
    seed = options.seed if options.seed is not None else random.SystemRandom().randrange(2**32)
    print("crash test: seed %d" % seed)
    run = Run(options.cli, seed, options.runs, options.time_limit)
    try:
        run.go()
    except Failure as failure:
        print("crash test FAILED with seed %d: %s" % (seed, failure))
        print("kept for inspection: %s" % run.root)
        return 1
    run.clean_up()
    return 0


if __name__ == "__main__":
    sys.exit(main())
