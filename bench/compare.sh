#!/usr/bin/env bash
# Whole-process comparisons: sheetpal-cli and the editor against the floor (a static C program
# that does the same durable edit with no checks), cp, Python scripts and the least Qt program.
# Timed with hyperfine in interleaved rounds (bench/interleave.py), peak memory with
# /usr/bin/time -v.
#
#   bench/compare.sh [--bin DIR] [--out DIR] [--runs N]
#
# --bin   the folder with sheetpal-cli, durable-floor and, for the editor's rows, sheetpal,
#         minimal-picture and first-paint-probe.so (default: build-bench/bin)
# --out   where the results go (default: build-bench/bench-results/process); its contents are
#         replaced. The files written there are read by bench/report.py, which prints the table.
# --runs  timed runs per command for the single-sheet rows (default 30; the others take fewer)
#
# A missing tool or program skips its measurement with a note; the script always exits 0.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
bin="$root/build-bench/bin"
out="$root/build-bench/bench-results/process"
runs=30
while [ $# -gt 0 ]; do
  case "$1" in
    --bin) bin=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    *) echo "usage: $0 [--bin DIR] [--out DIR] [--runs N]" >&2; exit 0 ;;
  esac
done

note() { echo "compare.sh: $*" >&2; }

# The system interpreter by its absolute path: a version manager's shim in PATH would time the
# shim's own start instead.
python=/usr/bin/python3

rm -rf "$out"
mkdir -p "$out" || { note "cannot make $out"; exit 0; }
out=$(cd "$out" && pwd)
bin=$(cd "$bin" 2>/dev/null && pwd) || { note "no folder $bin"; exit 0; }
cli="$bin/sheetpal-cli"
floor="$bin/durable-floor"
editor="$bin/sheetpal"
minimal="$bin/minimal-picture"
probe="$bin/libfirst-paint-probe.so"
work="$out/work"
mkdir -p "$work"
q() { printf '%q' "$1"; }
# Interleaved rounds of hyperfine: interleave RESULTS ROUNDS RUNS -n NAME COMMAND ...
interleave() {
  local name=$1 rounds=$2 per=$3
  shift 3
  "$python" "$here/interleave.py" --out "$out/$name.json" --rounds "$rounds" --runs "$per" "$@" \
    >>"$out/$name.log" 2>&1 || note "$name timing failed (see $out/$name.log)"
}

if [ ! -x "$cli" ]; then
  note "no $cli: nothing measured"
  exit 0
fi
"$cli" sample "$work/sheet.bmp" >/dev/null || { note "cannot write a sample sheet"; exit 0; }
have_floor=1
[ -x "$floor" ] || { have_floor=0; note "no $floor: the rows against the floor are not run"; }
have_hyperfine=1
command -v hyperfine >/dev/null ||
  { have_hyperfine=0; note "hyperfine is missing (scripts/install-deps installs it)"; }
if [ -x "$python" ]; then
  printf '%s\t%s\n' "$python" "$("$python" --version 2>&1)" >"$out/python.txt"
else
  note "no $python: the Python rows are not run"
fi

