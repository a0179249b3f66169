#!/usr/bin/env python3
"""The paper style's palette, read from graph's source: each colour has a
contrast of at least 3:1 on white (the WCAG ratio of relative
luminances), and every pair of the first six stays at least Delta E 10
apart (CIELAB, 1976) for normal sight and under the simulations of
deuteranopia and protanopia of Machado, Oliveira and Fernandes (2009,
severity 1, applied to linear RGB)."""
import itertools
import re
import sys

import numpy as np

MACHADO = {
    "protanopia": np.array([[0.152286, 1.052583, -0.204868],
                            [0.114503, 0.786281, 0.099216],
                            [-0.003882, -0.048116, 1.051998]]),
    "deuteranopia": np.array([[0.367322, 0.860646, -0.227968],
                              [0.280085, 0.672501, 0.047413],
                              [-0.011820, 0.042940, 0.968881]]),
}
SRGB_TO_XYZ = np.array([[0.4124564, 0.3575761, 0.1804375],
                        [0.2126729, 0.7151522, 0.0721750],
                        [0.0193339, 0.1191920, 0.9503041]])
WHITE = SRGB_TO_XYZ @ np.ones(3)


def linear(rgb):
    c = np.asarray(rgb, dtype=float) / 255.0
    return np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)


def lab(lin):
    t = (SRGB_TO_XYZ @ np.clip(lin, 0.0, 1.0)) / WHITE
    f = np.where(t > (6 / 29) ** 3, np.cbrt(t), t / (3 * (6 / 29) ** 2) + 4 / 29)
    return np.array([116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])])


def contrast_on_white(lin):
    y = float(SRGB_TO_XYZ[1] @ lin)
    return 1.05 / (y + 0.05)


def main():
    source = open(sys.argv[1], encoding="utf-8").read()
    table = re.search(r"paper_palette\[PAPER_COLORS\]\s*=\s*\{([^}]*)\}", source).group(1)
    colours = re.findall(r'"#([0-9a-fA-F]{6})"', table)
    assert len(colours) == 8, colours
    lins = [linear([int(h[i:i + 2], 16) for i in (0, 2, 4)]) for h in colours]
    failures = 0
    for h, lin in zip(colours, lins):
        ratio = contrast_on_white(lin)
        print(f"#{h} contrast {ratio:.2f}:1")
        if ratio < 3.0:
            print(f"FAIL: #{h} has a contrast below 3:1 on white")
            failures += 1
    for sight, matrix in [("normal", np.eye(3))] + list(MACHADO.items()):
        seen = [lab(matrix @ lin) for lin in lins[:6]]
        worst = min((float(np.linalg.norm(seen[i] - seen[j])), i, j)
                    for i, j in itertools.combinations(range(6), 2))
        print(f"{sight}: closest pair #{colours[worst[1]]} #{colours[worst[2]]} "
              f"Delta E {worst[0]:.1f}")
        if worst[0] < 10.0:
            print(f"FAIL: under {sight} sight two of the first six are closer than Delta E 10")
            failures += 1
    sys.exit(1 if failures else 0)


main()
