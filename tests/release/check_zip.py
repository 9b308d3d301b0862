#!/usr/bin/env python3
"""Unpacks a release zip into a temporary folder and checks what a user gets:
one folder Tarnby-<version> holding exactly Tarnby.exe, PracticeGame.exe, the
user guide and SHA256SUMS; every line of SHA256SUMS matches its file and every
other file has a line; the guide is the repository's, as Windows text.

  check_zip.py --version 19.00 --guide docs/user-guide.md Tarnby-19.00-win64.zip
"""
import argparse
import hashlib
import os
import sys
import tempfile
import zipfile

EXPECTED = ["PracticeGame.exe", "SHA256SUMS", "Tarnby.exe", "User guide.txt"]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--version", required=True)
    ap.add_argument("--guide", required=True)
    ap.add_argument("zip")
    args = ap.parse_args()
    failures = 0

    def check(ok, what, detail=""):
        nonlocal failures
        print(f"  {'ok  ' if ok else 'FAIL'} {what}" + (f": {detail}" if detail else ""))
        failures += 0 if ok else 1

    name = os.path.basename(args.zip)
    check(name == f"Tarnby-{args.version}-win64.zip", "zip name", name)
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

        guide = os.path.join(root, "User guide.txt")
        if os.path.exists(guide):
            shipped = open(guide, "rb").read().decode("utf-8-sig").replace("\r\n", "\n")
            source = open(args.guide, encoding="utf-8").read().replace("\r\n", "\n")
            check(shipped == source, "the user guide is the repository's docs/user-guide.md")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
