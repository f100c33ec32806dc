#!/usr/bin/env bash
# The Windows editor from its zip, under Wine on an Xvfb display, driven with xdotool: unpack
# the zip into a fresh folder, load a sample sheet through the Open dialog, press "Switch to
# palettes 3-11", check the file's bytes, and compare the sheet view on the screen with the
# file's pixels, pixel for pixel:
#   tests/windows_smoke.sh sheetpal-VERSION-windows-x64.zip WINEPREFIX
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=tests/windows_display.sh
source "$here/windows_display.sh"

if [ "${1:-}" != --on-display ]; then
  zip_file="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
  prefix="$2"
  root="$(mktemp -d "$(dirname "$zip_file")/smoke-XXXXXX")"
  finish() { [ "${KEEP_SMOKE:-}" = 1 ] || rm -rf "$root"; }
  trap finish EXIT
  on_display "$root" "$prefix" "$here/windows_smoke.sh" --on-display "$zip_file" "$root"
  exit 0
fi

zip_file="$2"
root="$3"
check() { python3 "$here/windows_smoke_check.py" "$@"; }
editor_pid=""
finish() { [ -n "$editor_pid" ] && kill "$editor_pid" 2>/dev/null || true; }
trap finish EXIT
began=$SECONDS
step() { echo "smoke: [$((SECONDS - began)) s] $*"; }

(cd "$root" && unzip -q "$zip_file")
program="$(ls -d "$root"/sheetpal-*-windows-x64)"
work="$root/work"
mkdir -p "$work"
screen_file="$root/fb/Xvfb_screen0"

step "sample sheet from the zip's sheetpal-cli.exe"
(cd "$work" && wine "$program/sheetpal-cli.exe" sample sample.bmp)
cp "$work/sample.bmp" "$root/before.bmp"

# File dialogs start where the user last worked: the work folder, as if a sheet had been loaded
# from it before, so that the Open dialog lists sample.bmp.
wine reg add 'HKCU\Software\Sheetpal\sheetpal\files' /v lastFolder /t REG_SZ \
  /d "$(winepath -w "$work")" /f >/dev/null 2>&1

step "start sheetpal.exe"
start=$SECONDS
(cd "$work" && exec wine "$program/sheetpal.exe") >"$root/editor.log" 2>&1 &
editor_pid=$!
window="$(editor_window "$root/editor.log")"
step "window up after $((SECONDS - start)) s"
sleep 2

# Clicks at a point of the window's client area (without a window manager the X window is
# exactly that area).
click() { xdotool mousemove --window "$window" "$1" "$2" sleep 0.2 click "${3:-1}"; }
double_click() { xdotool mousemove --window "$window_of_click" "$1" "$2" sleep 0.2 click --repeat 2 --delay 80 1; }

step "Load"
click 136 20
dialog="$(timeout 30 xdotool search --sync --onlyvisible --name '^Open$' | head -1)"
sleep 2
# The file list fills the middle of the dialog; sample.bmp is its only entry. Double-clicks go
# down the list until one hits the file's row and the dialog closes.
eval "$(xdotool getwindowgeometry --shell "$dialog")"
window_of_click="$dialog"
chosen=""
for y in $(seq 40 10 200); do
  double_click $((WIDTH * 2 / 5)) "$y"
  sleep 1
  if ! xdotool search --onlyvisible --name '^Open$' >/dev/null 2>&1; then chosen=yes; break; fi
done
[ -n "$chosen" ] || { echo "smoke: the Open dialog did not take sample.bmp" >&2; exit 1; }
step "sample.bmp chosen in the dialog"
sleep 2

step "Switch to palettes 3-11"
click 436 92
# The write-back lands within a few seconds.
for _ in $(seq 100); do
  cmp -s "$work/sample.bmp" "$root/before.bmp" || break
  sleep 0.1
done
sleep 1
check edited "$root/before.bmp" "$work/sample.bmp" 2 10
# The command line's edit of the same sheet, for a second opinion on every byte.
cp "$root/before.bmp" "$work/copy.bmp"
(cd "$work" && wine "$program/sheetpal-cli.exe" palettes 3 copy.bmp >/dev/null)
cmp "$work/sample.bmp" "$work/copy.bmp"
step "the window's edit and sheetpal-cli's are the same bytes"

step "screen against the file"
sheet_on_screen "$window" "$screen_file" "$work/sample.bmp" "$root/sheet-view.ppm"
if [ -n "${SMOKE_SHOT:-}" ]; then
  eval "$(xdotool getwindowgeometry --shell "$window")"
  python3 - "$screen_file" "$X" "$Y" "$SMOKE_SHOT" <<'PY'
import struct, sys, zlib
path, x0, y0, out = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
data = open(path, "rb").read()
f = struct.unpack(">25I", data[:100])
start, bpl = f[0] + 12 * f[19], f[12]
w, h = 601, 529
raw = bytearray()
for y in range(h):
    raw.append(0)
    for x in range(w):
        (v,) = struct.unpack_from("<I", data, start + (y0 + y) * bpl + 4 * (x0 + x))
        raw += bytes(((v >> 16) & 255, (v >> 8) & 255, v & 255))
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
open(out, "wb").write(png)
PY
  step "screenshot of the window in $SMOKE_SHOT"
fi
step "passed"
