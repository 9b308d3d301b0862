#!/usr/bin/env python3
"""Packs the release zip: Tarnby-<version>-win64.zip holding one folder with the
programs, the user guide (as a Windows text file) and SHA256SUMS.

The zip is reproducible: entries in a fixed order, each with the same time
(SOURCE_DATE_EPOCH when set, else a fixed date), the same permissions and the
same compression, so that the same inputs give the same bytes on any machine.
The build calls this (target "release"); scripts/release.sh is the command.

  make-release-zip.py --version 19.00 --output out/Tarnby-19.00-win64.zip \\
      --guide docs/user-guide.md Tarnby.exe PracticeGame.exe
"""
import argparse
import hashlib
import os
import sys
import time
import zipfile

# 2024-12-11 00:00 UTC, the release date About shows; used unless SOURCE_DATE_EPOCH is set.
DEFAULT_EPOCH = 1733875200
GUIDE_NAME = "User guide.txt"


def entry(name, data, when, mode):
    info = zipfile.ZipInfo(name, date_time=when)
    info.create_system = 3  # Unix, so that external_attr below is read as permissions
    info.external_attr = mode << 16
    info.compress_type = zipfile.ZIP_DEFLATED
    return info, data


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--version", required=True)
    ap.add_argument("--output", required=True)
    ap.add_argument("--guide", required=True, help="the user guide (Markdown, shipped as text)")
    ap.add_argument("programs", nargs="+", help="the .exe files to ship")
    args = ap.parse_args()

    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", DEFAULT_EPOCH))
    # Zip times are local-time fields without a zone; UTC keeps them machine-independent,
    # and a zip cannot hold times before 1980.
    when = time.gmtime(max(epoch, 315532800))[:6]
    folder = f"Tarnby-{args.version}"

    files = {}
    for path in args.programs:
        with open(path, "rb") as f:
            files[os.path.basename(path)] = f.read()
    with open(args.guide, "rb") as f:
        guide = f.read().decode("utf-8")
    # Notepad reads UTF-8 with a byte order mark and CRLF line ends best.
    files[GUIDE_NAME] = ("\ufeff" + guide.replace("\r\n", "\n").replace("\n", "\r\n")).encode(
        "utf-8")
    names = sorted(files)
    sums = "".join(f"{hashlib.sha256(files[n]).hexdigest()}  {n}\n" for n in names)
    files["SHA256SUMS"] = sums.encode("ascii")
    names.append("SHA256SUMS")

    tmp = args.output + ".tmp"
    with zipfile.ZipFile(tmp, "w") as z:
        for name in names:
            mode = 0o100755 if name.endswith(".exe") else 0o100644
            info, data = entry(f"{folder}/{name}", files[name], when, mode)
            z.writestr(info, data, compresslevel=9)
    os.replace(tmp, args.output)
    digest = hashlib.sha256(open(args.output, "rb").read()).hexdigest()
    print(f"{args.output}: {os.path.getsize(args.output)} bytes, sha256 {digest}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
