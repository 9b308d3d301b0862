#!/usr/bin/env python3
"""Packs the release zip: Tarnby-<version>-win64.zip holding one folder with the
programs, Readme.txt (the user guide) and CHANGES.txt as plain Windows text,
LICENSE.txt, and SHA256SUMS.txt; beside the zip, Tarnby-<version>-win64.zip.sha256,
its own hash. The guide's @TARNBY_SUPPORT_EMAIL@ becomes the build's support address.

The zip is reproducible: entries in a fixed order, each with the same time
(SOURCE_DATE_EPOCH when set, else a fixed date), the same permissions and the
same compression, so that the same inputs give the same bytes on any machine.
The build calls this (target "release"); scripts/release.sh is the command.

  make-release-zip.py --version 19.00 --output out/Tarnby-19.00-win64.zip \\
      --guide docs/user-guide.md --changes docs/changes.md --license LICENSE \\
      --support support@tarnby.example Tarnby.exe PracticeGame.exe
  make-release-zip.py --text docs/user-guide.md [--support ADDRESS]
                                                    the plain text alone, on stdout
"""
import argparse
import hashlib
import os
import re
import sys
import textwrap
import time
import zipfile

# 2024-12-11 00:00 UTC, the release date About shows; used unless SOURCE_DATE_EPOCH is set.
DEFAULT_EPOCH = 1733875200
GUIDE_NAME = "Readme.txt"
CHANGES_NAME = "CHANGES.txt"
LICENSE_NAME = "LICENSE.txt"
# A .txt name and CRLF line ends, so that Explorer opens it in Notepad; `sha256sum -c`
# checks it once the line ends are undone.
SUMS_NAME = "SHA256SUMS.txt"
# What the Markdown writes in place of the build's support address (CMake's TARNBY_SUPPORT_EMAIL).
SUPPORT_PLACEHOLDER = "@TARNBY_SUPPORT_EMAIL@"

# The guide and the change list are written in Markdown; the zip carries them as
# plain text that reads well in Notepad: no marks, lines wrapped, tables laid out
# as aligned columns when they fit and as one short list a row when they do not.
TEXT_WIDTH = 78  # leaves room below the 80 characters a line that Notepad shows
NBSP = "\u00a0"
LIST_ITEM = re.compile(r"^(- |\d+\. )")


def inline(text, keep_spans=False):
    """Markdown's inline marks taken out: links keep their text (and a web
    address), bold loses its stars, code its backticks. With keep_spans a code
    span's spaces become no-break spaces, so that wrapping cannot cut it."""
    def link(m):
        url = m.group(2)
        return f"{m.group(1)} ({url})" if re.match(r"https?://", url) else m.group(1)

    def code(m):
        return m.group(1).replace(" ", NBSP) if keep_spans else m.group(1)

    text = re.sub(r"\[([^\]]+)\]\(([^)]+)\)", link, text)
    text = re.sub(r"`([^`]+)`", code, text)
    return text.replace("**", "")


def wrap(text, width):
    # A number stays on the line of its unit: "100 %", "848 × 600", "1 MiB", "50 ms".
    text = re.sub(r"(?<=\d) (?=[%×]|MiB\b|ms\b)|(?<=×) (?=\d)", NBSP, inline(text, keep_spans=True))
    lines = textwrap.wrap(text, width=width, break_long_words=False, break_on_hyphens=False)
    return [line.replace(NBSP, " ") for line in lines] or [""]


def parse(lines):
    """Blocks of (kind, payload) from lines of Markdown (their indent removed)."""
    blocks, i = [], 0
    while i < len(lines):
        line = lines[i]
        if not line.strip():
            i += 1
        elif line.startswith("```"):
            j = i + 1
            while j < len(lines) and not lines[j].startswith("```"):
                j += 1
            blocks.append(("code", lines[i + 1:j]))
            i = j + 1
        elif line.startswith("|"):
            j = i
            while j < len(lines) and lines[j].startswith("|"):
                j += 1
            blocks.append(("table", lines[i:j]))
            i = j
        elif line.startswith("#"):
            marks, _, title = line.partition(" ")
            blocks.append(("heading", (len(marks), title)))
            i += 1
        elif LIST_ITEM.match(line):
            marker = LIST_ITEM.match(line).group(1)
            body, j = [line[len(marker):]], i + 1
            # The item goes on while its lines are indented, blank lines between them included.
            while j < len(lines) and (lines[j].startswith(" ") or (
                    not lines[j].strip() and j + 1 < len(lines) and lines[j + 1].startswith(" "))):
                body.append(lines[j][len(marker):] if lines[j].strip() else "")
                j += 1
            blocks.append(("item", (marker, parse(body))))
            i = j
        else:
            j = i
            while j < len(lines) and lines[j].strip() and not re.match(
                    r"^(```|\||#|- |\d+\. )", lines[j]):
                j += 1
            blocks.append(("para", " ".join(l.strip() for l in lines[i:j])))
            i = j
    return blocks


def cells(row):
    return [inline(c.strip()) for c in row.strip().strip("|").split(" | ")]


