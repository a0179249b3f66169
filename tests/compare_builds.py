#!/usr/bin/env python3
"""Compares what two builds of graph do, byte for byte.

    tests/compare_builds.py OLD_BIN NEW_BIN [--jobs N] [--full] [--only KIND]

OLD_BIN and NEW_BIN are directories holding graph (and the programs the
commands pipe through: spline, plot, ode). Each command runs once with
each directory first on PATH, in a fresh directory of its own; its
standard output, standard error, exit status and the files it leaves in
that directory must be the same. The commands are:

  cli      every case of tests/cli/*.cases whose command runs graph
  gallery  the README's gallery commands (scripts/gallery) that run graph
  corpus   every file of fuzz/corpus/{graph,stream,spline} read by graph in
           several formats and with several option sets: no limits, all
           four limits (drawing as the input is read), logarithmic axes,
           transposition, the binary and error-bar input formats,
           --reposition, frame on top, grid styles. Each file gets the
           metafile run and a rotating share of the others; --full runs
           every option set on every file.

The kitty format names each picture with a number of its own; that number
is left out of the comparison, and a command whose output changes between
two runs of OLD_BIN is reported as unstable, not as a difference. Prints each difference and exits 1 when
there is one.
"""
import argparse
import concurrent.futures
import hashlib
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "cli"))
import runcases  # noqa: E402

# Format and options for a corpus file read as graph input; F is the file.
CORPUS_RUNS = [
    "-T meta F",
    "-T meta -x 0 10 -y -5 5 F",
    "-T svg F",
    "-T svg -x -1 1 -y -1 1 -K 2 F",
    "-T ps -l x F",
    "-T ps -l y -I e -m 0 -S 16 F",
    "-T png -l x -l y F",
    "-T png -t -x 0 5 F",
    "-T pdf -I d F",
    "-T pdf -I e -x 0 10 -y 0 10 -l y F",
    "-T tek -I f -t F",
    "-T hpgl -I i -l x -x 1 100 -y 0 1 F",
    "-T fig -I g F",
    "-T cgm -C -S 3 -m -2 F",
    "-T gif -g 4 -K 0 F",
    "-T pnm -g 3 -R x -N y F",
    "-T ai -H -q 0.3 -g 1 F",
    "-T regis -E x -E y -k -0.03 F",
    "-T pcl -a 0.5 2 -B F",
    "-T sixel -I e -t F",
    "-T kitty -x 0 10 F",
    "-T meta -I e -l x -l y -x 1 1000 -y 1 1000 F",
    "-T meta F --reposition 0.5 0.5 0.5 -l y F --reposition 0 0.5 0.5 -x 0 4 -y 0 4 F",
    "-T svg -L title -X x -Y y -Q F --reposition 0.5 0 0.5 -t F",
    "-T meta -O -I d -x 0 1 -y 0 1 -S 4 0.05 F",
    "-T meta -O -t -l x -I e F",
]
CORPORA = ["graph", "stream", "spline"]
KITTY_ID = re.compile(rb"([,;_G])i=\d+")


def cli_commands():
    out = []
    cli = os.path.join(ROOT, "tests", "cli")
    fixtures = os.path.join(ROOT, "tests", "fixtures")
    for name in sorted(os.listdir(cli)):
        if not name.endswith(".cases"):
            continue
        for case in runcases.parse(os.path.join(cli, name)):
            run = case.get("run", "")
            if not re.search(r"\bgraph\b", run):
                continue
            stdin = case.get("stdin", "").encode()
            if "stdin-file" in case:
                with open(os.path.join(fixtures, case["stdin-file"]), "rb") as f:
                    stdin = f.read()
            out.append((f"{name}:{case['line']} {case['name']}", ["sh", "-c", run], stdin))
    return out


def gallery_commands():
    out = []
    with open(os.path.join(ROOT, "scripts", "gallery"), encoding="utf-8") as f:
        for line in f:
            m = re.match(r'\s*"(\w+)\|[^|]*\|(.*)"\s*$', line)
            if m and re.search(r"\bgraph\b", m.group(2)):
                command = m.group(2).replace('\\"', '"')
                out.append((f"gallery {m.group(1)}", ["bash", "-c", command], b""))
    return out


