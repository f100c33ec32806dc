#!/usr/bin/env bash
# Whole-process comparisons: sheetpal-cli against the programs a user would otherwise reach for,
# timed with hyperfine, and peak memory with /usr/bin/time -v.
#
#   bench/compare.sh [--bin DIR] [--out DIR] [--runs N]
#
# --bin   the folder with sheetpal-cli and sheetpal (default: build-bench/bin)
# --out   where the results go (default: build-bench/bench-results/process); its contents are
#         replaced. The files written there are read by bench/report.py, which prints the table.
# --runs  timed runs per command for the single-sheet edit (default 30)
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

rm -rf "$out"
mkdir -p "$out" || { note "cannot make $out"; exit 0; }
out=$(cd "$out" && pwd)
bin=$(cd "$bin" 2>/dev/null && pwd) || { note "no folder $bin"; exit 0; }
cli="$bin/sheetpal-cli"
editor="$bin/sheetpal"
work="$out/work"
mkdir -p "$work"
q() { printf '%q' "$1"; }

if [ ! -x "$cli" ]; then
  note "no $cli: nothing measured"
  exit 0
fi
"$cli" sample "$work/sheet.bmp" >/dev/null || { note "cannot write a sample sheet"; exit 0; }

# --- one sheet: copy-palette against the modder's Python script and against cp ---------------
# The commands run without a shell in between, so that only the programs are timed.
copy_palette() { # folder, results name
  hyperfine -N --style none --warmup 3 --runs "$runs" --export-json "$out/$2.json" \
    -n cli "$(q "$cli") copy-palette 3 8 $(q "$1/sheet.bmp")" \
    -n python "python3 $(q "$here/copy_palette.py") 3 8 $(q "$1/sheet.bmp")" \
    -n cp "cp $(q "$1/sheet.bmp") $(q "$1/copy.bmp")" \
    >"$out/$2.log" 2>&1 || note "copy-palette timing failed (see $out/$2.log)"
}
if command -v hyperfine >/dev/null; then
  copy_palette "$work" copy_palette
  # The same on a memory-backed folder, where a flush to disk costs nothing: what is left is
  # the programs' own work, apart from the disk's.
  if memory=$(mktemp -d /dev/shm/sheetpal-bench-XXXXXX 2>/dev/null); then
    cp "$work/sheet.bmp" "$memory/sheet.bmp"
    copy_palette "$memory" copy_palette_memory
    rm -rf "$memory"
  fi
else
  note "hyperfine is missing (scripts/install-deps installs it)"
fi

# --- the release export over 64 sheets against cp -r + sync ------------------------------------
folder="$work/release-work"
mkdir -p "$folder/raw demo" "$folder/raw" "$folder/release"
for i in $(seq -w 0 63); do
  cp "$work/sheet.bmp" "$folder/raw demo/hero$i.bmp"
  cp "$work/sheet.bmp" "$folder/raw/hero$i.bmp"
done
if command -v hyperfine >/dev/null; then
  # Both start from an empty destination, so that both create every file.
  hyperfine --style none --warmup 1 --runs 5 --export-json "$out/release.json" \
    --prepare "rm -f $(q "$folder/release")/*" \
    -n cli "$(q "$cli") release --work-folder $(q "$folder")" \
    --prepare "rm -rf $(q "$work/copied")" \
    -n cp "cp -r $(q "$folder") $(q "$work/copied") && sync" \
    >"$out/release.log" 2>&1 || note "release timing failed (see $out/release.log)"
fi

# --- peak memory --------------------------------------------------------------------------------
# memory.tsv: name, the peak resident sizes of a few runs in KiB (comma-separated), limit in MiB.
peak_kib() {
  /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}'
}
measure() {
  local name=$1 limit=$2
  shift 2
  local values=() v
  for _ in 1 2 3; do
    v=$(peak_kib "$@")
    [ -n "$v" ] && values+=("$v")
  done
  local IFS=,
  printf '%s\t%s\t%s\n' "$name" "${values[*]}" "$limit" >>"$out/memory.tsv"
}
if [ -x /usr/bin/time ]; then
  measure "peak memory: sheetpal-cli copy-palette, one sheet" 8 \
    "$cli" copy-palette 3 8 "$work/sheet.bmp"
  # The editor loads the sheet as its Load button would and quits by itself a second later
  # (one that cannot quit by itself is stopped after 30 seconds and not measured).
  if [ -x "$editor" ] &&
    QT_QPA_PLATFORM=offscreen timeout 30 "$editor" --quit-after-ms 10 >/dev/null 2>&1; then
    measure "peak memory: editor with a sheet loaded (offscreen)" 80 \
      env QT_QPA_PLATFORM=offscreen timeout 60 "$editor" --load "$work/sheet.bmp" \
      --quit-after-ms 1000
  else
    printf '%s\t\t%s\n' "peak memory: editor with a sheet loaded (offscreen)" 80 >>"$out/memory.tsv"
    note "no editor that can load a file and quit by itself in $bin"
  fi
else
  note "/usr/bin/time is missing (scripts/install-deps installs the time package)"
fi

rm -rf "$work"
if [ -t 1 ]; then
  python3 "$here/report.py" --process "$out"
fi
exit 0
