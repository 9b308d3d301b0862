#!/usr/bin/env python3
"""The game's script for the jitter scenario: from 12 s on, the window swapped between
two places far apart four times a second, 80 moves.

  jitter_script.py
"""
steps = []
for i in range(80):
    steps.append(f"{12 + i * 0.25:.2f}:" + ("move=1000,380" if i % 2 == 0 else "move=40,40"))
print(";".join(steps))
