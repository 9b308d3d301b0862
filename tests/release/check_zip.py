#!/usr/bin/env python3
"""Unpacks a release zip into a temporary folder and checks what a user gets:
one folder Tarnby-<version> holding exactly Tarnby.exe, PracticeGame.exe,
Readme.txt, CHANGES.txt and SHA256SUMS; every line of SHA256SUMS matches its
file and every other file has a line; Readme.txt and CHANGES.txt are the
repository's Markdown made plain Windows text; the zip's hash file lies beside it.

  check_zip.py --version 19.00 --guide docs/user-guide.md --changes docs/changes.md \\
      Tarnby-19.00-win64.zip
"""
import argparse
import hashlib
import os
import re
import runpy
import sys
import tempfile
import zipfile

EXPECTED = ["CHANGES.txt", "PracticeGame.exe", "Readme.txt", "SHA256SUMS", "Tarnby.exe"]
RELEASE_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                              "make-release-zip.py")
MAX_LINE = 80
# Marks that Markdown leaves behind: headings, table rows, bold, code, links.
MARKDOWN = re.compile(r"^\s*(#|\|)|\*\*|`|\]\(")


def text_faults(data):
    """What keeps a text file from reading well in Notepad; empty when it does."""
    faults = []
    if not data.startswith(b"\xef\xbb\xbf"):
        faults.append("no UTF-8 byte order mark")
    if re.search(rb"(?<!\r)\n|\r(?!\n)", data):
        faults.append("a line end that is not CRLF")
    lines = data.decode("utf-8-sig").split("\r\n")
    long = [n + 1 for n, l in enumerate(lines) if len(l) > MAX_LINE]
    if long:
        faults.append(f"lines over {MAX_LINE} characters: {long[:5]}")
    marked = [n + 1 for n, l in enumerate(lines) if MARKDOWN.search(l)]
    if marked:
        faults.append(f"Markdown marks on lines {marked[:5]}")
    return faults


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--version", required=True)
    ap.add_argument("--guide", required=True)
    ap.add_argument("--changes", required=True)
    ap.add_argument("zip")
    args = ap.parse_args()
    failures = 0

    def check(ok, what, detail=""):
        nonlocal failures
        print(f"  {'ok  ' if ok else 'FAIL'} {what}" + (f": {detail}" if detail else ""))
        failures += 0 if ok else 1

    name = os.path.basename(args.zip)
    check(name == f"Tarnby-{args.version}-win64.zip", "zip name", name)
    digest = hashlib.sha256(open(args.zip, "rb").read()).hexdigest()
    beside = args.zip + ".sha256"
    published = open(beside, encoding="ascii").read() if os.path.exists(beside) else ""
    check(published == f"{digest}  {name}\n", f"{name}.sha256 beside the zip holds its hash",
          published.strip() or "missing")

    windows_text = runpy.run_path(RELEASE_SCRIPT)["windows_text"]
    folder = f"Tarnby-{args.version}"
    with tempfile.TemporaryDirectory() as tmp:
        with zipfile.ZipFile(args.zip) as z:
            check(z.testzip() is None, "every entry's CRC")
            z.extractall(tmp)
        top = sorted(os.listdir(tmp))
        check(top == [folder], "one folder at the top", ", ".join(top))
        root = os.path.join(tmp, folder)
        found = sorted(os.listdir(root)) if os.path.isdir(root) else []
        check(found == EXPECTED, "the files", ", ".join(found))

        sums = {}
        path = os.path.join(root, "SHA256SUMS")
        if os.path.exists(path):
            for line in open(path, encoding="ascii"):
                digest, _, file = line.rstrip("\n").partition("  ")
                sums[file] = digest
        listed = sorted(sums)
        check(listed == [f for f in EXPECTED if f != "SHA256SUMS"],
              "SHA256SUMS lists every other file", ", ".join(listed))
        for file, digest in sorted(sums.items()):
            p = os.path.join(root, file)
            actual = hashlib.sha256(open(p, "rb").read()).hexdigest() if os.path.exists(p) else "-"
            check(actual == digest, f"SHA-256 of {file}", actual)

        for file, source in (("Readme.txt", args.guide), ("CHANGES.txt", args.changes)):
            p = os.path.join(root, file)
            if not os.path.exists(p):
                continue
            shipped = open(p, "rb").read()
            faults = text_faults(shipped)
            check(not faults, f"{file} reads as plain Windows text", "; ".join(faults))
            made = windows_text(open(source, encoding="utf-8").read())
            check(shipped == made, f"{file} is made from {os.path.basename(source)}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
