#!/usr/bin/env python3
"""Prints the one table of `make bench`: every benchmark beside its baseline, both medians, the
ratio, the goal and whether it is met.

  report.py [--core FILE.json]... [--process DIR]

--core    Google Benchmark JSON output of a run of the in-process benchmarks (any number).
--process the output folder of bench/compare.sh (hyperfine JSON files and memory.tsv).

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
                 over=None):
        # How far over its goal a missed row is, as a fraction of the goal.
        self.over = over
        self.cells = [
            name,
            baseline,
            fmt(value),
            fmt(base) if base is not None else "-",
            f"{ratio:.2f}x" if ratio is not None else "-",
            goal_text,
            met,
        ]


def ratio_row(name, baseline, value, base, goal, goal_text=None):
    """A row judged by value / base <= goal (goal None: reported only)."""
    text = goal_text or (f"<= {goal:g}x" if goal is not None else "(no goal)")
    if value is None or base is None or base <= 0:
        return Row(name, baseline, value, base, text, "not run")
    ratio = value / base
    if goal is None:
        return Row(name, baseline, value, base, text, "-", ratio)
    return Row(name, baseline, value, base, text, "yes" if ratio <= goal else "NO", ratio,
               over=ratio / goal - 1.0)


UNIT_SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def core_rows(path):
    try:
        with open(path) as f:
            data = json.load(f)
    except (OSError, ValueError) as e:
        return [Row(os.path.basename(path), "-", None, None, "-", f"not run ({e.__class__.__name__})")]
    pairs = {}
    for key, value in data.get("context", {}).items():
        if key.startswith("pair:"):
            title, baseline, goal, clock = value.split("\t")
            pairs[key[5:]] = (title, baseline, float(goal), clock)
    medians = {}
    for b in data.get("benchmarks", []):
        if b.get("aggregate_name") != "median" or b.get("error_occurred"):
            continue
        key, role = b["run_name"].split("/")[:2]
        clock = pairs.get(key, ("", "", 0, "real"))[3]
        seconds = b["real_time" if clock == "real" else "cpu_time"] * UNIT_SECONDS[b["time_unit"]]
        medians[(key, role)] = seconds
    rows = []
    for key, (title, baseline, goal, clock) in pairs.items():
        rows.append(ratio_row(f"{title} [{clock}]", baseline, medians.get((key, "subject")),
                              medians.get((key, "baseline")), goal))
    return rows


def hyperfine_medians(path):
    try:
        with open(path) as f:
            return {r["command"]: r["median"] for r in json.load(f)["results"]}
    except (OSError, ValueError, KeyError):
        return {}


def memory_rows(path):
    rows = []
    try:
        with open(path) as f:
            lines = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    except OSError:
        return rows
    for name, kib_list, limit in lines:
        values = [int(k) for k in kib_list.split(",") if k.isdigit()]
        limit_mib = float(limit)
        if not values:
            rows.append(Row(name, "-", None, None, f"<= {limit_mib:g} MiB", "not run", fmt=fmt_mib))
            continue
        mib = statistics.median(values) / 1024.0
        met = "yes" if mib <= limit_mib else "NO"
        rows.append(Row(name, "-", mib, None, f"<= {limit_mib:g} MiB", met, fmt=fmt_mib,
                        over=mib / limit_mib - 1.0))
    return rows


def process_rows(folder):
    rows = []
    copy = hyperfine_medians(os.path.join(folder, "copy_palette.json"))
    cli, py, cp = copy.get("cli"), copy.get("python"), copy.get("cp")
    rows.append(ratio_row("sheetpal-cli copy-palette 3 8 (process)",
                          "python3 script: read, splice, write", cli, py, 0.2,
                          "<= 0.2x (5x faster)"))
    rows.append(ratio_row("sheetpal-cli copy-palette 3 8 (process)", "cp of the sheet", cli, cp,
                          3.0))
    memory = hyperfine_medians(os.path.join(folder, "copy_palette_memory.json"))
    if memory:
        rows.append(ratio_row("same, in a memory-backed folder (process)", "cp of the sheet there",
                              memory.get("cli"), memory.get("cp"), 3.0))
    release = hyperfine_medians(os.path.join(folder, "release.json"))
    rows.append(ratio_row("sheetpal-cli release, 64 sheets (process)",
                          "cp -r of the folder + sync", release.get("cli"),
                          release.get("cp"), None))
    rows.extend(memory_rows(os.path.join(folder, "memory.tsv")))
    return rows


def print_table(rows):
    header = ["benchmark", "baseline", "median", "baseline median", "ratio", "goal", "met"]
    table = [header] + [r.cells for r in rows]
    widths = [max(len(r[i]) for r in table) for i in range(len(header))]
    for n, r in enumerate(table):
        print("| " + " | ".join(c.ljust(w) for c, w in zip(r, widths)) + " |")
        if n == 0:
            print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    missed = [r for r in rows if r.cells[6] == "NO"]
    unrun = [r.cells for r in rows if r.cells[6].startswith("not run")]
    print()
    if not missed and not unrun:
        print("Every goal is met.")
    for r in missed:
        c = r.cells
        against = f" against {c[1]}" if c[1] != "-" else ""
        figure = c[4] if c[4] != "-" else c[2]
        print(f"Not met: {c[0]}{against}: {figure}, {r.over:.0%} over the goal ({c[5]}).")
        if "[real]" in c[0] or "(process)" in c[0]:
            print("  This pair runs on the wall clock and waits on the disk and the other "
                  "processes of the machine; repeat `make bench` on a quiet machine to tell "
                  "the code from the noise.")
    for c in unrun:
        print(f"Not measured: {c[0]} ({c[6]}).")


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
