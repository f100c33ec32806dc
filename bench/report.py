#!/usr/bin/env python3
"""Prints the one table of `make bench`: every benchmark beside its baseline, both medians, the
ratio, the goal and whether it is met.

  report.py [--core FILE.json]... [--process DIR]

--core    Google Benchmark JSON output of a run of the in-process benchmarks (any number).
--process the output folder of bench/compare.sh (its JSON files of medians, memory.tsv and
          peaks.tsv).

A missing or failed measurement becomes a row that says so; the exit status is always 0, since a
noisy machine must never fail a build.
"""
import argparse
import json
import os
import statistics
import sys


def fmt_time(seconds):
    if seconds is None:
        return "-"
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("us", 1e-6)):
        if seconds >= scale:
            return f"{seconds / scale:.3g} {unit}"
    return f"{seconds / 1e-9:.3g} ns"


def fmt_mib(mib):
    return "-" if mib is None else f"{mib:.1f} MiB"


class Row:
    def __init__(self, name, baseline, value, base, goal_text, met, ratio=None, fmt=fmt_time,
                 over=None, floor=None):
        # How far over its goal a missed row is, as a fraction of the goal.
        self.over = over
        # Whether the goal is a time of its own rather than a ratio.
        self.absolute = False
        self.cells = [
            name,
            baseline,
            fmt(value),
            fmt(base) if base is not None else "-",
            f"{ratio:.2f}x" if ratio is not None else "-",
            f"{value / floor:.2f}x" if value is not None and floor else "-",
            goal_text,
            met,
        ]

    @property
    def met(self):
        return self.cells[7]


def ratio_row(name, baseline, value, base, goal, goal_text=None, floor=None, fmt=fmt_time):
    """A row judged by value / base <= goal (goal None: reported only). `floor`, when given, is
    the floor program's median of the same run, and the row shows value / floor too."""
    text = goal_text or (f"<= {goal:g}x" if goal is not None else "(no goal)")
    if value is None or base is None or base <= 0:
        return Row(name, baseline, value, base, text, "not run", floor=floor, fmt=fmt)
    ratio = value / base
    if goal is None:
        return Row(name, baseline, value, base, text, "-", ratio, floor=floor, fmt=fmt)
    return Row(name, baseline, value, base, text, "yes" if ratio <= goal else "NO", ratio,
               over=ratio / goal - 1.0, floor=floor, fmt=fmt)


def limit_row(name, baseline, value, base, limit):
    """A row judged by value <= limit seconds; the ratio to `base` is shown beside it."""
    text = f"<= {fmt_time(limit)}"
    if value is None:
        return Row(name, baseline, value, base, text, "not run")
    ratio = value / base if base else None
    row = Row(name, baseline, value, base, text, "yes" if value <= limit else "NO", ratio,
              over=value / limit - 1.0)
    row.absolute = True
    return row


UNIT_SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def core_rows(path):
    try:
        with open(path) as f:
            data = json.load(f)
    except (OSError, ValueError) as e:
        return [Row(os.path.basename(path), "-", None, None, "-", f"not run ({e.__class__.__name__})")]
    pairs = {}
    limits = {}
    for key, value in data.get("context", {}).items():
        if key.startswith("pair:"):
            fields = value.split("\t")
            title, baseline, goal, clock = fields[:4]
            pairs[key[5:]] = (title, baseline, float(goal), clock)
            if len(fields) > 4:
                limits[key[5:]] = float(fields[4])
    medians = {}
    for b in data.get("benchmarks", []):
        if b.get("aggregate_name") != "median" or b.get("error_occurred"):
            continue
        key, role = b["run_name"].split("/")[:2]
        clock = pairs.get(key, ("", "", 0, "real"))[3]
        seconds = b["real_time" if clock == "real" else "cpu_time"] * UNIT_SECONDS[b["time_unit"]]
        medians[(key, role)] = seconds
    rows = quality_rows(data)
    for key, (title, baseline, goal, clock) in pairs.items():
        name = f"{title} [{clock}]"
        subject, base = medians.get((key, "subject")), medians.get((key, "baseline"))
        if key in limits:
            rows.append(limit_row(name, baseline, subject, base, limits[key]))
        else:
            rows.append(ratio_row(name, baseline, subject, base, goal))
    return rows


