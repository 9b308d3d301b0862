#!/usr/bin/env python3
"""Tests of how check_log.py tells a click on nothing that the game explains (a step's
earlier click changed the game under it) from one that Tarnby aimed wrong.

  python3 tests/e2e/test_check_log.py
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_log  # noqa: E402


def click(t, hit):
    return {"t": t, "ev": "click", "x": 300, "y": 270, "hit": hit}


def screen(t, name):
    return {"t": t, "ev": "screen", "name": name}


class UnexplainedMisses(unittest.TestCase):
    def test_cases(self):
        cases = [
            ("a card played, then its old place in the same burst",
             [click(0, "card:QH"), click(5, "nothing")], []),
            ("a banner came up mid-burst",
             [click(0, "card:no-match:KS"), screen(3, "back-to-game:a"), click(5, "nothing")],
             []),
            ("First Class opened a banner, then the step searched its first copy",
             [click(0, "button:First Class"), screen(0, "back-to-game:b"),
              click(1010, "nothing"), click(1015, "nothing")], []),
            ("a burst that changed nothing: the miss is Tarnby's",
             [click(0, "card:no-match:KS"), click(5, "card:closed"), click(9, "nothing")],
             [9]),
            ("a change in the step before does not explain the next step's miss",
             [click(0, "card:QH"), screen(10, "back-to-game:a"), click(900, "nothing")],
             [900]),
            ("a split click changes nothing",
             [click(0, "split:card:QH|nothing"), click(5, "nothing")], [5]),
            ("a lone press on nothing",
             [click(0, "nothing")], [0]),
        ]
        for what, events, want in cases:
            with self.subTest(what):
                got = [e["t"] for e in check_log.unexplained_misses(events)]
                self.assertEqual(got, want)


if __name__ == "__main__":
    unittest.main()
