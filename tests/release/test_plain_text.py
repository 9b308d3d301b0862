#!/usr/bin/env python3
"""Tests of the plain text the release makes from Markdown (Readme.txt from the
user guide, CHANGES.txt): small pieces that show each rule, and the real guide.

  python3 tests/release/test_plain_text.py
"""
import os
import runpy
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
RELEASE = runpy.run_path(os.path.join(ROOT, "scripts", "make-release-zip.py"))
text_faults = runpy.run_path(os.path.join(HERE, "check_zip.py"))["text_faults"]


def plain(markdown, width=None):
    blocks = RELEASE["parse"](markdown.split("\n"))
    return RELEASE["render"](blocks, width or RELEASE["TEXT_WIDTH"])


class PlainTextTest(unittest.TestCase):
    def test_table_that_fits_becomes_aligned_columns(self):
        self.assertEqual(plain("| Scale | Page |\n|---|---|\n| 100 % | 848 × 600 |\n"
                               "| 125 % | 1060 × 750 |"),
                         ["Scale  Page", "-----  ----------", "100 %  848 × 600",
                          "125 %  1060 × 750"])

    def test_wide_table_becomes_a_list_of_rows(self):
        self.assertEqual(plain("| Text | What it means | What to do |\n|---|---|---|\n"
                               "| `Paused` | Play is paused. | Choose **Start**. |\n"
                               "| `Ok` | Tarnby presses Ok. | Nothing. |", width=30),
                         ["Paused", "    What it means: Play is", "    paused.",
                          "    What to do: Choose Start.", "", "Ok",
                          "    What it means: Tarnby", "    presses Ok.",
                          "    What to do: Nothing."])

    def test_wrapping_keeps_code_spans_and_numbers_with_units_whole(self):
        lines = plain("Type `certutil -hashfile Tarnby.exe SHA256` at 100 % or 848 × 600 now",
                      width=24)
        self.assertIn("certutil -hashfile Tarnby.exe SHA256", lines)
        self.assertTrue(any("100 %" in l for l in lines), lines)
        self.assertTrue(any("848 × 600" in l for l in lines), lines)
        # Each number falls at the end of a line unless it keeps its unit.
        for unit in ("1 MiB", "50 ms"):
            self.assertEqual(plain("aaaaaa " + unit, width=10), ["aaaaaa", unit])
        self.assertNotIn("\u00a0", "".join(lines))

    def test_nested_list_paragraph_and_code_keep_their_indent(self):
        self.assertEqual(plain("- **One.** Titles:\n  - `a - b`\n  - c\n\n  More [here](docs/x.md)"
                               " and [there](https://tarnby.example).\n\n```\nGet-FileHash x\n```"),
                         ["- One. Titles:", "", "  - a - b", "  - c", "",
                          "  More here and there (https://tarnby.example).", "",
                          "    Get-FileHash x"])

    def test_headings_are_underlined_at_every_level(self):
        self.assertEqual(plain("# Guide\n\n## Trust\n\n### Check\n\nText."),
                         ["Guide", "=====", "", "Trust", "-----", "", "Check", "~~~~~", "",
                          "Text."])

    def test_support_address_is_filled_in(self):
        made = RELEASE["windows_text"]("Write to @TARNBY_SUPPORT_EMAIL@.", "help@example.org")
        self.assertEqual(made.decode("utf-8-sig"), "Write to help@example.org.\r\n")
        self.assertIn("a placeholder left on lines [1]",
                      text_faults(RELEASE["windows_text"]("@TARNBY_SUPPORT_EMAIL@", "@TARNBY_X@")))

    def test_the_guide_reads_as_windows_text_and_keeps_every_status_text(self):
        with open(os.path.join(ROOT, "docs", "user-guide.md"), encoding="utf-8") as f:
            guide = f.read()
        made = RELEASE["windows_text"](guide, "support@tarnby.example")
        self.assertEqual(text_faults(made), [])
        lines = made.decode("utf-8-sig").split("\r\n")
        section = guide[guide.index("## Status texts"):]
        section = section[:section.index("\n## ")]
        for row in section.splitlines():
            if row.startswith("| `"):
                text = row[3:row.index("` |")]
                self.assertIn(text, lines, f"status text {text!r} is not a line of its own")


if __name__ == "__main__":
    unittest.main()
