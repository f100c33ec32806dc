#!/usr/bin/env python3
"""Checks for the Windows installer's test, standard library only.

  windows_installer_check.py tree ROOT OUT.json
      Keeps every folder and file under ROOT (but ROOT/windows, Wine's own) with its size and
      SHA-256 in OUT.json; a shortcut (.lnk) only as one.
  windows_installer_check.py same-tree BEFORE.json AFTER.json
      The two trees are the same: nothing added, removed or changed.
  windows_installer_check.py installed-files STAGE INSTALL_DIR
      INSTALL_DIR holds exactly STAGE's files, byte for byte, and uninstall.exe.
  windows_installer_check.py registry BASE.reg NOW.reg INSTALL_DIR VERSION CLI_ON_PATH MADE_PARENT STAGE
      NOW (a regedit export of HKEY_CURRENT_USER) is BASE with exactly the installer's keys and
      values added: "Open with" for .bmp, the "Apps & features" entry, and, when CLI_ON_PATH is
      yes, INSTALL_DIR at the end of the user's PATH. MADE_PARENT (yes or no) says whether the
      installer made the folder INSTALL_DIR is in. Sheetpal's settings key is left out of the
      comparison; `settings` checks it.
  windows_installer_check.py removed BASE.reg NOW.reg
      NOW is BASE again, but for Sheetpal's settings key.
  windows_installer_check.py unchanged BEFORE.reg NOW.reg
      The same comparison, after a run that was to change nothing.
  windows_installer_check.py machine BASE.reg NOW.reg
      NOW (an export of HKEY_LOCAL_MACHINE) is BASE: neither program wrote there. What Wine
      itself rewrites as its desktop starts is left out.
  windows_installer_check.py settings NOW.reg present|absent
      Whether Sheetpal's settings key (HKCU\\Software\\Sheetpal) is there.
  windows_installer_check.py shortcut LINK.lnk TARGET
      The Start-menu shortcut names TARGET (a Windows path): the program or the manual.
  windows_installer_check.py value NOW.reg KEY NAME
      Prints a string value (NAME "@" for the key's default value).
  windows_installer_check.py copy-palette BEFORE.bmp AFTER.bmp FROM TO
      AFTER is BEFORE with palette TO (1-16) replaced by palette FROM, worked out here from the
      layout: palette p (0-15) is the 64 bytes at 54 + 64 p.
"""
import copy
import hashlib
import json
import os
import sys

HKCU = "HKEY_CURRENT_USER"
CLASSES = HKCU + "\\Software\\Classes"
UNINSTALL = HKCU + "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sheetpal"
SETTINGS = HKCU + "\\Software\\Sheetpal"
ENVIRONMENT = HKCU + "\\Environment"
# What Wine itself changes in HKEY_CURRENT_USER as programs come and go: its window metrics, and
# the console's defaults, which Wine writes the first time a console opens (the uninstaller's
# hidden command prompt opens one) where Windows has them from the start.
WINE_OWN = (HKCU + "\\Software\\Wine\\Temporary System Parameters", HKCU + "\\Console")
# What Wine writes to HKEY_LOCAL_MACHINE when its desktop first starts and whenever it starts
# again: the display adapters and monitors, their device classes and the video driver's keys.
HKLM = "HKEY_LOCAL_MACHINE"
MACHINE_WINE_OWN = (HKLM + "\\Hardware\\DEVICEMAP\\VIDEO",) + tuple(
    HKLM + "\\System\\CurrentControlSet\\" + key for key in (
        "Control\\Class", "Control\\DeviceClasses", "Control\\ServiceCurrent",
        "Control\\Video", "Hardware Profiles"))

COLOUR_TABLE = 54   # where the 16 palettes of 16 BGRA entries start
PALETTE_BYTES = 64


def fail(message):
    sys.exit(f"installer check: {message}")


# Registry exports -------------------------------------------------------------------------------

def parse_value(raw):
    """A .reg value as (type, value): sz, expand (REG_EXPAND_SZ), dword or hex (raw bytes)."""
    if raw.startswith('"'):
        out, i = [], 1
        while raw[i] != '"':
            if raw[i] == "\\":
                i += 1
            out.append(raw[i])
            i += 1
        return ("sz", "".join(out))
    if raw.startswith("dword:"):
        return ("dword", int(raw[6:], 16))
    kind, _, body = raw.partition(":")
    data = bytes(int(b, 16) for b in body.replace("\\", "").replace(" ", "").split(",") if b)
    if kind == "hex(2)":
        return ("expand", data.decode("utf-16-le").rstrip("\0"))
    return (kind, data.hex())


