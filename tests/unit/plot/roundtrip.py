"""Metafile round trip: metagen draws through every library operation, and
plot replays its metafiles.

  roundtrip.py BIN_DIR

- Replaying with `plot -T meta` gives the canonical metafile byte for byte
  (binary) or line for line (portable). The canonical drawing differs only
  in the operations that plot replays through their floating twins (the
  integer forms; metagen's `twin` table lists them).
- `plot -O -T meta` turns a binary metafile into its portable twin, and
  plain `plot -T meta` turns it back.
- Where the svg, ps, pnm and png outputs exist, the integer forms draw exactly what
  their twins draw, a replayed metafile draws what the direct calls draw,
  and a real reader (rsvg-convert, ghostscript, netpbm) accepts the file.
"""
import os
import subprocess
import sys
import tempfile

BIN = sys.argv[1]
failures = []


def run(*args, stdin=None, check=True):
    p = subprocess.run([os.path.join(BIN, args[0]), *args[1:]], input=stdin,
                       capture_output=True, timeout=60)
    if check and (p.returncode != 0 or p.stderr):
        failures.append(f"{' '.join(args)}: exit {p.returncode}, stderr {p.stderr[:300]!r}")
    return p


def same(label, got, want):
    if got != want:
        at = next((i for i, (a, b) in enumerate(zip(got, want)) if a != b), min(len(got), len(want)))
        failures.append(f"{label}: differ at byte {at} of {len(got)}/{len(want)}: "
                        f"{got[max(0, at - 20):at + 20]!r} vs {want[max(0, at - 20):at + 20]!r}")


# Drawing formats checked where the library has them, each with a program
# that reads the file back.
READERS = {
    "svg": ["rsvg-convert", "-o", os.path.join(tempfile.gettempdir(), f"roundtrip{os.getpid()}.png")],
    "ps": ["gs", "-q", "-dSAFER", "-dNOPAUSE", "-dBATCH", "-sDEVICE=nullpage"],
    "pnm": ["pnmfile"],
    "png": ["pngtopnm"],
}
FORMATS = list(READERS)

raw_bin = run("metagen").stdout
canon_bin = run("metagen", "--canonical").stdout
raw_txt = run("metagen", "--portable").stdout
canon_txt = run("metagen", "--canonical", "--portable").stdout

if raw_bin == canon_bin:
    failures.append("metagen --canonical should replace the integer forms")
if not canon_bin.startswith(b"#PLOT 1\n") or not canon_txt.startswith(b"#PLOT 2\n"):
    failures.append("metafiles should begin with their headers")

same("binary replay", run("plot", "-T", "meta", stdin=raw_bin).stdout, canon_bin)
same("canonical binary replay", run("plot", "-T", "meta", stdin=canon_bin).stdout, canon_bin)
same("portable replay", run("plot", "-O", "-T", "meta", stdin=raw_txt).stdout, canon_txt)
same("canonical portable replay", run("plot", "-O", "-T", "meta", stdin=canon_txt).stdout,
     canon_txt)
same("binary to portable", run("plot", "-O", "-T", "meta", stdin=canon_bin).stdout, canon_txt)
same("portable to binary", run("plot", "-T", "meta", stdin=canon_txt).stdout, canon_bin)

for fmt in FORMATS:
    direct = run("metagen", "--canonical", fmt, check=False)
    if direct.returncode != 0:
        print(f"skipping the {fmt} drawings: no {fmt} output yet")
        continue
    same(f"{fmt}: integer forms draw as their twins", run("metagen", fmt).stdout, direct.stdout)
    same(f"{fmt}: replayed binary metafile", run("plot", "-T", fmt, stdin=raw_bin).stdout,
         direct.stdout)
    same(f"{fmt}: replayed portable metafile", run("plot", "-T", fmt, stdin=raw_txt).stdout,
         direct.stdout)



def read_back(fmt, data):
    with tempfile.NamedTemporaryFile(suffix="." + fmt) as f:
        f.write(data)
        f.flush()
        p = subprocess.run(READERS[fmt] + [f.name], stdout=subprocess.DEVNULL,
                       stderr=subprocess.PIPE, timeout=60)
    if p.returncode != 0 or (fmt == "ps" and p.stderr):
        failures.append(f"{fmt}: {READERS[fmt][0]} refused plot's output: {p.stderr[:300]!r}")


for fmt in FORMATS:
    replayed = run("plot", "-T", fmt, stdin=raw_bin, check=False)
    if replayed.returncode == 0:
        read_back(fmt, replayed.stdout)

if os.path.exists(READERS["svg"][2]):
    os.remove(READERS["svg"][2])

for f in failures:
    print("FAIL:", f)
print(f"{len(failures)} failures")
sys.exit(1 if failures else 0)
