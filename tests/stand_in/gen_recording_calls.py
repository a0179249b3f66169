#!/usr/bin/env python3
"""Writes a recording definition for every function of vex.h whose
arguments after the plotter are numbers and strings; the functions that
fake_vex.cc defines by hand are left to it. Fails when a function of the
header is neither, so the stand-in cannot fall behind the library.

Usage: gen_recording_calls.py vex.h fake_vex.cc output.cc
"""
import re
import sys

header, by_hand_file, output = sys.argv[1:4]
text = re.sub(r"/\*.*?\*/", " ", open(header).read(), flags=re.S)
text = re.sub(r"//[^\n]*", " ", text)
by_hand = set(re.findall(r"^\S[^\n(]*?\b(vx_\w+)\(", open(by_hand_file).read(), re.M))

out = ["// Generated from vex.h by gen_recording_calls.py: do not edit.",
       '#include "fake_vex.h"', "", 'extern "C" {', ""]
missing = []
for ret, name, args in re.findall(r"\b(int|double|Plotter\s*\*|PlotterParams\s*\*)\s*(vx_\w+)\s*\(([^)]*)\)\s*;", text):
    if name in by_hand:
        continue
    params = [a.strip() for a in args.split(",")]
    if not params[0].startswith("Plotter *"):
        missing.append(name)
        continue
    decl, numbers, string = ["Plotter *"], [], "nullptr"
    for i, p in enumerate(params[1:]):
        kind = re.sub(r"\s*\b\w+$", "", p)
        if kind in ("int", "double"):
            decl.append(f"{kind} a{i}")
            numbers.append(f"static_cast<double>(a{i})")
        elif kind == "const char *" and string == "nullptr":
            decl.append(f"const char *a{i}")
            string = f"a{i}"
        else:
            missing.append(name)
            break
    else:
        short = name[3:-2] if name.endswith("_r") else name[3:]
        out.append(f"{ret.replace(' ', '')} {name}({', '.join(decl)}) {{")
        if string == "nullptr":
            out.append(f'  fake_record("{short}", {{{", ".join(numbers)}}});')
        else:
            out.append(f'  fake_record_text("{short}", {{{", ".join(numbers)}}}, {string});')
        out.append("  return 0;")
        out.append("}")
        out.append("")
out.append('}  // extern "C"')
if missing:
    sys.exit("gen_recording_calls.py: define these in fake_vex.cc: " + ", ".join(missing))
open(output, "w").write("\n".join(out) + "\n")
