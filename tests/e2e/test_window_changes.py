#!/usr/bin/env python3
"""Tests of how a press that landed off the page is told from a stray one
(window_changes.py), on small logs as the practice game writes them.

  python3 tests/e2e/test_window_changes.py
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_changes  # noqa: E402

# A close that took two seconds on a busy machine: its page area went at tick 5000
# and the change was done at 5005.
CLOSE = [
    {"t": 100, "ev": "script", "action": "close"},
    {"t": 2100, "ev": "page_gone", "tick": 5000},
    {"t": 2105, "ev": "script_done", "action": "close", "tick": 5005},
]


def press(t, sent=None):
    e = {"t": t, "ev": "desktop_press", "x": 1, "y": 1}
    if sent is not None:
        e["sent"] = sent
    return e


class SentInFlight(unittest.TestCase):
    def test_judged_by_when_the_press_was_sent(self):
        steps = window_changes.changes(CLOSE)
        cases = [
            ("sent while the page was going, arrived after", press(2105, sent=4987), True),
            ("sent within the allowance after the page went", press(2130, sent=5020), True),
            ("sent just past the allowance", press(2130, sent=5021), False),
            ("sent long after: aimed where the window was not", press(2200, sent=5070), False),
            ("no time stamp: cannot tell", press(2105), None),
            ("before any change: cannot tell", press(50, sent=10), None),
        ]
        for what, p, want in cases:
            with self.subTest(what):
                self.assertEqual(window_changes.sent_in_flight(p, steps), want)

    def test_the_latest_change_before_the_press_counts(self):
        log = CLOSE + [{"t": 3000, "ev": "script", "action": "reopen"},
                       {"t": 3010, "ev": "script_done", "action": "reopen", "tick": 5900}]
        steps = window_changes.changes(log)
        self.assertTrue(window_changes.sent_in_flight(press(3020, sent=5910), steps))
        self.assertFalse(window_changes.sent_in_flight(press(3100, sent=5990), steps))

    def test_a_change_still_being_made_cannot_tell(self):
        steps = window_changes.changes([{"t": 100, "ev": "script", "action": "move"}])
        self.assertIsNone(window_changes.sent_in_flight(press(150, sent=400), steps))

    def test_survives_the_tick_count_wrapping(self):
        top = 2**32 - 5
        log = [{"t": 0, "ev": "script", "action": "move"},
               {"t": 1, "ev": "script_done", "action": "move", "tick": top}]
        steps = window_changes.changes(log)
        self.assertTrue(window_changes.sent_in_flight(press(2, sent=10), steps))  # 15 ms on
        self.assertFalse(window_changes.sent_in_flight(press(2, sent=30), steps))  # 35 ms on


if __name__ == "__main__":
    unittest.main(verbosity=1)
