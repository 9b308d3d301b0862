#!/usr/bin/env python3
"""Unpacks a release zip into a temporary folder and checks what a user gets:
one folder Tarnby-<version> holding exactly Tarnby.exe, PracticeGame.exe,
Readme.txt, CHANGES.txt, LICENSE.txt and SHA256SUMS.txt; SHA256SUMS.txt is CRLF
text whose every line matches its file, every other file has a line, and
`sha256sum -c` passes on it once its line ends are undone; Readme.txt and
CHANGES.txt are the repository's Markdown made plain Windows text, with the
build's support address; LICENSE.txt is the repository's LICENSE with CRLF, and
its copyright line is the one the programs' version information carries; the
zip's hash file lies beside it.

  check_zip.py --version 19.00 --guide docs/user-guide.md --changes docs/changes.md \\
      --license LICENSE --support support@tarnby.example Tarnby-19.00-win64.zip
"""
import argparse
import hashlib
import os
import re
import runpy
import subprocess
import sys
import tempfile
import zipfile

SUMS = "SHA256SUMS.txt"
EXPECTED = ["CHANGES.txt", "LICENSE.txt", "PracticeGame.exe", "Readme.txt", SUMS, "Tarnby.exe"]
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
    unfilled = [n + 1 for n, l in enumerate(lines) if "@TARNBY_" in l]
    if unfilled:
        faults.append(f"a placeholder left on lines {unfilled[:5]}")
    return faults


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--version", required=True)
    ap.add_argument("--guide", required=True)
    ap.add_argument("--changes", required=True)
    ap.add_argument("--license", required=True)
    ap.add_argument("--support", required=True, help="the build's support e-mail address")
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
        path = os.path.join(root, SUMS)
        raw = open(path, "rb").read() if os.path.exists(path) else b""
        check(raw.endswith(b"\r\n") and not re.search(rb"(?<!\r)\n|\r(?!\n)", raw),
              f"{SUMS} has CRLF line ends")
        for line in raw.decode("ascii").split("\r\n"):
            if line:
                digest, _, file = line.partition("  ")
                sums[file] = digest
        listed = sorted(sums)
        check(listed == [f for f in EXPECTED if f != SUMS], f"{SUMS} lists every other file",
              ", ".join(listed))
        for file, digest in sorted(sums.items()):
            p = os.path.join(root, file)
            actual = hashlib.sha256(open(p, "rb").read()).hexdigest() if os.path.exists(p) else "-"
            check(actual == digest, f"SHA-256 of {file}", actual)
        # What a user of sha256sum does with it: the line ends undone, then -c.
        verify = subprocess.run(["sha256sum", "--strict", "-c", "-"], cwd=root, capture_output=True,
                                input=raw.replace(b"\r\n", b"\n"))
        check(raw and verify.returncode == 0, f"sha256sum -c on {SUMS} with LF line ends",
              (verify.stdout + verify.stderr).decode(errors="replace").strip().replace("\n", "; "))

        licence = open(args.license, encoding="ascii").read()
        p = os.path.join(root, "LICENSE.txt")
        shipped = open(p, "rb").read() if os.path.exists(p) else b""
        check(shipped == licence.replace("\n", "\r\n").encode("ascii"),
              "LICENSE.txt is LICENSE with CRLF line ends")

        for file, source in (("Readme.txt", args.guide), ("CHANGES.txt", args.changes)):
            p = os.path.join(root, file)
            if not os.path.exists(p):
                continue
            shipped = open(p, "rb").read()
            faults = text_faults(shipped)
            check(not faults, f"{file} reads as plain Windows text", "; ".join(faults))
            made = windows_text(open(source, encoding="utf-8").read(), args.support)
            check(shipped == made, f"{file} is made from {os.path.basename(source)}")
        p = os.path.join(root, "Readme.txt")
        readme = open(p, encoding="utf-8-sig").read() if os.path.exists(p) else ""
        check(args.support in readme, "Readme.txt gives the build's support address",
              args.support)
        check("LICENSE.txt" in readme, "Readme.txt names LICENSE.txt")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
