#!/usr/bin/env python3
"""Where a Wine program's resident memory goes, beside another's: the resident
pages (Rss) of each mapping in /proc/<pid>/smaps, summed by what is mapped (a
DLL, a font, the exe, [heap] for the Unix side's malloc, [anon] for anonymous
memory: the Windows heaps, stacks, and an exe that Wine read in whole), and
what differs. Wine reports a program's working set from the same Linux figures.

  smaps_diff.py BASE.smaps OTHER.smaps [--names BASE OTHER] [--min-kib N]
"""
import argparse
import collections
import os
import re

MAPPING = re.compile(r"^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$")


def by_name(path):
    rss = collections.Counter()
    name = None
    with open(path) as f:
        for line in f:
            m = MAPPING.match(line)
            if m:
                name = m.group(1) or "[anon]"
                # The two exes differ in name only; compare them as one row.
                if name.lower().endswith(".exe"):
                    name = "[the program's exe]"
                elif "/" in name:
                    name = os.path.basename(name)
            elif line.startswith("Rss:") and name is not None:
                rss[name] += int(line.split()[1])
    return rss


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("base")
    ap.add_argument("other")
    ap.add_argument("--names", nargs=2, default=["base", "other"])
    ap.add_argument("--min-kib", type=int, default=16)
    a = ap.parse_args()
    base, other = by_name(a.base), by_name(a.other)
    tb, to = sum(base.values()), sum(other.values())
    print(f"resident KiB: {a.names[0]} {tb}, {a.names[1]} {to}, difference {to - tb:+d} "
          f"({(to - tb) / 1024:+.2f} MiB)")
    print(f"{'difference':>10s} {a.names[0]:>10s} {a.names[1]:>10s}  mapping")
    rows = sorted(set(base) | set(other), key=lambda k: -(other[k] - base[k]))
    shown = 0
    for k in rows:
        d = other[k] - base[k]
        if abs(d) >= a.min_kib:
            print(f"{d:+10d} {base[k]:10d} {other[k]:10d}  {k}")
            shown += d
    print(f"{to - tb - shown:+10d} {'':10s} {'':10s}  (rows under {a.min_kib} KiB)")


if __name__ == "__main__":
    main()