# --- one sheet: every program on a copy of its own, so that none flushes another's writes -----
# rounds of 5 runs each, at least 2 rounds
rounds=$(((runs + 4) / 5))
[ "$rounds" -lt 2 ] && rounds=2
one_sheet() { # folder, results name
  local d=$1 programs=()
  for name in cli floor python_durable python_unsafe cp info; do
    cp "$work/sheet.bmp" "$d/sheet-$name.bmp"
  done
  programs+=(-n cli "$(q "$cli") copy-palette 3 8 $(q "$d/sheet-cli.bmp")")
  [ "$have_floor" = 1 ] && programs+=(-n floor "$(q "$floor") copy 3 8 $(q "$d/sheet-floor.bmp")")
  programs+=(-n cp "cp $(q "$d/sheet-cp.bmp") $(q "$d/copy.bmp")")
  if [ "$2" = one_sheet ]; then
    programs+=(-n info "$(q "$cli") info $(q "$d/sheet-info.bmp")")
    if [ -x "$python" ]; then
      programs+=(-n python_durable
        "$python $(q "$here/copy_palette_durable.py") 3 8 $(q "$d/sheet-python_durable.bmp")")
      programs+=(-n python_unsafe
        "$python $(q "$here/copy_palette.py") 3 8 $(q "$d/sheet-python_unsafe.bmp")")
    fi
  fi
  interleave "$2" "$rounds" 5 "${programs[@]}"
}
if [ "$have_hyperfine" = 1 ]; then
  one_sheet "$work" one_sheet
  # The same on a memory-backed folder, where a flush to disk costs nothing: what is left is
  # the programs' own work, the start included.
  if memory=$(mktemp -d /dev/shm/sheetpal-bench-XXXXXX 2>/dev/null); then
    one_sheet "$memory" one_sheet_memory
    rm -rf "$memory"
  fi
fi

# --- 200 sheets in one call against the floor over 200 sheets of its own -----------------------
if [ "$have_hyperfine" = 1 ] && [ "$have_floor" = 1 ]; then
  many="$work/many"
  mkdir -p "$many/cli" "$many/floor"
  names=()
  for i in $(seq -w 0 199); do
    names+=("sheet$i.bmp")
    cp "$work/sheet.bmp" "$many/cli/sheet$i.bmp"
    cp "$work/sheet.bmp" "$many/floor/sheet$i.bmp"
  done
  # Each program runs in its folder on the names alone, as `palettes 3 *.bmp` would there.
  (cd "$many" && interleave many_sheets 4 2 \
    -n cli "$(q "$cli") palettes 3 ${names[*]/#/cli/}" \
    -n floor "$(q "$floor") palettes 3 ${names[*]/#/floor/}")
fi

# --- the release export over 64 sheets against cp -r + sync ------------------------------------
folder="$work/release-work"
mkdir -p "$folder/raw demo" "$folder/raw" "$folder/release"
for i in $(seq -w 0 63); do
  cp "$work/sheet.bmp" "$folder/raw demo/hero$i.bmp"
  cp "$work/sheet.bmp" "$folder/raw/hero$i.bmp"
done
if [ "$have_hyperfine" = 1 ]; then
  # Both start from an empty destination, so that both create every file.
  hyperfine --style none --warmup 1 --runs 5 --export-json "$out/release.json" \
    --prepare "rm -f $(q "$folder/release")/*" \
    -n cli "$(q "$cli") release --work-folder $(q "$folder")" \
    --prepare "rm -rf $(q "$work/copied")" \
    -n cp "cp -r $(q "$folder") $(q "$work/copied") && sync" \
    >"$out/release.log" 2>&1 || note "release timing failed (see $out/release.log)"
fi

# --- normalize of another program's files against the floor's durable edit --------------------
# Each run rewrites its own fresh copy, made before it and not timed: a 124-byte-header sheet as
# GIMP saves it, and ImageMagick's RLE8 one; the floor edits a fresh sheet the same way. The
# three take turns in rounds, so that a slow spell of the disk falls on all of them alike.
rle="$root/tests/fixtures/bmp/im_default.bmp"
if [ "$have_hyperfine" = 1 ] && [ "$have_floor" = 1 ] && [ -x "$python" ] && [ -f "$rle" ]; then
  "$python" - "$work/sheet.bmp" "$work/v5.bmp" <<'PY'
