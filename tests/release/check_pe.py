#!/usr/bin/env python3
"""Checks a built Tarnby.exe from outside with the toolchain's objdump alone:
a 64-bit PE for the GUI subsystem, importing only system DLLs, carrying the
application manifest (DPI awareness, common controls 6, asInvoker) and a
VERSIONINFO equal to the build's version, and under 1 MB.

  check_pe.py --version 19.00 [--objdump x86_64-w64-mingw32-objdump] Tarnby.exe

Prints one line per check; exits 1 when any fails.
"""
import argparse
import os
import re
import struct
import subprocess
import sys

# What Tarnby may import: the system's own DLLs and the C runtime that ships with Windows.
ALLOWED_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll", "msvcrt.dll",
                "ucrtbase.dll"}
ALLOWED_DLL_PATTERN = re.compile(r"^api-ms-win-crt-[a-z0-9-]+\.dll$")
MAX_BYTES = 1024 * 1024


def objdump(tool, *args):
    return subprocess.run([tool, *args], check=True, capture_output=True, text=True).stdout


def section_bytes(dump):
    """The bytes of one section from `objdump -s -j NAME` (lines: address, 4 hex words, text)."""
    out = bytearray()
    for line in dump.splitlines():
        m = re.match(r"^ ([0-9a-f]+) ((?:[0-9a-f]{2,8} ?){1,4})", line)
        if m:
            out += bytes.fromhex(m.group(2).replace(" ", ""))
    return bytes(out)


def utf16_value(rsrc, key):
    """A string of the version resource: the UTF-16 key, padding, then the value."""
    k = key.encode("utf-16-le") + b"\0\0"
    at = rsrc.find(k)
    if at < 0:
        return None
    at += len(k)
    while at % 4:  # values start on a 32-bit boundary (the section is 4-aligned)
        at += 1
    end = at
    while end + 1 < len(rsrc) and rsrc[end:end + 2] != b"\0\0":
        end += 2
    return rsrc[at:end].decode("utf-16-le")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--version", required=True, help="the version text, e.g. 19.00 (major.minor)")
    ap.add_argument("--objdump", default="x86_64-w64-mingw32-objdump")
    ap.add_argument("exe")
    args = ap.parse_args()
    major, minor = (int(x) for x in args.version.split(".")[:2])

    failures = 0

    def check(ok, what, detail=""):
        nonlocal failures
        print(f"  {'ok  ' if ok else 'FAIL'} {what}" + (f": {detail}" if detail else ""))
        failures += 0 if ok else 1

    headers = objdump(args.objdump, "-p", args.exe)
    check(re.search(r"file format pei?-x86-64", headers) is not None
          and re.search(r"^Magic\s+020b", headers, re.M) is not None,
          "64-bit PE (PE32+, x86-64)")
    sub = re.search(r"^Subsystem\s+(\S+)\s*(.*)$", headers, re.M)
    check(sub is not None and int(sub.group(1), 16) == 2, "GUI subsystem",
          sub.group(2).strip() if sub else "no Subsystem line")
    dlls = re.findall(r"^\s*DLL Name: (\S+)", headers, re.M)
    foreign = [d for d in dlls
               if d.lower() not in ALLOWED_DLLS and not ALLOWED_DLL_PATTERN.match(d.lower())]
    check(dlls and not foreign, "imports only system DLLs",
          ", ".join(dlls) + (f" (not allowed: {', '.join(foreign)})" if foreign else ""))

    try:
        rsrc = section_bytes(objdump(args.objdump, "-s", "-j", ".rsrc", args.exe))
    except subprocess.CalledProcessError:
        rsrc = b""  # no resource section at all
    m = re.search(rb"<\?xml.*?</assembly>", rsrc, re.S)
    manifest = m.group(0).decode("utf-8", "replace") if m else ""
    check(bool(manifest), "carries an application manifest")
    if manifest:
        check('level="asInvoker"' in manifest, "manifest: asInvoker")
        check('name="Microsoft.Windows.Common-Controls"' in manifest
              and 'version="6.0.0.0"' in manifest, "manifest: common controls 6")
        check(re.search(r"<dpiAwareness[^>]*>\s*PerMonitorV2\s*,\s*PerMonitor\s*</dpiAwareness>",
                        manifest) is not None, "manifest: dpiAwareness PerMonitorV2, PerMonitor")
        check(re.search(r"<dpiAware[^>]*>\s*true/pm\s*</dpiAware>", manifest) is not None,
              "manifest: dpiAware true/pm")
        check(f'version="{major}.{minor}.0.0"' in manifest, "manifest: assembly version",
              f"{major}.{minor}.0.0")

    # VS_FIXEDFILEINFO: signature 0xFEEF04BD, struct version, then file version MS/LS.
    at = rsrc.find(struct.pack("<I", 0xFEEF04BD))
    if at < 0:
        check(False, "carries a VERSIONINFO")
    else:
        ms, ls, pms, pls = struct.unpack_from("<IIII", rsrc, at + 8)
        fixed = (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
        product = (pms >> 16, pms & 0xFFFF, pls >> 16, pls & 0xFFFF)
        want = (major, minor, 0, 0)
        check(fixed == want and product == want, "VERSIONINFO numbers",
              f"file {fixed}, product {product}, want {want}")
        fv, pv = utf16_value(rsrc, "FileVersion"), utf16_value(rsrc, "ProductVersion")
        check(fv == f"{major}.{minor}.0.0" and pv == args.version,
              "VERSIONINFO strings", f"FileVersion {fv!r}, ProductVersion {pv!r}")

    size = os.path.getsize(args.exe)
    check(size < MAX_BYTES, "under 1 MB", f"{size} bytes")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
