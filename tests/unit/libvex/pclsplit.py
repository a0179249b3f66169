#!/usr/bin/env python3
"""Splits a PCL 5 job into the HP-GL/2 of its pages and describes the job.

Writes page1.hpgl, page2.hpgl, ... in the current directory and prints one
line: "job: reset, paper N, portrait; K page(s); reset". Everything outside
the HP-GL/2 blocks must be PCL escapes or form feeds between pages; any
other byte, an unterminated block or a missing reset is reported as
"bad: reason" with exit status 1.
"""
import re
import sys

# ESC E, or a parameterised escape whose groups may be combined
# (ESC * p 0 x 0 Y): lower-case terminators continue, an upper-case one ends.
PCL_ESCAPE = re.compile(rb"\x1b(?:E|[&*%][a-z]?(?:-?\d*(?:\.\d+)?[a-z])*-?\d*(?:\.\d+)?[A-Z])")


def main():
    data = open(sys.argv[1], "rb").read()
    blocks = list(re.finditer(rb"\x1b%1B(.*?)\x1b%0A", data, re.S))
    if not blocks:
        print("bad: no HP-GL/2 block")
        return 1
    outside, last = [], 0
    for m in blocks:
        outside.append(data[last:m.start()])
        last = m.end()
    outside.append(data[last:])
    for i, text in enumerate(outside):
        rest = PCL_ESCAPE.sub(b"", text)
        if rest not in (b"", b"\f") or (rest == b"\f" and i in (0, len(outside) - 1)):
            print(f"bad: stray bytes {rest[:20]!r} outside HP-GL/2")
            return 1
    head = outside[0]
    paper = re.search(rb"\x1b&l(\d+)A", head)
    if not head.startswith(b"\x1bE") or outside[-1] != b"\x1bE" or b"\x1b&l0O" not in head:
        print("bad: the job is not framed by resets")
        return 1
    for i, m in enumerate(blocks, 1):
        with open(f"page{i}.hpgl", "wb") as f:
            f.write(m.group(1))
    print(f"job: reset, paper {paper.group(1).decode() if paper else 'none'}, portrait; "
          f"{len(blocks)} page(s); reset")
    return 0


if __name__ == "__main__":
    sys.exit(main())
