#!/usr/bin/env python3
# "copy palette FROM over palette TO" on a 256 x 488 8-bit BMP sheet, written the way sheetpal-cli
# writes: the new bytes go to a temporary file beside the sheet, which takes the old file's
# permissions, is flushed to disk and renamed over the sheet, and then the folder is flushed.
# A baseline of bench/compare.sh, the same durable sequence as the program it is compared with.
import os
import sys

COLOUR_TABLE_OFFSET = 54
PALETTE_BYTES = 64

src, dst, path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
with open(path, "rb") as f:
    data = bytearray(f.read())
a = COLOUR_TABLE_OFFSET + PALETTE_BYTES * (src - 1)
b = COLOUR_TABLE_OFFSET + PALETTE_BYTES * (dst - 1)
data[b:b + PALETTE_BYTES] = data[a:a + PALETTE_BYTES]

folder = os.path.dirname(path) or "."
temp = os.path.join(folder, f".{os.path.basename(path)}.{os.getpid()}.tmp")
mode = os.stat(path).st_mode & 0o7777
fd = os.open(temp, os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_CLOEXEC, 0o666)
try:
    os.fchmod(fd, mode)
    view = memoryview(data)
    while view:
        view = view[os.write(fd, view):]
    os.fsync(fd)
finally:
    os.close(fd)
os.rename(temp, path)
dir_fd = os.open(folder, os.O_RDONLY | os.O_DIRECTORY | os.O_CLOEXEC)
try:
    os.fsync(dir_fd)
finally:
    os.close(dir_fd)
