#!/bin/sh
# Every program of the project answers --help and --version on standard output with status 0,
# and writes no file: each runs in an empty folder that must still be empty afterwards.
# Arguments: VERSION, then the programs.
set -u
version="$1"
shift
failed=0
folder="$(mktemp -d)"
out="$(mktemp)"
err="$(mktemp)"
trap 'rm -rf "$folder" "$out" "$err"' EXIT

fail() {
  echo "FAILED: $*"
  echo "stdout:"; cat "$out"
  echo "stderr:"; cat "$err"
  failed=1
}

for program in "$@"; do
  name="$(basename "$program")"
  for option in --help --version; do
    (cd "$folder" && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen \
      "$program" "$option" >"$out" 2>"$err")
    status=$?
    [ "$status" -eq 0 ] || fail "$name $option exited with $status"
    [ -s "$out" ] || fail "$name $option printed nothing"
    [ -z "$(ls -A "$folder")" ] || fail "$name $option wrote $(ls -A "$folder")"
    rm -rf "$folder" && mkdir "$folder"
  done
  (cd "$folder" && "$program" --version >"$out" 2>"$err")
  [ "$(cat "$out")" = "$name $version" ] || fail "$name --version did not say '$name $version'"
done

[ "$failed" -eq 0 ] && echo "help and version checks passed"
exit "$failed"
