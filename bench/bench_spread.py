#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
# SPDX-License-Identifier: MIT

"""How far apart the window's cost per candidate lies across the builds and
platforms that make bench measures: the worst gui_ns_per_candidate over
the best, read from make bench's saved output. The same run's loop should
cost the same in every build; a ratio near 2 is the mark of a loop whose
speed hangs on where the compiler happened to put its code.

Usage: bench_spread.py FILE   (prints gui_spread_ratio=VALUE, then which
figures were the worst and the best)
"""

import re
import sys

FIGURE = re.compile(r"^(gui_ns_per_candidate_\w+)=([0-9.]+)$")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: bench_spread.py FILE")
    figures = {}
    with open(sys.argv[1], encoding="utf-8", errors="replace") as output:
        for line in output:
            match = FIGURE.match(line.strip())
            if match:
                figures[match.group(1)] = float(match.group(2))
    if len(figures) < 2 or min(figures.values()) <= 0:
        sys.exit("bench_spread.py: fewer than two window figures in %s: %s" % (sys.argv[1], figures))
    best = min(figures, key=figures.get)
    worst = max(figures, key=figures.get)
    print("gui_spread_ratio=%.3f" % (figures[worst] / figures[best]))
    print("worst: %s, best: %s" % (worst, best))


main()
