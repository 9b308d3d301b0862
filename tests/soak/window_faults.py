#!/usr/bin/env python3
"""The game's script of window faults for one round of the window scenario.

  window_faults.py offset ROUND    the round's shift of every moment, in seconds
  window_faults.py script OFFSET   the script: minimise, restore, moves, a wrong page
                                   size, a cover, a close and a reopen, each OFFSET later
"""
import sys

STEPS = [(14, "minimize"), (22, "restore"), (29, "move=300,200"), (36, "move=1500,600"),
         (44, "move=60,60"), (51, "page=900x650"), (58, "cover"), (66, "uncover"),
         (73, "close"), (83, "reopen")]

if sys.argv[1] == "offset":
    print(f"{int(sys.argv[2]) * 0.37:.2f}")
else:
    o = float(sys.argv[2])
    print(";".join(f"{t + o:.2f}:{a}" for t, a in STEPS))
