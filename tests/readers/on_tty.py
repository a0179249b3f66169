#!/usr/bin/env python3
"""Runs a command with its standard output on a pseudo-terminal.

    on_tty.py COLUMNS ROWS XPIXELS YPIXELS COMMAND...

The terminal reports COLUMNS x ROWS cells and XPIXELS x YPIXELS pixels
(TIOCGWINSZ) and is raw, so that the bytes pass unchanged. What the
command writes is copied to our standard output; its exit status is ours.
"""
import fcntl
import os
import struct
import subprocess
import sys
import termios
import tty

cols, rows, xpixels, ypixels = (int(v) for v in sys.argv[1:5])
master, slave = os.openpty()
fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, xpixels, ypixels))
tty.setraw(slave)
child = subprocess.Popen(sys.argv[5:], stdout=slave)
os.close(slave)
out = b""
while True:
    try:
        chunk = os.read(master, 65536)
    except OSError:  # the terminal is gone once the command has ended
        break
    if not chunk:
        break
    out += chunk
sys.stdout.buffer.write(out)
sys.exit(child.wait())
