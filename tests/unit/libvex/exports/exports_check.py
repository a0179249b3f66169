#!/usr/bin/env python3
"""libvex.so.2 exports exactly the functions that vex.h declares, each under
the version node VEX_2, and nothing else (no C++ library symbols).

    exports_check.py LIBVEX_SO VEX_H
"""
import re
import subprocess
import sys


def main():
    lib, header = sys.argv[1], sys.argv[2]
    with open(header, encoding="utf-8") as f:
        text = re.sub(r"/\*.*?\*/", " ", f.read(), flags=re.S)
    declared = set(re.findall(r"\b(_?vx_\w+)\s*\(", text))
    nm = subprocess.run(["nm", "-D", "--defined-only", lib], capture_output=True, text=True,
                        check=True).stdout
    exported, problems = set(), []
    for line in nm.splitlines():
        fields = line.split()
        if not fields:
            continue
        name = fields[-1]
        base, _, version = name.partition("@")
        if base == "VEX_2" and fields[-2] == "A":
            continue  # the version node itself
        exported.add(base)
        if version.lstrip("@") != "VEX_2":
            problems.append(f"{name}: not under the version node VEX_2")
    for name in sorted(exported - declared):
        problems.append(f"{name}: exported but not declared in vex.h")
    for name in sorted(declared - exported):
        problems.append(f"{name}: declared in vex.h but not exported")
    for p in problems:
        print(p)
    if not problems:
        print(f"{len(exported)} exported names, all of vex.h, under VEX_2")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
