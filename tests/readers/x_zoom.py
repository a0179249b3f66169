#!/usr/bin/env python3
"""Zooms and pans graph's X window as a person does, and compares each
picture with the png that graph draws for the limits of the new view.

    x_zoom.py [--log-x] [--log-y] [--slow] [--script GESTURES]
              X0 X1 Y0 Y1 -- GRAPH_OPTIONS_AND_FILES...

Runs under a virtual display (xvfb-run). X0 X1 Y0 Y1 are the limits the
window first shows, in axis units (base-10 logarithms on a log axis); the
plot area is graph's default, 0.2 to 0.8 of the 570-pixel page. --slow
feeds the files to graph's standard input through a pipe, a line at a
time, so that graph draws them as they arrive; the gestures begin once the
input has ended. GESTURES is a comma-separated list of the names below.

The program must end at once, leaving the window to its viewer. After each
gesture (sent with xdotool, as X events from the pointer and keyboard) the
limits it asks for are worked out here, from the pixels the pointer was at,
and the window's picture (xwd) must equal the png of
`graph -T png -x a b -y c d ...` for them, but for antialiasing: fewer than
LEAST_DIFFERENT pixels more than a fifth of the range apart. Prints one
line a gesture, then whether the window went with q.
"""
import math
import os
import subprocess
import sys
import tempfile
import time

SIDE = 570  # the window, pixels
AREA = (0.2 * SIDE, 0.8 * SIDE)  # the plot area's edges, device units, both axes
WHEEL = 1.0015 ** 100  # a notch of the wheel zooms out by this
LEAST_DIFFERENT = 40
WAIT = 15.0  # seconds a picture may take to appear (a sanitizer build is slow)


def run(*cmd, **kw):
    return subprocess.run(list(cmd), check=True, capture_output=True, **kw).stdout


def value_at(lim, pixel, vertical):
    """The axis value under a pixel of the window."""
    device = SIDE - (pixel + 0.5) if vertical else pixel + 0.5
    u = (device - AREA[0]) / (AREA[1] - AREA[0])
    return lim[0] + u * (lim[1] - lim[0])


class Window:
    def __init__(self, graph_args, slow):
        self.graph_args = graph_args
        feed = None
        if slow:
            # the files in a pipe, a line every few milliseconds
            files = [a for a in graph_args if os.path.isfile(a)]
            options = [a for a in graph_args if a not in files]
            lines = b"".join(open(f, "rb").read() for f in files).splitlines(keepends=True)
            graph = subprocess.Popen(["graph", "-T", "X"] + options, stdin=subprocess.PIPE)
            for line in lines:
                graph.stdin.write(line)
                graph.stdin.flush()
                time.sleep(0.002)
            graph.stdin.close()
        else:
            graph = subprocess.Popen(["graph", "-T", "X"] + graph_args)
        try:
            status = graph.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            sys.exit("graph did not end while its window stayed")
        if status != 0:
            sys.exit(f"graph ended with status {status}")
        self.id = run("xdotool", "search", "--sync", "--name", "^vexkit$").split()[0].decode()
        self.n = 0

    def picture(self, path):
        xwd = run("xwd", "-id", self.id, "-silent")
        run("convert", "xwd:-", path, input=xwd)

    def send(self, *words):
        run("xdotool", *words)

    def gone(self):
        r = subprocess.run(["xdotool", "search", "--name", "^vexkit$"], capture_output=True)
        return self.id.encode() not in r.stdout.split()


def different_pixels(a, b):
    r = subprocess.run(["compare", "-metric", "AE", "-fuzz", "20%", a, b, "null:"],
                       capture_output=True, text=True)
    try:
        return int(float(r.stderr.split()[0]))
    except (ValueError, IndexError):
        return 10 ** 9


def reference(lim, log, graph_args, path):
    """The png graph draws for the limits."""
    data = lambda v, l: repr(10 ** v) if l else repr(v)
    args = ["-x", data(lim[0], log[0]), data(lim[1], log[0]),
            "-y", data(lim[2], log[1]), data(lim[3], log[1])]
    # the files' own limits give way to the view's: the last -x and -y count
    with open(path, "wb") as out:
        subprocess.run(["graph", "-T", "png"] + graph_args[:-1] + args + graph_args[-1:],
                       stdout=out, check=True, stderr=subprocess.DEVNULL)


# Gestures: each sends X events and returns the view it asks for.
def wheel(w, lim, x, y, notches):
    button = "4" if notches < 0 else "5"
    w.send("mousemove", "--window", w.id, str(x), str(y), "click", "--repeat",
           str(abs(notches)), "--delay", "50", button)
    for _ in range(abs(notches)):
        f = 1 / WHEEL if notches < 0 else WHEEL
        cx, cy = value_at(lim[0:2], x, False), value_at(lim[2:4], y, True)
        lim = [cx - (cx - lim[0]) * f, cx + (lim[1] - cx) * f,
               cy - (cy - lim[2]) * f, cy + (lim[3] - cy) * f]
    return lim


