#!/usr/bin/python3
"""Sums what became of the reported symbols in the output of `symbol_model_tool evaluate`, by the
rule or stage that stood in the way, as shares of all the symbols on the pages; the pre-segmentation
is split by the joining rule that took the symbol into its neighbours.

  /usr/bin/python3 symbol/model/miss_shares.py <evaluate output>
"""
import collections
import re
import sys

JOINING_RULES = (
    ("a stroke covering the last member's x-range", "pre-segmentation, rule (a): a stroke covering the last member's x-range"),
    ("a stroke starting inside the group", "pre-segmentation, rule (b): a stroke starting inside the group"),
    ("a stroke covering the group's first", "pre-segmentation, rule (c): a stroke covering the group's first"),
)


def kind(why):
    if why.startswith("pre-segmentation"):
        for text, name in JOINING_RULES:
            if text in why:
                return name
        return "pre-segmentation"
    if why.startswith("classifier") or why.startswith("taken by a report"):
        return "classifier"  # a report of earlier strokes took them: the classifier's answer too
    return why


def main():
    lines = open(sys.argv[1]).read().split("\n")
    start = lines.index("what became of the reported symbols:")
    totals, symbols = collections.Counter(), 0
    per_symbol = collections.defaultdict(collections.Counter)
    code = None
    for line in lines[start + 1:]:
        if line.startswith("    "):
            m = re.match(r"\s+(\d+)\s+(.*)", line)
            n = int(m.group(1))
            symbols += n
            totals[kind(m.group(2))] += n
            per_symbol[code][kind(m.group(2))] += n
        elif line.startswith("  "):
            code = line.split()[0]
        else:
            break
    for name, n in totals.most_common():
        print(f"{n:6d} {100 * n / symbols:5.1f} %  {name}")
    for code, c in per_symbol.items():
        n = sum(c.values())
        print(f"  {code}: found {100 * c['found'] / n:.1f} %, the classifier misses {100 * c['classifier'] / n:.1f} "
              f"points, the fixed rules {100 * (n - c['found'] - c['classifier']) / n:.1f}: at most "
              f"{100 * (c['found'] + c['classifier']) / n:.1f} % with a perfect classifier ({n} symbols)")
    fixed = symbols - totals["found"] - totals["classifier"]
    print(f"{symbols:6d} symbols; the fixed rules ahead of the classifier miss {fixed} "
          f"({100 * fixed / symbols:.1f} points): found with a perfect classifier at most "
          f"{100 * (symbols - fixed) / symbols:.1f} %")


if __name__ == "__main__":
    main()
