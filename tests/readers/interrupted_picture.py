#!/usr/bin/env python3
"""Interrupts graph while it writes a terminal picture to a slow terminal.

    interrupted_picture.py FORMAT SIGNAL

Runs `graph -T FORMAT` on a pseudo-terminal whose reader takes the bytes
slowly, so that graph blocks in the middle of a large picture (4,000 random
points on 1500x1500 pixels); once some of the picture has been read, sends
graph SIGNAL (INT, TERM or HUP), then reads what is left. Prints whether
the picture was cut (its own end never came), whether the stream ends with
the sequence that ends a cut picture (sixel: the string terminator; kitty:
that, then a last chunk of the transfer), and graph's exit status as a
signal name.
"""
import os
import random
import re
import signal
import subprocess
import sys
import time
import tty

START = {"sixel": rb"\x1bP[0-9;]*q", "kitty": rb"\x1b_Ga=T"}
# The format's own end, then the end of the synchronized update.
END = {"sixel": b"\x1b\\\x1b[?2026l", "kitty": b"\x1b\\\x1b_Gm=0,q=2;\x1b\\\x1b[?2026l"}


def main():
    fmt, name = sys.argv[1], sys.argv[2]
    random.seed(1)
    with open("points.txt", "w") as f:
        f.writelines(f"{random.random():.6f} {random.random():.6f}\n" for _ in range(4000))
    master, slave = os.openpty()
    tty.setraw(slave)
    graph = subprocess.Popen(["graph", "-T", fmt, "--bitmap-size", "1500x1500", "-x", "0", "1",
                              "-y", "0", "1", "points.txt"], stdout=slave)
    os.close(slave)
    stream, signalled_at = b"", None
    while True:
        try:
            chunk = os.read(master, 512 if signalled_at is None else 65536)
        except OSError:  # the terminal is gone once graph has ended
            break
        if not chunk:
            break
        stream += chunk
        if signalled_at is None:
            m = re.search(START[fmt], stream)
            if m and len(stream) - m.start() > 8192:
                signalled_at = len(stream)
                graph.send_signal(getattr(signal, "SIG" + name))
            else:
                time.sleep(0.002)
    status = graph.wait()
    os.close(master)
    # Uncut, the sixel image would end with a terminator of its own, and
    # the kitty transfer with a last chunk "m=0;".
    own_end = stream.count(b"\x1b\\") > 1 if fmt == "sixel" else b"\x1b_Gm=0;" in stream
    print("the picture was cut:", "yes" if signalled_at and not own_end else "no")
    print("it ends with the end of a cut picture:", "yes" if stream.endswith(END[fmt]) else
          f"no, {stream[-16:]!r}")
    print("exit status:", signal.Signals(-status).name if status < 0 else status)


if __name__ == "__main__":
    main()
