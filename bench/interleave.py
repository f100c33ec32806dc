#!/usr/bin/env python3
"""Times commands with hyperfine in interleaved rounds and writes the medians of all rounds.

  interleave.py --out FILE.json [--rounds R] [--runs K] [--warmup W]
                [--prepare NAME COMMAND]... -n NAME COMMAND [-n NAME COMMAND]...

hyperfine runs all the runs of one command before the next; on a machine shared with other work
that lets a slow spell fall on one command alone. Here every round gives each command K runs,
and each round starts with another command, so that a slow spell falls on all of them alike.
The commands run without a shell, as `hyperfine -N` runs them. `--prepare NAME COMMAND` runs
COMMAND, untimed, before each run of the command NAME (hyperfine's --prepare).

The output has hyperfine's shape: {"results": [{"command", "median", "times", ...}]}, the median
taken over the runs of every round. Exits 1 when a round fails.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True)
    parser.add_argument("--rounds", type=int, default=6)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--warmup", type=int, default=1)
    parser.add_argument("-n", nargs=2, action="append", metavar=("NAME", "COMMAND"),
                        required=True, dest="commands")
    parser.add_argument("--prepare", nargs=2, action="append", metavar=("NAME", "COMMAND"),
                        default=[], dest="prepares")
    args = parser.parse_args()
    prepares = dict(args.prepares)

    times = {name: [] for name, _ in args.commands}
    with tempfile.TemporaryDirectory() as scratch:
        export = os.path.join(scratch, "round.json")
        for r in range(args.rounds):
            shift = r % len(args.commands)
            order = args.commands[shift:] + args.commands[:shift]
            command = ["hyperfine", "-N", "--style", "none", "--warmup", str(args.warmup),
                       "--runs", str(args.runs), "--export-json", export]
            for name, text in order:
                # hyperfine takes one --prepare per command, in the commands' order, or none.
                if prepares:
                    command += ["--prepare", prepares.get(name, "true")]
                command += ["-n", name, text]
            done = subprocess.run(command, stdout=subprocess.DEVNULL)
            if done.returncode != 0:
                print(f"interleave.py: round {r + 1} failed", file=sys.stderr)
                return 1
            with open(export) as f:
                for result in json.load(f)["results"]:
                    times[result["command"]].extend(result["times"])
    results = []
    for name, text in args.commands:
        t = times[name]
        results.append({"command": name, "commandline": text, "median": statistics.median(t),
                        "mean": statistics.fmean(t), "min": min(t), "max": max(t),
                        "runs": len(t), "rounds": args.rounds, "times": t})
    with open(args.out, "w") as f:
        json.dump({"results": results}, f, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
