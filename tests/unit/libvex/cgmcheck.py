#!/usr/bin/env python3
"""Reads a binary CGM from standard input and checks its structure.

Every element header must parse, every parameter list (partitions
included) must fit in the file, pads must make each element even, the
metafile must begin with BEGIN METAFILE, hold the descriptor elements that
version 1 requires, and end with END METAFILE right at the end of the file;
pictures must nest (BEGIN PICTURE, descriptor, BEGIN PICTURE BODY, ...,
END PICTURE). Points of POLYLINE, POLYGON SET and TEXT must lie inside the
VDC extent, unless --outside is given. Prints one summary line:

    pictures=2 polyline=10 polygonset=1 text=3

or "bad: reason" with exit status 1.
"""
import struct
import sys

NAMES = {(0, 1): "begin-metafile", (0, 2): "end-metafile", (0, 3): "begin-picture",
         (0, 4): "begin-body", (0, 5): "end-picture", (1, 1): "version",
         (1, 11): "element-list", (2, 6): "vdc-extent", (4, 1): "polyline",
         (4, 8): "polygonset", (4, 4): "text"}


def elements(data):
    at = 0
    while at < len(data):
        if at + 2 > len(data):
            raise ValueError(f"header cut short at byte {at}")
        (word,) = struct.unpack_from(">H", data, at)
        at += 2
        cls, eid, length = word >> 12, (word >> 5) & 127, word & 31
        params = b""
        if length < 31:
            params = data[at:at + length]
            if len(params) != length:
                raise ValueError(f"element {cls},{eid} runs past the end")
            at += length
        else:
            while True:
                if at + 2 > len(data):
                    raise ValueError(f"partition header cut short at byte {at}")
                (part,) = struct.unpack_from(">H", data, at)
                at += 2
                n = part & 0x7FFF
                chunk = data[at:at + n]
                if len(chunk) != n:
                    raise ValueError(f"partition of element {cls},{eid} runs past the end")
                if part & 0x8000 and n % 2:
                    raise ValueError("a continued partition of odd length")
                params += chunk
                at += n
                if not part & 0x8000:
                    break
        if len(params) % 2:
            if at >= len(data) or data[at] != 0:
                raise ValueError(f"element {cls},{eid} lacks its pad byte")
            at += 1
        yield cls, eid, params


def points(params, count_bytes):
    step = 4 + count_bytes
    if len(params) % step:
        raise ValueError("a point list of odd size")
    for i in range(0, len(params), step):
        yield struct.unpack_from(">hh", params, i)


def main():
    outside_ok = "--outside" in sys.argv
    data = sys.stdin.buffer.read()
    counts = {"polyline": 0, "polygonset": 0, "text": 0}
    state, pictures, extent = "start", 0, None
    try:
        for cls, eid, p in elements(data):
            name = NAMES.get((cls, eid), f"{cls},{eid}")
            if state == "start":
                if name != "begin-metafile":
                    raise ValueError("does not begin with BEGIN METAFILE")
                state, seen = "descriptor", set()
                continue
            if state == "end":
                raise ValueError("elements after END METAFILE")
            if state == "descriptor":
                if cls == 1:
                    seen.add(name)
                    if name == "version" and struct.unpack(">h", p)[0] not in (1, 2, 3):
                        raise ValueError("unknown metafile version")
                    continue
                if not {"version", "element-list"} <= seen:
                    raise ValueError("the metafile descriptor lacks its version or element list")
                state = "metafile"
            if state == "metafile":
                if name == "end-metafile":
                    state = "end"
                elif name == "begin-picture":
                    state, extent = "picture-descriptor", None
                    pictures += 1
                else:
                    raise ValueError(f"{name} outside a picture")
                continue
            if state == "picture-descriptor":
                if name == "vdc-extent":
                    extent = struct.unpack(">hhhh", p)
                elif name == "begin-body":
                    state = "body"
                elif cls != 2:
                    raise ValueError(f"{name} in a picture descriptor")
                continue
            if name == "end-picture":
                state = "metafile"
                continue
            if cls not in (4, 5):
                raise ValueError(f"{name} inside a picture body")
            if name in counts:
                counts[name] += 1
                pts = list(points(p, 2 if name == "polygonset" else 0)) if name != "text" \
                    else [struct.unpack_from(">hh", p, 0)]
                if name == "polyline" and len(pts) < 2:
                    raise ValueError("a polyline of fewer than two points")
                if not outside_ok and extent:
                    x0, y0, x1, y1 = extent
                    for x, y in pts:
                        if not (min(x0, x1) <= x <= max(x0, x1) and min(y0, y1) <= y <= max(y0, y1)):
                            raise ValueError(f"point {x},{y} outside the VDC extent")
        if state != "end":
            raise ValueError("does not end with END METAFILE")
    except (ValueError, struct.error) as e:
        print(f"bad: {e}")
        return 1
    print(f"pictures={pictures} " + " ".join(f"{k}={v}" for k, v in counts.items()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