def read_registry(path):
    """{key: {value name ("@" for the default): (type, value)}} from a regedit export."""
    with open(path, "rb") as f:
        text = f.read().decode("utf-16")
    keys, current, pending = {}, None, ""
    for line in text.splitlines():
        line = pending + line.strip() if pending else line
        if line.endswith("\\") and not line.startswith("["):
            pending = line[:-1]
            continue
        pending = ""
        if line.startswith("[") and line.endswith("]"):
            current = keys.setdefault(line[1:-1], {})
        elif current is not None and line and not line.startswith(";"):
            if line.startswith("@="):
                current["@"] = parse_value(line[2:])
            elif line.startswith('"'):
                end = 1
                while line[end] != '"':
                    end += 2 if line[end] == "\\" else 1
                name = parse_value(line[:end + 1])[1]
                current[name] = parse_value(line[end + 2:])
    return keys


def under(key, root):
    return key.lower() == root.lower() or key.lower().startswith(root.lower() + "\\")


def without(keys, *roots):
    return {k: v for k, v in keys.items() if not any(under(k, r) for r in roots)}


def compare(expected, actual, what, wine_own=WINE_OWN):
    expected, actual = without(expected, *wine_own), without(actual, *wine_own)
    problems = []
    for key in sorted(set(expected) | set(actual)):
        if key not in actual:
            problems.append(f"missing key {key}")
        elif key not in expected:
            problems.append(f"unexpected key {key} {actual[key]}")
        else:
            for name in sorted(set(expected[key]) | set(actual[key])):
                want, got = expected[key].get(name), actual[key].get(name)
                if want != got:
                    problems.append(f"{key} {name!r}: {got} where {want} was expected")
    if problems:
        fail(f"{what}:\n  " + "\n  ".join(problems))


def add_key(keys, key, values=None):
    # A key comes with every parent that was not there.
    parts = key.split("\\")
    for n in range(2, len(parts) + 1):
        keys.setdefault("\\".join(parts[:n]), {})
    keys[key].update(values or {})


