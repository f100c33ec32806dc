#!/bin/sh
# The editor on a machine without a display: --help and --version answer as usual, and a real
# start (no display at all, or one that cannot be reached) says why in one line and exits 1
# without aborting.
set -u
editor="$1"
version="$2"
failed=0
out="$(mktemp)"
err="$(mktemp)"
trap 'rm -f "$out" "$err"' EXIT

# Runs the editor with the given display settings; leaves its status in $status.
run() {
  display="$1"
  shift
  if [ -n "$display" ]; then
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$editor" "$@" >"$out" 2>"$err"
  else
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$editor" "$@" >"$out" 2>"$err"
  fi
  status=$?
}

fail() {
  echo "FAILED: $*"
  echo "stdout:"; cat "$out"
  echo "stderr:"; cat "$err"
  failed=1
}

run "" --help
[ "$status" -eq 0 ] && grep -q '\[FILE\]' "$out" && ! grep -q -- '--load' "$out" ||
  fail "--help without a display (status $status)"

run "" --version
[ "$status" -eq 0 ] && [ "$(cat "$out")" = "sheetpal $version" ] ||
  fail "--version without a display (status $status)"

run "" --frobnicate
[ "$status" -eq 2 ] && grep -q '^sheetpal: ' "$err" || fail "a refused option without a display"

# :93 is a display number that nothing listens on.
for display in "" ":93"; do
  run "$display"
  [ "$status" -eq 1 ] || fail "a start with DISPLAY='$display' exited with $status, not 1"
  [ "$(wc -l <"$err")" -eq 1 ] && grep -q '^sheetpal: cannot open a window' "$err" ||
    fail "a start with DISPLAY='$display' did not say why in one line"
done

[ "$failed" -eq 0 ] && echo "no-display checks passed"
exit "$failed"
