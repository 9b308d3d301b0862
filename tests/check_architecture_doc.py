#!/usr/bin/env python3
"""Fails when docs/architecture.md names a file or folder that is not there: every
`backticked` word that looks like a path (it has a slash, or ends in a file's extension)
must exist in the repository, so that the page a newcomer reads first stays true.

  tests/check_architecture_doc.py [DOC]
"""
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
EXTENSIONS = (".h", ".cpp", ".md", ".py", ".sh", ".txt", ".rc", ".json")


def named_paths(text):
    """The backticked words of `text` that look like paths, in order, each once."""
    seen = []
    for word in re.findall(r"`([^`\s]+)`", text):
        if any(c in word for c in "<>:()*") or word in seen:
            continue
        if "/" in word or word.endswith(EXTENSIONS):
            seen.append(word)
    return seen


def main():
    doc = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "docs" / "architecture.md"
    paths = named_paths(doc.read_text())
    missing = [p for p in paths if not (ROOT / p.rstrip("/")).exists()]
    for p in missing:
        print(f"{doc.name} names {p}, which does not exist", file=sys.stderr)
    if missing:
        return 1
    print(f"architecture: the {len(paths)} files and folders {doc.name} names exist")
    return 0


if __name__ == "__main__":
    sys.exit(main())
