#!/usr/bin/env python3
"""The long run's progress line: the last sample SoakTool wrote so far.

  last_sample.py SAMPLES
"""
import json
import sys

lines = [l for l in open(sys.argv[1]) if l.startswith("{")] if sys.argv[1] else []
s = json.loads(lines[-1]) if lines else {}
print(f"gdi {s.get('gdi')}  user {s.get('user')}  handles {s.get('handles')}  "
      f"working set {s.get('working_set', 0) / 1048576:.1f} MiB  status: {s.get('status')}")