def registry(base_path, now_path, install_dir, version, cli_on_path, made_parent, stage):
    base, now = read_registry(base_path), read_registry(now_path)
    expected = copy.deepcopy(base)
    program = install_dir + "\\sheetpal.exe"
    icon = ("sz", program + ",0")
    command = ("sz", f'"{program}" "%1"')
    for application in (CLASSES + "\\Applications\\sheetpal.exe", CLASSES + "\\Sheetpal.bmp"):
        add_key(expected, application + "\\DefaultIcon", {"@": icon})
        add_key(expected, application + "\\shell\\open\\command", {"@": command})
    add_key(expected, CLASSES + "\\Applications\\sheetpal.exe", {"FriendlyAppName": ("sz", "Sheetpal")})
    add_key(expected, CLASSES + "\\Applications\\sheetpal.exe\\SupportedTypes", {".bmp": ("sz", "")})
    add_key(expected, CLASSES + "\\Sheetpal.bmp", {"@": ("sz", "Sprite sheet")})
    add_key(expected, CLASSES + "\\.bmp\\OpenWithProgids", {"Sheetpal.bmp": ("sz", "")})
    add_key(expected, CLASSES + "\\.bmp\\OpenWithList\\sheetpal.exe", {"@": ("sz", "")})
    if cli_on_path == "yes":
        kind, old = base.get(ENVIRONMENT, {}).get("Path", ("expand", ""))
        add_key(expected, ENVIRONMENT, {"Path": (kind, f"{old};{install_dir}" if old else install_dir)})
    # Apps & features: the size is the files' in KiB, each rounded up, as Explorer shows it.
    size = 0
    for folder, _, files in os.walk(stage):
        size += sum((os.path.getsize(os.path.join(folder, f)) + 1023) // 1024 for f in files)
    got_size = now.get(UNINSTALL, {}).get("EstimatedSize", ("dword", 0))[1]
    if not size <= got_size <= size + 256:
        fail(f"EstimatedSize {got_size} KiB, where the files take {size} KiB")
    uninstaller = install_dir + "\\uninstall.exe"
    add_key(expected, UNINSTALL, {
        "DisplayName": ("sz", "Sheetpal"),
        "DisplayVersion": ("sz", version),
        "Publisher": ("sz", "Sheetpal developers"),
        "DisplayIcon": icon,
        "InstallLocation": ("sz", install_dir),
        # Run in place (_?=), as NSIS would otherwise mark a copy for deletion at reboot.
        "UninstallString": ("sz", f'"{uninstaller}" _?={install_dir}'),
        "QuietUninstallString": ("sz", f'"{uninstaller}" /S _?={install_dir}'),
        "NoModify": ("dword", 1),
        "NoRepair": ("dword", 1),
        "CliOnPath": ("dword", 1 if cli_on_path == "yes" else 0),
        "MadeParentFolder": ("dword", 1 if made_parent == "yes" else 0),
        "EstimatedSize": ("dword", got_size),
    })
    compare(without(expected, SETTINGS), without(now, SETTINGS), "the registry after the install")
    print(f"registry: Sheetpal {version}'s entries and nothing else"
          + (", the folder on the PATH" if cli_on_path == "yes" else ""))


def removed(base_path, now_path):
    compare(without(read_registry(base_path), SETTINGS), without(read_registry(now_path), SETTINGS),
            "the registry after the uninstall")
    print("registry: as before the install")


def unchanged(before_path, now_path):
    compare(without(read_registry(before_path), SETTINGS), without(read_registry(now_path), SETTINGS),
            "the registry after a run that was to change nothing")
    print("registry: unchanged")


def machine(base_path, now_path):
    compare(read_registry(base_path), read_registry(now_path), "HKEY_LOCAL_MACHINE", MACHINE_WINE_OWN)
    print("registry: nothing written to HKEY_LOCAL_MACHINE")


def settings(now_path, state):
    there = any(under(k, SETTINGS) for k in read_registry(now_path))
    if there != (state == "present"):
        fail(f"Sheetpal's settings are {'there' if there else 'gone'}, expected {state}")
    print(f"settings: {state}")


def value(now_path, key, name):
    found = read_registry(now_path).get(key, {}).get(name)
    if found is None:
        fail(f"no value {name} in {key}")
    print(found[1])


# Files ------------------------------------------------------------------------------------------

def snapshot(root):
    entries = {}
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        if rel == ".":
            dirs[:] = [d for d in dirs if d.lower() != "windows"]
        for d in dirs:
            entries[os.path.normpath(os.path.join(rel, d))] = "folder"
        for f in files:
            path = os.path.join(folder, f)
            if os.path.islink(path):
                entries[os.path.normpath(os.path.join(rel, f))] = "link " + os.readlink(path)
                continue
            if f.lower().endswith(".lnk"):
                # A shortcut holds the times of the folders on its way, which a reinstall
                # renews; `shortcut` checks what it starts.
                entries[os.path.normpath(os.path.join(rel, f))] = "shortcut"
                continue
            with open(path, "rb") as handle:
                digest = hashlib.sha256(handle.read()).hexdigest()
            entries[os.path.normpath(os.path.join(rel, f))] = f"{os.path.getsize(path)} {digest}"
    return entries


def same_tree(before_path, after_path):
    with open(before_path) as f:
        before = json.load(f)
    with open(after_path) as f:
        after = json.load(f)
    problems = [f"left behind: {p}" for p in sorted(set(after) - set(before))]
    problems += [f"gone: {p}" for p in sorted(set(before) - set(after))]
    problems += [f"changed: {p}" for p in sorted(set(before) & set(after)) if before[p] != after[p]]
    if problems:
        fail("the files are not as before:\n  " + "\n  ".join(problems))
    print(f"files: the {len(before)} entries as before")


def installed_files(stage, install_dir):
    want, got = snapshot(stage), snapshot(install_dir)
    if not got.pop("uninstall.exe", None):
        fail(f"no uninstall.exe in {install_dir}")
    if want != got:
        problems = sorted(set(want) ^ set(got)) + [p for p in want if p in got and want[p] != got[p]]
        fail(f"{install_dir} differs from the zip's folder: " + ", ".join(problems))
    print(f"files: the zip's {len(want)} entries, byte for byte, and uninstall.exe")


def shortcut(link, target):
    with open(link, "rb") as f:
        data = f.read()
    if data[:4] != b"\x4c\x00\x00\x00":
        fail(f"{link} is no shell link")
    lower = data.lower()
    if target.lower().encode("utf-16-le") not in lower and target.lower().encode("latin-1") not in lower:
        fail(f"{link} does not name {target}")
    print(f"shortcut: {os.path.basename(link)} starts {target}")


def copy_palette(before_path, after_path, source, target):
    with open(before_path, "rb") as f:
        before = f.read()
    with open(after_path, "rb") as f:
        after = f.read()
    start = lambda p: COLOUR_TABLE + PALETTE_BYTES * (p - 1)
    expected = bytearray(before)
    expected[start(target):start(target) + PALETTE_BYTES] = before[start(source):start(source) + PALETTE_BYTES]
    if bytes(expected) == before:
        fail(f"palettes {source} and {target} of {before_path} are alike: the check would show nothing")
    if after != bytes(expected):
        first = next(i for i in range(min(len(after), len(expected))) if after[i] != expected[i])
        fail(f"{after_path} differs from the expected bytes first at byte {first}")
    print(f"{after_path}: palette {target} is palette {source}, every other byte as before")


def main():
    what, args = sys.argv[1] if len(sys.argv) > 1 else "", sys.argv[2:]
    if what == "tree":
        with open(args[1], "w") as f:
            json.dump(snapshot(args[0]), f, indent=0, sort_keys=True)
    elif what == "same-tree":
        same_tree(*args)
    elif what == "installed-files":
        installed_files(*args)
    elif what == "registry":
        registry(*args)
    elif what == "removed":
        removed(*args)
    elif what == "unchanged":
        unchanged(*args)
    elif what == "machine":
        machine(*args)
    elif what == "settings":
        settings(*args)
    elif what == "shortcut":
        shortcut(*args)
    elif what == "value":
        value(*args)
    elif what == "copy-palette":
        copy_palette(args[0], args[1], int(args[2]), int(args[3]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
