#!/usr/bin/env python3
"""Tests of how the soak tells a leak from a busy moment (check.leak_trend), on
series of counts as the sampler takes them, every 5 s after warm-up.

  python3 tests/soak/test_check.py
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check  # noqa: E402


def series(values, every=5.0, start=60.0):
    return [(start + every * i, v) for i, v in enumerate(values)]


class LeakTrend(unittest.TestCase):
    def test_cases(self):
        flat = [94] * 24
        busy_mid = flat[:]
        busy_mid[17] = 97  # one sample caught a capture with its DC and bitmap in use
        busy_end = flat[:]
        busy_end[-1] = 97
        busy_start = flat[:]
        busy_start[0] = 97
        several_busy = [94 + (2 if i % 4 == 1 else 0) + (1 if i % 7 == 3 else 0) for i in range(24)]
        one_a_minute = [94 + (i * 5) // 60 for i in range(120)]  # 10 min, one object a minute
        noisy_leak = [94 + (i * 5) // 60 + (2 if i % 3 == 0 else 0) for i in range(120)]
        stays_up = [94] * 12 + [97] * 12
        cases = [
            # name, values, slack, leaks
            ("flat", flat, 2, False),
            ("one busy sample mid-run (the loaded run's 97)", busy_mid, 2, False),
            ("one busy sample at the end", busy_end, 2, False),
            ("one busy sample right after warm-up", busy_start, 2, False),
            ("busy samples scattered over the run", several_busy, 2, False),
            ("one object leaked a minute", one_a_minute, 2, True),
            ("the same leak under busy samples", noisy_leak, 2, True),
            ("a rise that stays", stays_up, 2, True),
            ("one window more, at no slack", [20] * 12 + [21] * 12, 0, True),
            ("working set wandering within its slack", [30.0 + (i % 5) * 0.7 for i in range(24)], 4.0, False),
            ("working set growing 1.8 MiB a minute", [30.0 + 1.8 * i * 5 / 60 for i in range(36)], 4.0, True),
        ]
        for name, values, slack, leaks in cases:
            with self.subTest(name):
                rise, trend, got = check.leak_trend(series(values), slack)
                self.assertEqual(got, leaks, f"rise {rise:+.2f} trend {trend:+.2f}")

    def test_few_samples(self):
        # The quick soak has about 18 samples after warm-up; three are enough to judge.
        self.assertFalse(check.leak_trend(series([94, 97, 94]), 2)[2])
        self.assertTrue(check.leak_trend(series([94, 96, 99]), 2)[2])


if __name__ == "__main__":
    unittest.main()
