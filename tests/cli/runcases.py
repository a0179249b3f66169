#!/usr/bin/env python3
"""Runs a table of command-line cases and compares what the programs do.

A case file is a list of cases. Each case starts with a `case:` line and
holds fields, one per line:

    case: ambiguous long option         the case's name
    run: graph --toggle-a               a shell command (sh -c), in a fresh
                                        temporary directory; the programs are
                                        on PATH, $FIXTURES names tests/fixtures
    stdin:                              a block (below) fed to standard input;
    stdin-file: data/two.txt            or a fixture file (relative to $FIXTURES)
    exit: 1                             expected exit status (default 0)
    stdout:                             exact expected standard output (a block)
    stderr:                             exact expected standard error (a block)
    stdout~: pattern                    a Python regular expression searched
    stderr~: pattern                    for in the output (re.search)
    stdout-file: expected/x.txt         output equal to a fixture file's bytes
    timeout: 30                         seconds (default 60)
    sanitized: skip                     not run in a sanitizer build (a memory
                                        limit that the sanitizers' own shadow
                                        memory would exceed)
    leaks: checked                      run with the leak checker on (a program
                                        that frees, or keeps reachable, all it
                                        allocates); other cases run without it

A block is the following lines that begin with "|": "| text" stands for
"text\\n" and a lone "|" for "\\n". The text after "| " is taken as it is:
no escapes. A field left out is not checked. Lines beginning with "#"
outside blocks are comments.

Whatever a case expects, a sanitizer report on standard error fails it.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

FIELDS = {"run", "stdin", "stdin-file", "exit", "stdout", "stderr", "stdout~",
          "stderr~", "stdout-file", "timeout", "sanitized", "leaks"}
SANITIZER = re.compile(rb"ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error: ")


def parse(path):
    cases, case, block = [], None, None
    with open(path, encoding="utf-8") as f:
        for lineno, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if block is not None and (line == "|" or line.startswith("| ")):
                case[block] += line[2:] + "\n"
                continue
            block = None
            if not line.strip() or line.startswith("#"):
                continue
            key, sep, value = line.partition(":")
            key = key.strip()
            if not sep or (key != "case" and key not in FIELDS):
                sys.exit(f"{path}:{lineno}: not a field: {line!r}")
            value = value.strip()
            if key == "case":
                case = {"name": value, "line": lineno}
                cases.append(case)
                continue
            if case is None:
                sys.exit(f"{path}:{lineno}: field before the first case")
            if value == "" and key in ("stdin", "stdout", "stderr", "stdout~", "stderr~"):
                case[key] = ""
                block = key
            else:
                case[key] = value
    return cases


def show(label, data):
    text = data.decode("utf-8", "replace")
    return f"--- {label} ---\n{text}" + ("" if text.endswith("\n") else "\n<no newline at end>\n")


def run_case(case, fixtures, env):
    problems = []
    if "run" not in case:
        return ["no run: line"]
    stdin = b""
    if "stdin" in case:
        stdin = case["stdin"].encode()
    elif "stdin-file" in case:
        with open(os.path.join(fixtures, case["stdin-file"]), "rb") as f:
            stdin = f.read()
    with tempfile.TemporaryDirectory(prefix="vexcase.") as tmp:
        try:
            if case.get("leaks") == "checked":
                env = dict(env, ASAN_OPTIONS="detect_leaks=1")
            done = subprocess.run(["sh", "-c", case["run"]], input=stdin, cwd=tmp,
                                  env=env, capture_output=True,
                                  timeout=float(case.get("timeout", 60)))
        except subprocess.TimeoutExpired:
            return [f"timed out after {case.get('timeout', 60)} s"]
    want_exit = int(case.get("exit", 0))
    if done.returncode != want_exit:
        problems.append(f"exit status {done.returncode}, expected {want_exit}")
    for stream, got in (("stdout", done.stdout), ("stderr", done.stderr)):
        if stream in case and got != case[stream].encode():
            problems.append(f"{stream} differs\n" + show("expected", case[stream].encode())
                            + show("got", got))
        pattern = case.get(stream + "~")
        if pattern is not None:
            pattern = pattern.rstrip("\n") if pattern.count("\n") <= 1 else pattern
            if not re.search(pattern.encode(), got, re.MULTILINE):
                problems.append(f"{stream} does not match /{pattern}/\n" + show("got", got))
    if "stdout-file" in case:
        with open(os.path.join(fixtures, case["stdout-file"]), "rb") as f:
            if f.read() != done.stdout:
                problems.append(f"stdout differs from {case['stdout-file']}")
    if SANITIZER.search(done.stderr):
        problems.append("sanitizer report\n" + show("stderr", done.stderr))
    return problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", required=True, help="directory of the built programs")
    ap.add_argument("--fixtures", required=True)
    ap.add_argument("--sanitized", action="store_true",
                    help="the programs are built with the sanitizers")
    ap.add_argument("files", nargs="+")
    args = ap.parse_args()
    env = dict(os.environ)
    env["PATH"] = os.path.abspath(args.bin) + os.pathsep + env.get("PATH", "")
    env["FIXTURES"] = os.path.abspath(args.fixtures)
    env["LC_ALL"] = "C"
    env.pop("POSIXLY_CORRECT", None)
    # Programs keep their memory until exit by design; leaks are checked in
    # the unit tests of the libraries, not here.
    env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1")
    passed = failed = skipped = 0
    for path in args.files:
        for case in parse(path):
            if args.sanitized and case.get("sanitized") == "skip":
                skipped += 1
                continue
            problems = run_case(case, args.fixtures, env)
            if problems:
                failed += 1
                print(f"FAIL {os.path.basename(path)}:{case['line']}: {case['name']}")
                for p in problems:
                    print("  " + p.replace("\n", "\n  "))
            else:
                passed += 1
    print(f"{passed} passed, {failed} failed" + (f", {skipped} skipped" if skipped else ""))
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())
