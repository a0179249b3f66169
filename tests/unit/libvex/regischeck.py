#!/usr/bin/env python3
"""Reads a ReGIS stream from standard input and checks its structure.

Every picture must be a device control string ESC P p ... ESC \\; inside,
only the commands this library writes are accepted, each with its full
syntax: P[x,y], V followed by [x,y] or [] groups, F(V[x,y]...), W(I(c)),
S(I(c)) and S(E), with c one of the eight colour letters D R G B C Y M W;
line breaks may separate commands. Coordinates must lie on the 800 by 480
screen. Prints "pictures=N positions=N vectors=N fills=N erases=N", or
"bad: reason" with exit status 1.
"""
import re
import sys

XY = r"\[(\d+),(\d+)\]"
COMMAND = re.compile(r"P" + XY + r"|V((?:" + XY + r"|\[\])+)|F\(V((?:" + XY + r")+)\)"
                     r"|W\(I\(([DRGBCYMW])\)\)|S\(I\(([DRGBCYMW])\)\)|S\(E\)|\n")


def check_xy(text):
    for x, y in re.findall(XY, text):
        if not (0 <= int(x) < 800 and 0 <= int(y) < 480):
            raise ValueError(f"[{x},{y}] is off the screen")


def main():
    data = sys.stdin.buffer.read().decode("ascii")
    counts = {"pictures": 0, "positions": 0, "vectors": 0, "fills": 0, "erases": 0}
    try:
        at = 0
        while at < len(data):
            if not data.startswith("\x1bPp", at):
                raise ValueError(f"byte {at} is outside ReGIS")
            end = data.find("\x1b\\", at)
            if end < 0:
                raise ValueError("ReGIS is never left")
            body, pos = data[at + 3:end], 0
            counts["pictures"] += 1
            while pos < len(body):
                m = COMMAND.match(body, pos)
                if not m:
                    raise ValueError(f"not a command: {body[pos:pos + 20]!r}")
                text = m.group(0)
                check_xy(text)
                key = {"P": "positions", "V": "vectors", "F": "fills"}.get(text[0])
                if text == "S(E)":
                    key = "erases"
                if key:
                    counts[key] += 1
                pos = m.end()
            at = end + 2
    except ValueError as e:
        print(f"bad: {e}")
        return 1
    print(" ".join(f"{k}={v}" for k, v in counts.items()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
