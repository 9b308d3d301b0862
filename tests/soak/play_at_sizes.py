#!/usr/bin/env python3
"""Play went on at each screen size of the resolution scenario: clicks that hit a button
or card before the first change, after the second size took hold and after the return.
Exits 0 when each span has one.

  play_at_sizes.py GAME_LOG AT...    AT: the seconds of each change
"""
import json
import sys

ev = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")]
at = [float(a) * 1000 for a in sys.argv[2:]]
spans = [("1920x1080 before", 0, at[0]), ("1280x1024", at[0] + 1500, at[1]),
         ("1920x1080 again", at[2] + 1500, at[2] + 20000)]
ok = True
for name, a, b in spans:
    hits = [e for e in ev if e.get("ev") == "click" and a <= e["t"] < b and e.get("hit") != "nothing"]
    print(f"    at {name}: {len(hits)} clicks that hit a button or card")
    ok = ok and len(hits) > 0
sys.exit(0 if ok else 1)
