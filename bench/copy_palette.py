#!/usr/bin/env python3
# The script a modder would write for "copy palette FROM over palette TO" on a 256 x 488 8-bit BMP
# sheet: read the file, splice the 64 bytes, write it back in place. Not durable: a crash during
# the write can leave half a sheet. The unsafe baseline of bench/compare.sh.
import sys

src, dst, path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
with open(path, "rb") as f:
    data = bytearray(f.read())
a = 54 + 64 * (src - 1)
b = 54 + 64 * (dst - 1)
data[b:b + 64] = data[a:a + 64]
with open(path, "wb") as f:
    f.write(data)
