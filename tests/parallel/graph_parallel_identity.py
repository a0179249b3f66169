#!/usr/bin/env python3
"""graph reads a file on several threads exactly as on one: the same output
bytes and the same messages, for 1, 2, 4 and 15 threads.

Inputs: the fuzz corpora (graph's, whose first byte chooses the format and
options as its fuzz target does; the stream ones as text, text coloured by
a third value and binary; the table ones, whose messages name lines), and
generated files whose defects (a stopping word, a record cut short,
comments, directives, empty lines, non-finite values, separators, NaNs)
are read in chunks of one line or one record and a few sizes more, so that
each defect meets a chunk's boundary in every place it can be.

Under sanitizers (--lean), each corpus file is read with one of the thread
counts in turn rather than with each, which still reads the corpora with
every one of them.

Usage: graph_parallel_identity.py GRAPH CORPUS_DIR [--lean]"""
import os
import random
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

graph, corpus = sys.argv[1], sys.argv[2]
lean = "--lean" in sys.argv[3:]


def run(args, threads, chunk=None):
    env = dict(os.environ, VEXKIT_READ_THREADS=str(threads))
    env.pop("VEXKIT_READ_CHUNK", None)
    if chunk:
        env["VEXKIT_READ_CHUNK"] = str(chunk)
    p = subprocess.run([graph, "-T", "meta"] + args, env=env, capture_output=True, timeout=60)
    return p.returncode, p.stdout, p.stderr


def check(case):
    """Returns a failure's description, or None."""
    args, chunks = case
    want = run(args, 1)
    for threads, chunk in chunks:
        got = run(args, threads, chunk)
        if got != want:
            which = ["status", "output", "messages"][[a == b for a, b in zip(got, want)].index(False)]
            return "%s: %d threads, chunks of %s bytes: the %s differ" % (
                " ".join(args), threads, chunk, which)
    return None


def fuzz_options(flags):
    """graph's options for a graph fuzz input's first byte (as graph_fuzz.cc)."""
    args = ["-I", "adfige"[flags % 6]]
    if flags & 0x08:
        args += ["-a", "0.5", "-1"]
    if flags & 0x10:
        args += ["-t"]
    if flags & 0x20:
        args += ["-l", "x"]
    if flags & 0x40:
        args += ["-l", "y", "-q", "0.5"]
    if flags & 0x80:
        args += ["-m", "0"]
    return args


def number(rng):
    forms = ["%d" % rng.randint(-99, 999), "%.3f" % rng.uniform(-5, 5), "%.17g" % rng.uniform(-1, 1),
             "%ge%d" % (rng.randint(1, 9), rng.randint(-30, 30)), "0x1.8p3", "inf", "-Inf", "nan",
             "1e400", "0", "-0", "+7", ".5", "5.", "1" * 30, "0.000001"]
    return rng.choice(forms)


def text_file(rng, n):
    parts = []
    for _ in range(n):
        r = rng.random()
        if r < 0.70:
            parts.append(number(rng))
            parts.append(rng.choice([" ", "\n", "\t", "  ", " \n", "\r\n"]))
        elif r < 0.78:
            parts.append("\n" * rng.randint(1, 3))
        elif r < 0.84:
            parts.append(rng.choice(["# a comment\n", "#\n", "# m = %d, S = %d\n" % (
                rng.randint(-3, 5), rng.randint(0, 9)), "# m = 2\n"]))
        elif r < 0.86:
            parts.append(rng.choice(["word", "1.5x", "--", "#x", "1,2"]) + rng.choice([" ", "\n", ""]))
        else:
            parts.append(" ")
    return "".join(parts).encode()


def binary_file(rng, n, letter):
    import struct
    code = {"d": "<d", "f": "<f", "i": "<i"}[letter]
    sep = {"d": 1.7976931348623157e308, "f": 3.4028234663852886e38, "i": 2147483647}[letter]
    out = []
    for _ in range(n):
        r = rng.random()
        if r < 0.9:
            v = rng.randint(-1000, 1000) if letter == "i" else rng.uniform(-10, 10)
        elif r < 0.95:
            v = sep
        elif letter == "i":
            v = 0
        else:
            v = rng.choice([float("inf"), -1.0, 0.0, float("nan") if rng.random() < 0.3 else 2.0])
        out.append(struct.pack(code, v))
    data = b"".join(out)
    if rng.random() < 0.3:
        data += b"\x01\x02\x03"[: rng.randint(1, 3)]
    return data


def main():
    tmp = tempfile.mkdtemp()
    cases = []
    # Chunks of 1 byte hold a line (text) or a record (binary) each.
    corpus_runs = [(2, 3), (4, 7), (15, 1)]

    def corpus_case(args):
        runs = [corpus_runs[len(cases) % 3]] if lean else corpus_runs
        cases.append((args, runs))

    names = sorted(os.listdir(os.path.join(corpus, "graph")))
    for k, name in enumerate(names):
        data = open(os.path.join(corpus, "graph", name), "rb").read()
        if len(data) < 2:
            continue
        path = os.path.join(tmp, "g%d" % k)
        open(path, "wb").write(data[1:])
        corpus_case(fuzz_options(data[0]) + [path])
    for sub in ("stream", "table"):
        for k, name in enumerate(sorted(os.listdir(os.path.join(corpus, sub)))):
            path = os.path.join(corpus, sub, name)
            corpus_case(["-I", "a", path])
            corpus_case(["-I", "d", path])
            if sub == "table" or k % 4 == 0:
                corpus_case(["-I", "a", "--color-by", "z", path])
    rng = random.Random(31)
    for k in range(40):
        path = os.path.join(tmp, "t%d" % k)
        open(path, "wb").write(text_file(rng, rng.randint(5, 60)))
        size = os.path.getsize(path)
        options = rng.choice([[], ["-I", "e"], ["-l", "y"], ["-t"], ["-l", "x", "-t"], ["-m", "-2"],
                              ["--color-by", "z"], ["--legend", "--name", "d%d", "-S", "3"]])
        runs = [(2, c) for c in (1, 2, 3, 5, 8, 13, max(1, size // 3))] + [(15, 1), (4, 5)]
        cases.append((options + [path, path], runs))
    for k in range(30):
        letter = "dfi"[k % 3]
        path = os.path.join(tmp, "b%d" % k)
        open(path, "wb").write(binary_file(rng, rng.randint(3, 80), letter))
        size = os.path.getsize(path)
        record = 16 if letter == "d" else 8
        options = ["-I", letter] + rng.choice([[], ["-l", "x"], ["-t"], ["-l", "y"]])
        runs = [(2, c) for c in (1, record + 1, 3 * record, max(1, size // 2))] + [(15, 1)]
        cases.append((options + [path], runs))
    with ThreadPoolExecutor(max_workers=4) as pool:
        failures = [f for f in pool.map(check, cases) if f]
    for f in failures[:20]:
        print(f)
    runs = sum(1 + len(r) for _, r in cases)
    print("%d cases, %d runs of graph, %d failures" % (len(cases), runs, len(failures)))
    return 1 if failures else 0


sys.exit(main())