# The spread's quality goals: (counter, what, goal, at least) -- ratios to the 45-degree
# baseline over the generated set, and the sample's smallest distance.
SPREAD_GOALS = [
    ("keep_median", "spread quality, lightness keep: median ratio", 4.0),
    ("keep_least", "spread quality, lightness keep: least ratio", 2.5),
    ("shift_median", "spread quality, lightness shift: median ratio", 7.0),
    ("shift_least", "spread quality, lightness shift: least ratio", 5.0),
    ("keep_sample", "spread, sample sheet, keep: smallest distance", 0.055),
    ("shift_sample", "spread, sample sheet, shift: smallest distance", 0.115),
]


def quality_rows(data):
    counters = {}
    for b in data.get("benchmarks", []):
        if b.get("run_name", b.get("name", "")).startswith("spread_quality") and \
                b.get("aggregate_name") in (None, "median"):
            counters = b
    rows = []
    if not counters:
        return rows
    for key, title, goal in SPREAD_GOALS:
        value = counters.get(key)
        fmt = (lambda v: "-" if v is None else f"{v:.3f}")
        met = "not run" if value is None else ("yes" if value >= goal else "NO")
        row = Row(title, "45-degree turns" if "ratio" in title else "-", value, None,
                  f">= {goal:g}", met, fmt=fmt,
                  over=(goal / value - 1.0) if value else None)
        row.absolute = True
        rows.append(row)
    return rows


def hyperfine_medians(path):
    try:
        with open(path) as f:
            return {r["command"]: r["median"] for r in json.load(f)["results"]}
    except (OSError, ValueError, KeyError):
        return {}


def peaks_kib(path):
    """name -> the median of its peak resident sizes in KiB, from peaks.tsv."""
    peaks = {}
    try:
        with open(path) as f:
            for line in f:
                name, _, values = line.rstrip("\n").partition("\t")
                numbers = [int(v) for v in values.split(",") if v.isdigit()]
                if numbers:
                    peaks[name] = statistics.median(numbers)
    except OSError:
        pass
    return peaks


def memory_rows(path, floor_kib=None):
    rows = []
    try:
        with open(path) as f:
            lines = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    except OSError:
        return rows
    for name, kib_list, limit in lines:
        values = [int(k) for k in kib_list.split(",") if k.isdigit()]
        limit_mib = float(limit)
        baseline = "durable-floor's peak" if floor_kib else "-"
        base = floor_kib / 1024.0 if floor_kib else None
        if not values:
            rows.append(Row(name, baseline, None, base, f"<= {limit_mib:g} MiB", "not run",
                            fmt=fmt_mib))
            continue
        mib = statistics.median(values) / 1024.0
        met = "yes" if mib <= limit_mib else "NO"
        rows.append(Row(name, baseline, mib, base, f"<= {limit_mib:g} MiB", met, fmt=fmt_mib,
                        over=mib / limit_mib - 1.0))
    return rows


def python_label(folder):
    try:
        with open(os.path.join(folder, "python.txt")) as f:
            path, version = f.read().strip().split("\t")
        return f"{path}, {version}"
    except (OSError, ValueError):
        return "python3"