def corpus_commands(full):
    out = []
    k = 0
    for corpus in CORPORA:
        d = os.path.join(ROOT, "fuzz", "corpus", corpus)
        for name in sorted(os.listdir(d)):
            path = os.path.join(d, name)
            if full:
                chosen = range(len(CORPUS_RUNS))
            else:
                # The metafile run, and three of the others in turn.
                rest = len(CORPUS_RUNS) - 1
                chosen = [0] + [1 + (3 * k + j) % rest for j in range(3)]
            for i in chosen:
                args = CORPUS_RUNS[i].replace("F", "'" + path + "'")
                out.append((f"corpus {corpus}/{name} [{CORPUS_RUNS[i]}]",
                            ["sh", "-c", "graph " + args], b""))
            k += 1
    return out


def digest(data):
    return hashlib.sha256(data).hexdigest()


def run_one(bin_dir, argv, stdin):
    env = dict(os.environ)
    env["PATH"] = os.path.abspath(bin_dir) + os.pathsep + env.get("PATH", "")
    env["FIXTURES"] = os.path.join(ROOT, "tests", "fixtures")
    env["LC_ALL"] = "C"
    env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
    with tempfile.TemporaryDirectory() as tmp:
        os.symlink(os.path.join(ROOT, "examples"), os.path.join(tmp, "examples"))
        try:
            done = subprocess.run(argv, input=stdin, cwd=tmp, env=env, capture_output=True,
                                  timeout=120)
            result = [done.returncode, KITTY_ID.sub(rb"\1i=", done.stdout), done.stderr]
        except subprocess.TimeoutExpired:
            result = ["timeout", b"", b""]
        files = {}
        for name in sorted(os.listdir(tmp)):
            if name != "examples" and os.path.isfile(os.path.join(tmp, name)):
                with open(os.path.join(tmp, name), "rb") as f:
                    files[name] = digest(f.read())
        result.append(files)
    return result


def compare(job, old_bin, new_bin):
    label, argv, stdin = job
    a = run_one(old_bin, argv, stdin)
    b = run_one(new_bin, argv, stdin)
    problems = []
    # A command whose output differs from one run of the same build to the
    # next (a reader that prints a temporary file's name) proves nothing.
    if a != b and run_one(old_bin, argv, stdin) != a:
        return label, argv[-1], None
    for i, what in enumerate(["exit status", "stdout", "stderr", "files"]):
        if a[i] != b[i]:
            if what == "stderr":
                problems.append(f"  stderr: {a[i][:300]!r}\n       vs {b[i][:300]!r}")
            elif what in ("stdout",):
                problems.append(f"  stdout differs ({len(a[i])} vs {len(b[i])} bytes)")
            else:
                problems.append(f"  {what}: {a[i]!r} vs {b[i]!r}")
    return label, argv[-1], problems


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("old_bin")
    ap.add_argument("new_bin")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--full", action="store_true", help="every option set on every corpus file")
    ap.add_argument("--only", choices=["cli", "gallery", "corpus"])
    args = ap.parse_args()
    jobs = []
    if args.only in (None, "cli"):
        jobs += cli_commands()
    if args.only in (None, "gallery"):
        jobs += gallery_commands()
    if args.only in (None, "corpus"):
        jobs += corpus_commands(args.full)
    failures = unstable = 0
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for label, command, problems in pool.map(lambda j: compare(j, args.old_bin, args.new_bin),
                                                 jobs):
            if problems is None:
                unstable += 1
                print(f"UNSTABLE (differs between two runs of OLD_BIN): {label}")
            elif problems:
                failures += 1
                print(f"DIFFERS: {label}\n  command: {command}")
                print("\n".join(problems))
    print(f"{len(jobs)} commands compared, {failures} differ, {unstable} unstable")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
