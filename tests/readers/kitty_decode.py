#!/usr/bin/env python3
"""A small decoder of the kitty graphics protocol, as a terminal reads it.

Reads a terminal stream on standard input and checks every APC G command:
the keys of the first command of a transfer, a chunk key m on every
command (1 on all but the last, which has 0), payloads of at most 4096
bytes, each a multiple of 4 except the last, and strict base64. It prints
one line per picture (the transfer's keys other than the image id, and
whether the image id is the one of the picture before) and, with -o FILE,
writes the PNG that picture N (default: the last) rebuilds. Anything wrong
is reported on standard error with exit status 1.
"""
import argparse
import base64
import binascii
import re
import sys

APC = re.compile(rb"\x1b_G([^;\x1b]*)(?:;([^\x1b]*))?\x1b\\")


def fail(message):
    sys.stderr.write(f"kitty_decode: {message}\n")
    sys.exit(1)


def keys_of(text):
    keys = {}
    for item in text.decode("ascii").split(","):
        name, sep, value = item.partition("=")
        if not sep or len(name) != 1 or name in keys:
            fail(f"bad key list {text!r}")
        keys[name] = value
    return keys


def pictures(stream):
    """Yields (keys of the transfer, PNG bytes) for every complete transfer."""
    transfer = None
    at = 0
    for match in APC.finditer(stream):
        if b"\x1b_" in stream[at:match.start()]:
            fail("an APC command that does not parse")
        at = match.end()
        keys = keys_of(match.group(1))
        payload = match.group(2) or b""
        if "m" not in keys or keys["m"] not in ("0", "1"):
            fail(f"a command without the chunk key m: {match.group(1)!r}")
        if len(payload) > 4096:
            fail(f"a chunk of {len(payload)} bytes")
        if transfer is None:
            transfer = {"keys": keys, "payload": [payload]}
        else:
            if set(keys) != {"m"}:
                fail(f"a later chunk with keys other than m: {match.group(1)!r}")
            transfer["payload"].append(payload)
        if keys["m"] == "1":
            if len(payload) % 4 != 0:
                fail("a chunk before the last that is not a multiple of 4 bytes")
            continue
        data = b"".join(transfer["payload"])
        try:
            png = base64.b64decode(data, validate=True)
        except binascii.Error as e:
            fail(f"bad base64: {e}")
        yield transfer["keys"], png
        transfer = None
    if transfer is not None:
        fail("the stream ends inside a chunked transfer")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("-o", help="write the PNG of a picture here")
    ap.add_argument("-n", type=int, default=0, help="which picture (1 is the first; default last)")
    args = ap.parse_args()
    found = list(pictures(sys.stdin.buffer.read()))
    if not found:
        fail("no picture")
    last_id = None
    for keys, png in found:
        if not png.startswith(b"\x89PNG\r\n\x1a\n"):
            fail("a payload that is not a PNG")
        image_id = keys.pop("i", None)
        if image_id is None or not image_id.isdigit() or int(image_id) == 0:
            fail("a picture without an image id")
        keys.pop("m")
        same = "same id" if image_id == last_id else "new id"
        last_id = image_id
        print(",".join(f"{k}={v}" for k, v in sorted(keys.items())), same)
    if args.o:
        n = args.n if args.n > 0 else len(found)
        if n > len(found):
            fail(f"there is no picture {n}")
        with open(args.o, "wb") as f:
            f.write(found[n - 1][1])


if __name__ == "__main__":
    main()
