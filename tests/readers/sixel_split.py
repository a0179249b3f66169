#!/usr/bin/env python3
"""Splits a terminal stream into its sixel images.

    sixel_split.py FILE

Writes each DCS sixel image of FILE (from its ESC P to its string
terminator) to picture1.six, picture2.six, ... in the current directory and
prints how many there were. What lies between the images (cursor controls,
line ends) is left out.
"""
import re
import sys

stream = open(sys.argv[1], "rb").read()
images = re.findall(rb"\x1bP[0-9;]*q.*?\x1b\\", stream, re.S)
for k, image in enumerate(images, 1):
    with open(f"picture{k}.six", "wb") as f:
        f.write(image)
print(len(images), "pictures")