def process_rows(folder):
    rows = []
    one = hyperfine_medians(os.path.join(folder, "one_sheet.json"))
    floor = one.get("floor")
    cli = one.get("cli")
    python = python_label(folder)
    edit = "one edit: sheetpal-cli copy-palette 3 8 (process)"
    rows.append(ratio_row(edit, "floor: static C, same durable edit, no checks", cli, floor, 1.15,
                          floor=floor))
    rows.append(ratio_row(edit, "cp of the sheet", cli, one.get("cp"), 1.15, floor=floor))
    rows.append(ratio_row("info, one sheet, read only (process)", "cp of the sheet",
                          one.get("info"), one.get("cp"), 1.1, floor=floor))
    rows.append(ratio_row(edit, f"Python script, same durable sequence ({python})", cli,
                          one.get("python_durable"), None, floor=floor))
    rows.append(ratio_row(f"Python script, same durable sequence ({python})", "floor",
                          one.get("python_durable"), floor, None, floor=floor))
    rows.append(ratio_row(f"Python script, UNSAFE: in-place write, no flush ({python})", "floor",
                          one.get("python_unsafe"), floor, None, floor=floor))
    rows.append(ratio_row("cp of the sheet (not durable)", "floor", one.get("cp"), floor, None,
                          floor=floor))
    memory = hyperfine_medians(os.path.join(folder, "one_sheet_memory.json"))
    if memory:
        mfloor = memory.get("floor")
        rows.append(ratio_row("same edit, memory-backed folder (process)", "floor there",
                              memory.get("cli"), mfloor, None, floor=mfloor))
        rows.append(ratio_row("same edit, memory-backed folder (process)", "cp there",
                              memory.get("cli"), memory.get("cp"), None, floor=mfloor))
    many = hyperfine_medians(os.path.join(folder, "many_sheets.json"))
    rows.append(ratio_row("sheetpal-cli palettes 3, 200 sheets in one call (process)",
                          "floor over the same 200 sheets", many.get("cli"), many.get("floor"),
                          0.6, floor=many.get("floor")))
    release = hyperfine_medians(os.path.join(folder, "release.json"))
    rows.append(ratio_row("sheetpal-cli release, 64 sheets (process)",
                          "cp -r of the folder + sync", release.get("cli"),
                          release.get("cp"), None))
    normalize = hyperfine_medians(os.path.join(folder, "normalize.json"))
    nfloor = normalize.get("floor")
    rows.append(ratio_row("sheetpal-cli normalize, 124-byte-header sheet (process)",
                          "floor: static C durable edit of a sheet", normalize.get("v5"), nfloor,
                          1.3, floor=nfloor))
    rows.append(ratio_row("sheetpal-cli normalize, ImageMagick's RLE8 sheet (process)",
                          "floor: static C durable edit of a sheet", normalize.get("rle"), nfloor,
                          1.3, floor=nfloor))
    start = hyperfine_medians(os.path.join(folder, "editor_start.json"))
    rows.append(ratio_row("editor start to the sheet painted, offscreen (process)",
                          "least Qt program, same sheet in a QLabel", start.get("editor"),
                          start.get("minimal"), 1.5))
    peaks = peaks_kib(os.path.join(folder, "peaks.tsv"))
    rows.extend(memory_rows(os.path.join(folder, "memory.tsv"), peaks.get("floor")))
    editor_mib = peaks["editor"] / 1024.0 if "editor" in peaks else None
    minimal_mib = peaks["minimal"] / 1024.0 if "minimal" in peaks else None
    rows.append(ratio_row("peak memory: editor with the sheet shown, offscreen",
                          "least Qt program, same sheet", editor_mib, minimal_mib, 1.3,
                          fmt=fmt_mib))
    return rows


def print_table(rows):
    header = ["benchmark", "baseline", "median", "baseline median", "ratio", "vs floor", "goal",
              "met"]
    table = [header] + [r.cells for r in rows]
    widths = [max(len(r[i]) for r in table) for i in range(len(header))]
    for n, r in enumerate(table):
        print("| " + " | ".join(c.ljust(w) for c, w in zip(r, widths)) + " |")
        if n == 0:
            print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    missed = [r for r in rows if r.met == "NO"]
    unrun = [r.cells for r in rows if r.met.startswith("not run")]
    print()
    if not missed and not unrun:
        print("Every goal is met.")
    for r in missed:
        c = r.cells
        against = f" against {c[1]}" if c[1] != "-" else ""
        figure = c[4] if c[4] != "-" and not r.absolute else c[2]
        print(f"Not met: {c[0]}{against}: {figure}, {r.over:.0%} over the goal ({c[6]}).")
        if "[real]" in c[0] or "(process)" in c[0]:
            print("  This pair runs on the wall clock and waits on the disk and the other "
                  "processes of the machine; repeat `make bench` on a quiet machine to tell "
                  "the code from the noise.")
    for c in unrun:
        print(f"Not measured: {c[0]} ({c[7]}).")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--core", action="append", default=[])
    parser.add_argument("--process")
    args = parser.parse_args()
    rows = []
    for path in args.core:
        rows.extend(core_rows(path))
    if args.process:
        rows.extend(process_rows(args.process))
    print_table(rows)
    return 0


if __name__ == "__main__":
    sys.exit(main())