def drag(w, lim, x0, y0, x1, y1, box=False):
    steps = ["mousemove", "--window", w.id, str(x0), str(y0)]
    if box:
        steps += ["keydown", "shift"]
    steps += ["mousedown", "1"]
    for k in range(1, 6):
        steps += ["mousemove", "--window", w.id, str(x0 + (x1 - x0) * k // 5),
                  str(y0 + (y1 - y0) * k // 5), "sleep", "0.05"]
    steps += ["mouseup", "1"]
    if box:
        steps += ["keyup", "shift"]
    w.send(*steps)
    ax, ay = value_at(lim[0:2], x0, False), value_at(lim[2:4], y0, True)
    bx, by = value_at(lim[0:2], x1, False), value_at(lim[2:4], y1, True)
    if box:
        return [min(ax, bx), max(ax, bx), min(ay, by), max(ay, by)]
    dx, dy = ax - bx, ay - by
    return [lim[0] + dx, lim[1] + dx, lim[2] + dy, lim[3] + dy]


def key(w, lim, name):
    w.send("mousemove", "--window", w.id, "300", "280", "key", name)
    c = [(lim[0] + lim[1]) / 2, (lim[2] + lim[3]) / 2]
    zoom = {"plus": 0.8, "minus": 1.25}.get(name)
    if zoom:
        return [c[0] - (c[0] - lim[0]) * zoom, c[0] + (lim[1] - c[0]) * zoom,
                c[1] - (c[1] - lim[2]) * zoom, c[1] + (lim[3] - c[1]) * zoom]
    pan = {"Left": (-0.1, 0), "Right": (0.1, 0), "Up": (0, 0.1), "Down": (0, -0.1)}[name]
    dx, dy = (lim[1] - lim[0]) * pan[0], (lim[3] - lim[2]) * pan[1]
    return [lim[0] + dx, lim[1] + dx, lim[2] + dy, lim[3] + dy]


GESTURES = {
    "wheel-in": lambda w, lim, full: wheel(w, lim, 200, 250, -1),
    "wheel-in-3": lambda w, lim, full: wheel(w, lim, 380, 200, -3),
    "wheel-out-2": lambda w, lim, full: wheel(w, lim, 300, 320, 2),
    "drag": lambda w, lim, full: drag(w, lim, 150, 150, 300, 350),
    "box": lambda w, lim, full: drag(w, lim, 200, 200, 380, 330, box=True),
    "plus": lambda w, lim, full: key(w, lim, "plus"),
    "minus": lambda w, lim, full: key(w, lim, "minus"),
    "left": lambda w, lim, full: key(w, lim, "Left"),
    "up": lambda w, lim, full: key(w, lim, "Up"),
    "zero": lambda w, lim, full: (w.send("key", "0"), full)[1],
    "double-click": lambda w, lim, full: (w.send("mousemove", "--window", w.id, "250", "250",
                                                 "click", "--repeat", "2", "--delay", "80", "1"),
                                          full)[1],
}
DEFAULT = "wheel-in,drag,box,wheel-in-3,plus,left,up,minus,wheel-out-2,zero,drag,double-click"


def main():
    args = sys.argv[1:]
    log = [False, False]
    slow = False
    script = DEFAULT
    while args and args[0].startswith("--") and args[0] != "--":
        opt = args.pop(0)
        if opt == "--log-x":
            log[0] = True
        elif opt == "--log-y":
            log[1] = True
        elif opt == "--slow":
            slow = True
        elif opt == "--script":
            script = args.pop(0)
    full = [float(v) for v in args[0:4]]
    graph_args = args[5:]
    work = tempfile.mkdtemp(prefix="xzoom", dir=".")
    w = Window(graph_args, slow)
    lim = full
    shot, ref = os.path.join(work, "shot.png"), os.path.join(work, "ref.png")
    # the window's first picture is the graph's
    reference(lim, log, graph_args, ref)
    for name in ["first view"] + script.split(","):
        if name != "first view":
            lim = GESTURES[name](w, lim, full)
            reference(lim, log, graph_args, ref)
        until, n = time.monotonic() + WAIT, 10 ** 9
        while time.monotonic() < until:
            w.picture(shot)
            n = different_pixels(shot, ref)
            if n < LEAST_DIFFERENT:
                break
            time.sleep(0.1)
        print(f"{name}: " + ("the png of its limits" if n < LEAST_DIFFERENT
                             else f"{n} pixels differ from the png of {lim}"))
        if n >= LEAST_DIFFERENT:
            os.rename(shot, os.path.join(work, f"failed-{name}.png"))
            os.rename(ref, os.path.join(work, f"expected-{name}.png"))
            break
    w.send("mousemove", "--window", w.id, "300", "280", "key", "q")
    for _ in range(int(WAIT * 10)):
        if w.gone():
            break
        time.sleep(0.1)
    print("q: the window " + ("has gone" if w.gone() else "stays"))

if __name__ == "__main__":
    main()
