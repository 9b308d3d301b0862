#!/usr/bin/env python3
"""After the script's wrong page size, the page area was at that size and ended at the
game's own: exits 0 when so.

  page_put_back.py GAME_LOG WIDTH HEIGHT
"""
import json
import sys

ev = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")]
page = (int(sys.argv[2]), int(sys.argv[3]))
resize = next(e["t"] for e in ev if e.get("ev") == "script" and e.get("action") == "page")
after = [e for e in ev if e.get("ev") == "window" and e["t"] > resize]
sizes = [tuple(e["page"][2:]) for e in after]
print(f"    page sizes after the resize: {sizes[:4]}")
sys.exit(0 if (900, 650) in sizes and sizes[-1] == page else 1)
