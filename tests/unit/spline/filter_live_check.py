#!/usr/bin/python3
"""The filter writes each interval as soon as the point after it is read,
and flushes it down a pipe at once: points are fed one at a time and the
output that must have arrived is read before the next point is sent.

Usage: filter_live_check.py PATH-TO-SPLINE
"""
import os
import select
import subprocess
import sys

spline = subprocess.Popen([sys.argv[1], "-f", "-t", "0", "3", "0.5"],
                          stdin=subprocess.PIPE, stdout=subprocess.PIPE, bufsize=0)


def lines_within(count, seconds=10.0):
    """Reads until `count` lines have arrived (or the time is up)."""
    got = b""
    while got.count(b"\n") < count:
        ready, _, _ = select.select([spline.stdout], [], [], seconds)
        if not ready:
            break
        chunk = os.read(spline.stdout.fileno(), 4096)
        if not chunk:
            break
        got += chunk
    return got.decode().split()[0::2]


def nothing_within(seconds=0.3):
    ready, _, _ = select.select([spline.stdout], [], [], seconds)
    return not ready


failures = []
steps = [(b"0 0\n", 0), (b"1 1\n", 0), (b"2 0\n", 2), (b"3 1\n", 2)]
for point, count in steps:
    spline.stdin.write(point)
    spline.stdin.flush()
    if count == 0:
        if not nothing_within():
            failures.append(f"output before it was due, after {point!r}")
    else:
        xs = lines_within(count)
        print(f"after {point.decode().strip()!r}: {xs}")
        if len(xs) != count:
            failures.append(f"after {point!r} expected {count} points, got {xs}")
spline.stdin.close()
rest = lines_within(3)
print(f"at the end: {rest}")
if rest != ["2", "2.5", "3"]:
    failures.append(f"at the end expected 2 2.5 3, got {rest}")
spline.wait(10)
for f in failures:
    print("FAIL", f)
sys.exit(1 if failures or spline.returncode != 0 else 0)
