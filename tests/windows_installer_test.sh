#!/usr/bin/env bash
# The Windows installer under Wine, in a fresh Wine prefix of its own, on an Xvfb display:
#   tests/windows_installer_test.sh SETUP.exe STAGE ICON OLDER_VERSION WORK
# STAGE is the zip's folder SETUP.exe was built from, ICON the program icon; an installer of the
# same files stamped OLDER_VERSION is built beside it. In WORK/prefix: a silent install of the
# older one, with sheetpal-cli on the PATH; settings written as the editor keeps them; a silent
# upgrade to SETUP.exe, then its files, shortcut and registry entries, the installed
# sheetpal-cli.exe's edit of a sheet byte for byte, and the installed sheetpal.exe opening a
# sheet as "Open with" starts it, and while it runs an upgrade and an uninstall that change
# nothing and end with exit code 3; the same version again; a silent uninstall, after which only
# the settings are left; and, with a PATH too long to edit, an install that leaves it alone and an
# uninstall that takes the settings too, after which the files are as they were before the first
# install and the registry is as before that install. HKEY_LOCAL_MACHINE is never written.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=tests/windows_display.sh
source "$here/windows_display.sh"

if [ "${1:-}" != --on-display ]; then
  [ $# -eq 5 ] || { echo "usage: $0 SETUP.exe STAGE ICON OLDER_VERSION WORK" >&2; exit 2; }
  setup="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
  stage="$(cd "$2" && pwd)"
  version="$(basename "$setup" | sed -n 's/^sheetpal-\([0-9.]*\)-windows-x64-setup\.exe$/\1/p')"
  older="$4"
  [ -n "$version" ] || { echo "$0: no version in the name $setup" >&2; exit 2; }
  [ "$older" != "$version" ] && [ "$(printf '%s\n' "$older" "$version" | sort -V | head -1)" = "$older" ] ||
    { echo "$0: $older is not older than $version" >&2; exit 2; }
  # WORK is emptied first, so it is refused unless it is new, empty or an earlier run's.
  work="$(mkdir -p "$5" && cd "$5" && pwd)"
  if [ -n "$(ls -A "$work")" ] && [ ! -e "$work/.windows-installer-test" ]; then
    echo "$0: $work holds other files; give a new folder" >&2
    exit 2
  fi
  rm -rf "${work:?}"/* "$work/.windows-installer-test"
  touch "$work/.windows-installer-test"
  # The older installer is built while the Wine prefix is made; its exit code lands in a file.
  {
    status=0
    "$here/../scripts/build-windows-installer" --fast "$stage" "$older" "$3" \
      "$work/sheetpal-$older-windows-x64-setup.exe" >"$work/older-build.log" 2>&1 || status=$?
    echo "$status" >"$work/older-build.status"
  } &
  # Explorer's menu and file-type bridge to the Linux desktop stays off: it would write outside
  # the prefix.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  on_display "$work" "$work/prefix" "$here/windows_installer_test.sh" --on-display \
    "$setup" "$stage" "$version" "$older" "$work"
  wait
  exit 0
fi

setup="$2"
stage="$3"
version="$4"
older="$5"
work="$6"
check() { python3 "$here/windows_installer_check.py" "$@"; }
began=$SECONDS
step() { echo "installer-test: [$((SECONDS - began)) s] $*"; }
editor_pid=""
finish() { [ -n "$editor_pid" ] && kill "$editor_pid" 2>/dev/null || true; }
trap finish EXIT

users="$WINEPREFIX/drive_c/users/$(whoami)"
install_dir="$users/AppData/Local/Programs/Sheetpal"
install_dir_windows="$(winepath -w "$install_dir" 2>/dev/null)"
menu="$users/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
link="$menu/Sheetpal.lnk"
help_link="$menu/Sheetpal help.lnk"
uninstall_key='HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Uninstall\Sheetpal'
export_registry() { wine regedit /E "$(winepath -w "$1")" HKEY_CURRENT_USER; }
export_machine() { wine regedit /E "$(winepath -w "$1")" HKEY_LOCAL_MACHINE; }
# The exit code of both programs while Sheetpal runs from the install folder.
running_exit_code=3
# Runs an installer or the uninstaller silently while Sheetpal runs: it must end with
# running_exit_code and leave the registry and the install folder as they were.
run_while_running() {
  local status=0
  check tree "$install_dir" "$work/running-before.json"
  export_registry "$work/running-before.reg"
  wine "$@" || status=$?
  [ "$status" -eq "$running_exit_code" ] ||
    { echo "installer-test: $* exited with $status while Sheetpal ran" >&2; exit 1; }
  export_registry "$work/running-after.reg"
  check unchanged "$work/running-before.reg" "$work/running-after.reg"
  check tree "$install_dir" "$work/running-after.json"
  check same-tree "$work/running-before.json" "$work/running-after.json"
}
# Runs an installer or the uninstaller silently and fails on a non-zero exit code.
run_silent() {
  local status=0
  wine "$@" || status=$?
  [ "$status" -eq 0 ] || { echo "installer-test: $* exited with $status" >&2; exit 1; }
}

# What a Windows user's registry holds before any Sheetpal: the Classes and Uninstall keys, a
# PATH of the user's own with a variable in it, and another program's "Open with" entry for .bmp.
wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' /f >/dev/null
wine reg add 'HKCU\Software\Classes\.bmp\OpenWithProgids' /v Other.Picture /d "" /f >/dev/null
wine reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d 'C:\tools;%USERPROFILE%\bin' /f >/dev/null
export_registry "$work/base.reg"
export_machine "$work/base-machine.reg"
# A fresh prefix has no %LOCALAPPDATA%\Programs: the installer makes it, and the uninstall
# takes it away again.
made_parent=yes
[ ! -d "$(dirname "$install_dir")" ] || made_parent=no
check tree "$WINEPREFIX/drive_c" "$work/base-files.json"

step "silent install of $older, sheetpal-cli on the PATH"
for _ in $(seq 600); do [ -s "$work/older-build.status" ] && break; sleep 0.1; done
[ "$(cat "$work/older-build.status" 2>/dev/null)" = 0 ] || { cat "$work/older-build.log" >&2; exit 1; }
run_silent "$work/sheetpal-$older-windows-x64-setup.exe" /S /CLIPATH=yes
export_registry "$work/older.reg"
check registry "$work/base.reg" "$work/older.reg" "$install_dir_windows" "$older" yes "$made_parent" "$stage"
# The editor's settings, as it keeps them.
wine reg add 'HKCU\Software\Sheetpal\sheetpal' /v lastFolder /d 'C:\sheets' /f >/dev/null

step "silent upgrade to $version, the earlier PATH choice kept"
run_silent "$setup" /S
export_registry "$work/installed.reg"
check registry "$work/base.reg" "$work/installed.reg" "$install_dir_windows" "$version" yes "$made_parent" "$stage"
check settings "$work/installed.reg" present
check installed-files "$stage" "$install_dir"
check shortcut "$link" "$install_dir_windows\\sheetpal.exe"
check shortcut "$help_link" "$install_dir_windows\\README.html"
# A new command prompt finds sheetpal-cli through the PATH the installer extended.
wine cmd /c 'cd /d C:\ && sheetpal-cli --version' | tr -d '\r' | grep -qx "sheetpal-cli $version" ||
  { echo "installer-test: sheetpal-cli on the PATH did not answer $version" >&2; exit 1; }
step "sheetpal-cli --version answers through the PATH"

step "the installed sheetpal-cli.exe edits a sheet"
sheets="$work/my sheets"
mkdir -p "$sheets"
wine "$install_dir/sheetpal-cli.exe" sample "$(winepath -w "$sheets/sample.bmp")"
cp "$sheets/sample.bmp" "$work/before.bmp"
wine "$install_dir/sheetpal-cli.exe" copy-palette 3 7 "$(winepath -w "$sheets/sample.bmp")" >/dev/null
check copy-palette "$work/before.bmp" "$sheets/sample.bmp" 3 7

step "the installed sheetpal.exe opens a sheet as \"Open with\" starts it"
# The command Explorer runs, with %1 the sheet's full Windows path.
command="$(check value "$work/installed.reg" 'HKEY_CURRENT_USER\Software\Classes\Sheetpal.bmp\shell\open\command' @)"
program="$(printf '%s' "$command" | sed -n 's/^"\([^"]*\)" "%1"$/\1/p')"
[ -n "$program" ] || { echo "installer-test: unexpected open command $command" >&2; exit 1; }
(cd "$work" && exec wine "$program" "$(winepath -w "$sheets/sample.bmp")") >"$work/editor.log" 2>&1 &
editor_pid=$!
window="$(editor_window "$work/editor.log")"
sleep 2
sheet_on_screen "$window" "$work/fb/Xvfb_screen0" "$sheets/sample.bmp" "$work/sheet-view.ppm"

step "while sheetpal.exe runs, an upgrade and an uninstall change nothing"
run_while_running "$setup" /S
run_while_running "$install_dir/uninstall.exe" /S "_?=$install_dir_windows"
kill "$editor_pid"
wait "$editor_pid" 2>/dev/null || true
editor_pid=""

step "silent install of $version again"
check tree "$WINEPREFIX/drive_c" "$work/installed-files.json"
run_silent "$setup" /S
export_registry "$work/again.reg"
check registry "$work/base.reg" "$work/again.reg" "$install_dir_windows" "$version" yes "$made_parent" "$stage"
check settings "$work/again.reg" present
check shortcut "$link" "$install_dir_windows\\sheetpal.exe"
check tree "$WINEPREFIX/drive_c" "$work/again-files.json"
check same-tree "$work/installed-files.json" "$work/again-files.json"

# The uninstaller as "Apps & features" runs it, in place: it ends when the entry is gone, and its
# own file and folder go a moment later.
uninstall() {
  local quiet
  quiet="$(check value "$1" "$uninstall_key" QuietUninstallString)"
  [ "$quiet" = "\"$install_dir_windows\\uninstall.exe\" /S _?=$install_dir_windows" ] ||
    { echo "installer-test: unexpected QuietUninstallString $quiet" >&2; exit 1; }
  run_silent "$install_dir/uninstall.exe" /S "${@:2}" "_?=$install_dir_windows"
  for _ in $(seq 150); do
    if ! wine reg query "$uninstall_key" >/dev/null 2>&1 && [ ! -e "$install_dir" ]; then
      return 0
    fi
    sleep 0.2
  done
  echo "installer-test: the uninstaller did not finish within 30 s" >&2
  ls -la "$install_dir" >&2
  exit 1
}

step "silent uninstall, the settings kept"
uninstall "$work/again.reg"
export_registry "$work/uninstalled.reg"
check removed "$work/base.reg" "$work/uninstalled.reg"
check settings "$work/uninstalled.reg" present
check tree "$WINEPREFIX/drive_c" "$work/uninstalled-files.json"
check same-tree "$work/base-files.json" "$work/uninstalled-files.json"
export_machine "$work/uninstalled-machine.reg"
check machine "$work/base-machine.reg" "$work/uninstalled-machine.reg"

step "silent install with a PATH too long to edit, and an uninstall that takes the settings"
# 1,100 characters, past what NSIS can hold: asked for the PATH entry, the installer leaves the
# PATH as it is rather than cut it.
long_path="C:\\tools$(printf ';C:\\long\\folder%03d' $(seq 61))"
wine reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d "$long_path" /f >/dev/null
export_registry "$work/long-base.reg"
run_silent "$setup" /S /CLIPATH=yes
export_registry "$work/long.reg"
check registry "$work/long-base.reg" "$work/long.reg" "$install_dir_windows" "$version" no "$made_parent" "$stage"
uninstall "$work/long.reg" /REMOVESETTINGS
export_registry "$work/clean.reg"
check removed "$work/long-base.reg" "$work/clean.reg"
check settings "$work/clean.reg" absent
check tree "$WINEPREFIX/drive_c" "$work/clean-files.json"
check same-tree "$work/base-files.json" "$work/clean-files.json"
export_machine "$work/clean-machine.reg"
check machine "$work/base-machine.reg" "$work/clean-machine.reg"
step "passed"