def table(rows, width):
    header = cells(rows[0])
    body = [cells(r) for r in rows[2:]]
    widths = [max(len(r[k]) for r in [header] + body) for k in range(len(header))]
    if sum(widths) + 2 * (len(widths) - 1) <= width:
        def line(r):
            return "  ".join(c.ljust(w) for c, w in zip(r, widths)).rstrip()
        return [line(header), line(["-" * w for w in widths])] + [line(r) for r in body]
    # Too wide for columns: each row becomes its first cell, the others below it.
    out = []
    for r in body:
        if out:
            out.append("")
        out += wrap(r[0], width)
        for name, value in zip(header[1:], r[1:]):
            # With one cell left its column's name adds nothing.
            text = value if len(header) == 2 else f"{name}: {value}"
            out += ["    " + l for l in wrap(text, width - 4)]
    return out


def render(blocks, width):
    """Lines of plain text, at most `width` characters each (code lines as written)."""
    out, previous = [], None
    for kind, payload in blocks:
        # Items of one paragraph each follow each other closely, as in the source.
        simple = kind == "item" and len(payload[1]) == 1 and payload[1][0][0] == "para"
        if out and not (simple and previous):
            out.append("")
        previous = simple
        if kind == "heading":
            level, title = payload
            title = inline(title)
            # Underlined by level, so that no heading reads as a stray line.
            out += [title, {1: "=", 2: "-"}.get(level, "~") * len(title)]
        elif kind == "para":
            out += wrap(payload, width)
        elif kind == "code":
            out += ["    " + l for l in payload]
        elif kind == "table":
            out += table(payload, width)
        elif kind == "item":
            marker, inner = payload
            pad = " " * len(marker)
            lines = render(inner, width - len(marker))
            out += [(marker if k == 0 else pad if l else "") + l for k, l in enumerate(lines)]
    return out


def windows_text(markdown, support):
    """Markdown as the zip's plain text: UTF-8 with a byte order mark and CRLF
    line ends, which Notepad reads best; the support address filled in."""
    markdown = markdown.replace(SUPPORT_PLACEHOLDER, support)
    lines = render(parse(markdown.replace("\r\n", "\n").split("\n")), TEXT_WIDTH)
    return ("\ufeff" + "\r\n".join(lines) + "\r\n").encode("utf-8")


def crlf(text):
    """Plain text with CRLF line ends, as Notepad and Windows' tools expect."""
    return "\r\n".join(text.replace("\r\n", "\n").rstrip("\n").split("\n")) + "\r\n"


def entry(name, data, when, mode):
    info = zipfile.ZipInfo(name, date_time=when)
    info.create_system = 3  # Unix, so that external_attr below is read as permissions
    info.external_attr = mode << 16
    info.compress_type = zipfile.ZIP_DEFLATED
    return info, data


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--text", help="print this Markdown file as the zip's plain text, and stop")
    ap.add_argument("--version")
    ap.add_argument("--output")
    ap.add_argument("--guide", help="the user guide (Markdown), shipped as Readme.txt")
    ap.add_argument("--changes", help="the changes (Markdown), shipped as CHANGES.txt")
    ap.add_argument("--license", help="the licence (plain text), shipped as LICENSE.txt")
    ap.add_argument("--support", help="the support e-mail address the guide gives")
    ap.add_argument("programs", nargs="*", help="the .exe files to ship")
    args = ap.parse_args()
    if args.text:
        sys.stdout.buffer.write(windows_text(open(args.text, encoding="utf-8").read(),
                                             args.support or SUPPORT_PLACEHOLDER))
        return 0
    if not (args.version and args.output and args.guide and args.changes and args.license
            and args.support and args.programs):
        ap.error("--version, --output, --guide, --changes, --license, --support and the "
                 "programs are needed")

    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", DEFAULT_EPOCH))
    # Zip times are local-time fields without a zone; UTC keeps them machine-independent,
    # and a zip cannot hold times before 1980.
    when = time.gmtime(max(epoch, 315532800))[:6]
    folder = f"Tarnby-{args.version}"

    files = {}
    for path in args.programs:
        with open(path, "rb") as f:
            files[os.path.basename(path)] = f.read()
    for name, source in ((GUIDE_NAME, args.guide), (CHANGES_NAME, args.changes)):
        with open(source, encoding="utf-8") as f:
            files[name] = windows_text(f.read(), args.support)
    with open(args.license, encoding="ascii") as f:
        files[LICENSE_NAME] = crlf(f.read()).encode("ascii")
    names = sorted(files)
    sums = "".join(f"{hashlib.sha256(files[n]).hexdigest()}  {n}\n" for n in names)
    files[SUMS_NAME] = crlf(sums).encode("ascii")
    names.append(SUMS_NAME)

    tmp = args.output + ".tmp"
    with zipfile.ZipFile(tmp, "w") as z:
        for name in names:
            mode = 0o100755 if name.endswith(".exe") else 0o100644
            info, data = entry(f"{folder}/{name}", files[name], when, mode)
            z.writestr(info, data, compresslevel=9)
    os.replace(tmp, args.output)
    digest = hashlib.sha256(open(args.output, "rb").read()).hexdigest()
    # The zip's own hash, published beside it: SHA256SUMS.txt inside cannot vouch for the zip.
    with open(args.output + ".sha256", "w", encoding="ascii", newline="\n") as f:
        f.write(f"{digest}  {os.path.basename(args.output)}\n")
    print(f"{args.output}: {os.path.getsize(args.output)} bytes, sha256 {digest}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