import struct, sys
sheet = open(sys.argv[1], "rb").read()
grown = bytearray(sheet[:54] + bytes(84) + sheet[54:])
struct.pack_into("<III", grown, 2, len(grown), 0, 1078 + 84)
struct.pack_into("<I", grown, 14, 124)
open(sys.argv[2], "wb").write(grown)
PY
  interleave normalize "$rounds" 5 \
    --prepare v5 "cp $(q "$work/v5.bmp") $(q "$work/n-v5.bmp")" \
    -n v5 "$(q "$cli") normalize $(q "$work/n-v5.bmp")" \
    --prepare rle "cp $(q "$rle") $(q "$work/n-rle.bmp")" \
    -n rle "$(q "$cli") normalize $(q "$work/n-rle.bmp")" \
    --prepare floor "cp $(q "$work/sheet.bmp") $(q "$work/n-floor.bmp")" \
    -n floor "$(q "$floor") copy 3 8 $(q "$work/n-floor.bmp")"
fi

# --- the editor's start to the sheet on screen, against the least Qt program ------------------
# The probe, preloaded into both, ends each right after the first paint of a QLabel that holds
# the whole sheet; both run offscreen. The editor loads the sheet as its Load button would.
have_editor=0
if [ -x "$editor" ] && [ -x "$minimal" ] && [ -f "$probe" ]; then
  cp "$work/sheet.bmp" "$work/shown.bmp"
  if QT_QPA_PLATFORM=offscreen LD_PRELOAD="$probe" timeout 60 "$editor" "$work/shown.bmp" \
    >/dev/null 2>&1 &&
    QT_QPA_PLATFORM=offscreen LD_PRELOAD="$probe" timeout 60 "$minimal" "$work/shown.bmp" \
      >/dev/null 2>&1; then
    have_editor=1
  else
    note "the editor or minimal-picture did not end after showing the sheet"
  fi
else
  note "no editor, minimal-picture or first-paint probe in $bin: the editor's rows are not run"
fi
if [ "$have_hyperfine" = 1 ] && [ "$have_editor" = 1 ]; then
  QT_QPA_PLATFORM=offscreen LD_PRELOAD="$probe" interleave editor_start 6 3 \
    -n editor "$(q "$editor") $(q "$work/shown.bmp")" \
    -n minimal "$(q "$minimal") $(q "$work/shown.bmp")"
fi

# --- peak memory --------------------------------------------------------------------------------
# memory.tsv: name, the peak resident sizes of a few runs in KiB (comma-separated), limit in MiB.
# peaks.tsv: name, the peak resident sizes in KiB of runs interleaved with those of its baseline.
peak_kib() {
  /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}'
}
if [ -x /usr/bin/time ]; then
  values=()
  for _ in 1 2 3 4 5; do
    v=$(peak_kib "$cli" copy-palette 3 8 "$work/sheet.bmp")
    [ -n "$v" ] && values+=("$v")
  done
  (IFS=,; printf '%s\t%s\t%s\n' "peak memory: sheetpal-cli copy-palette, one sheet" \
    "${values[*]}" 3 >>"$out/memory.tsv")
  if [ "$have_floor" = 1 ]; then
    values=()
    for _ in 1 2 3 4 5; do
      v=$(peak_kib "$floor" copy 3 8 "$work/sheet.bmp")
      [ -n "$v" ] && values+=("$v")
    done
    (IFS=,; printf '%s\t%s\n' floor "${values[*]}" >>"$out/peaks.tsv")
  fi
  if [ "$have_editor" = 1 ]; then
    editor_values=() minimal_values=()
    for _ in 1 2 3 4 5; do
      v=$(QT_QPA_PLATFORM=offscreen LD_PRELOAD="$probe" peak_kib "$editor" "$work/shown.bmp")
      [ -n "$v" ] && editor_values+=("$v")
      v=$(QT_QPA_PLATFORM=offscreen LD_PRELOAD="$probe" peak_kib "$minimal" "$work/shown.bmp")
      [ -n "$v" ] && minimal_values+=("$v")
    done
    (IFS=,; printf '%s\t%s\n' editor "${editor_values[*]}" minimal "${minimal_values[*]}" \
      >>"$out/peaks.tsv")
  fi
else
  note "/usr/bin/time is missing (scripts/install-deps installs the time package)"
fi

rm -rf "$work"
if [ -t 1 ]; then
  "$python" "$here/report.py" --process "$out"
fi
exit 0
