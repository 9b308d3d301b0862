#!/usr/bin/env python3
"""Checks a built executable of the release from outside with the toolchain's
objdump alone: a 64-bit PE for the GUI subsystem, stripped, importing only
system DLLs, carrying a VERSIONINFO equal to the build's version, naming the
file and its maker (CompanyName, and as LegalCopyright the copyright line of
LICENSE, which names the same maker), an icon at 16, 32, 48 and 256 pixels whose every image shows the card's
whole outline, and under 1 MB. With --manifest, also the two manifests that
Tarnby.exe carries: the application manifest (id 1: DPI awareness, asInvoker, and
no dependency on the common controls, so that its labels do not load them) and the
themed controls' manifest (id 2: the common controls 6, activated around the few
controls that are themed).

  check_pe.py --version 19.00 --license LICENSE [--objdump x86_64-w64-mingw32-objdump]
      [--manifest] Tarnby.exe

Prints one line per check; exits 1 when any fails.
"""
import argparse
import os
import re
import struct
import subprocess
import sys
import zlib

# What Tarnby may import: the system's own DLLs and the C runtime that ships with Windows.
ALLOWED_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll", "shell32.dll",
                "msvcrt.dll", "ucrtbase.dll"}
ALLOWED_DLL_PATTERN = re.compile(r"^api-ms-win-crt-[a-z0-9-]+\.dll$")
MAX_BYTES = 1024 * 1024
ICON_SIZES = [16, 32, 48, 256]
RT_ICON, RT_GROUP_ICON, RT_MANIFEST = 3, 14, 24
# A dependency on the themed common controls, version 6.
COMMON_CONTROLS_6 = re.compile(
    r'<dependentAssembly>\s*<assemblyIdentity[^>]*name="Microsoft\.Windows\.Common-Controls"'
    r'[^>]*version="6\.0\.0\.0"', re.S)


def objdump(tool, *args):
    return subprocess.run([tool, *args], check=True, capture_output=True, text=True).stdout


def section_bytes(dump):
    """The address and bytes of one section from `objdump -s -j NAME` (lines:
    address, 4 hex words, text)."""
    out, start = bytearray(), None
    for line in dump.splitlines():
        m = re.match(r"^ ([0-9a-f]+) ((?:[0-9a-f]{2,8} ?){1,4})", line)
        if m:
            start = int(m.group(1), 16) if start is None else start
            out += bytes.fromhex(m.group(2).replace(" ", ""))
    return start or 0, bytes(out)


def resources(rsrc, rsrc_rva, kind):
    """{id: bytes} of one resource type, first language of each, from the
    resource directory tree (type, name, language) at the start of .rsrc."""
    def entries(at):
        named, ids = struct.unpack_from("<HH", rsrc, at + 12)
        return [struct.unpack_from("<II", rsrc, at + 16 + 8 * k) for k in range(named + ids)]

    found = {}
    for type_id, type_at in entries(0):
        if type_id != kind or not type_at & 0x80000000:
            continue
        for name, name_at in entries(type_at & 0x7FFFFFFF):
            _, data_at = entries(name_at & 0x7FFFFFFF)[0]
            rva, size = struct.unpack_from("<II", rsrc, data_at)
            found[name] = rsrc[rva - rsrc_rva:rva - rsrc_rva + size]
    return found


def icon_pixels(image):
    """(width, height, rows of (r, g, b, a)) of an icon image: a PNG, or a
    32-bit bitmap whose header gives twice the height."""
    if image.startswith(b"\x89PNG"):
        w, h, depth, colour = struct.unpack_from(">IIBB", image, 16)
        if (depth, colour) != (8, 6):
            return w, h, None
        at, data = 8, b""
        while at < len(image):
            length, kind = struct.unpack_from(">I4s", image, at)
            data += image[at + 8:at + 8 + length] if kind == b"IDAT" else b""
            at += 12 + length
        raw, stride, rows, prior = zlib.decompress(data), 4 * w, [], bytearray(4 * w)
        for y in range(h):
            kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
            for i in range(stride):
                a, b = line[i - 4] if i >= 4 else 0, prior[i]
                c = prior[i - 4] if i >= 4 else 0
                p = a + b - c
                near = a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else (
                    b if abs(p - b) <= abs(p - c) else c)
                line[i] = (line[i] + (0, a, b, (a + b) // 2, near)[kind]) & 0xFF
            rows.append([tuple(line[i:i + 4]) for i in range(0, stride, 4)])
            prior = line
        return w, h, rows
    _, w, h2, _, bits = struct.unpack_from("<IiiHH", image, 0)
    h = h2 // 2
    if bits != 32:
        return w, h, None
    rows = []
    for y in reversed(range(h)):
        at = 40 + y * 4 * w
        rows.append([(image[at + 4 * x + 2], image[at + 4 * x + 1], image[at + 4 * x],
                      image[at + 4 * x + 3]) for x in range(w)])
    return w, h, rows


def outline_complete(rows):
    """Whether the outermost opaque line on each of the four sides is mostly
    the dark outline (a card whose right or bottom edge was cut off shows its
    white face there)."""
    opaque = [(x, y) for y, row in enumerate(rows) for x, p in enumerate(row) if p[3] >= 128]
    if not opaque:
        return False
    xs, ys = [x for x, _ in opaque], [y for _, y in opaque]
    sides = [[rows[y][x] for y in range(len(rows)) for x in (edge,) if rows[y][x][3] >= 128]
             for edge in (min(xs), max(xs))]
    sides += [[p for p in rows[edge] if p[3] >= 128] for edge in (min(ys), max(ys))]
    return all(sum(max(p[:3]) < 128 for p in side) * 2 > len(side) for side in sides)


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
    ap.add_argument("--manifest", action="store_true", help="require Tarnby's manifest")
    ap.add_argument("--license", required=True, help="the licence whose copyright line to expect")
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

    sections = objdump(args.objdump, "-h", args.exe)
    symbols = objdump(args.objdump, "-t", args.exe)
    debug = re.findall(r"^\s*\d+\s+(\.debug\S*)", sections, re.M)
    symbol_lines = re.findall(r"^\[\s*\d+\]", symbols, re.M)
    check(not debug and not symbol_lines, "stripped (no debug sections, no symbols)",
          f"{len(debug)} debug sections, {len(symbol_lines)} symbols")

    try:
        rsrc_at, rsrc = section_bytes(objdump(args.objdump, "-s", "-j", ".rsrc", args.exe))
    except subprocess.CalledProcessError:
        rsrc_at, rsrc = 0, b""  # no resource section at all
    base = re.search(r"^ImageBase\s+([0-9a-fA-F]+)", headers, re.M)
    rsrc_rva = rsrc_at - (int(base.group(1), 16) if base else 0)

    groups = resources(rsrc, rsrc_rva, RT_GROUP_ICON) if rsrc else {}
    images = resources(rsrc, rsrc_rva, RT_ICON) if rsrc else {}
    check(len(groups) == 1, "carries one icon", f"{len(groups)} icon groups")
    for group in groups.values():
        count = struct.unpack_from("<H", group, 4)[0]
        listed = {}
        for k in range(count):
            w, h, _, _, _, _, _, image_id = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * k)
            listed[w or 256] = images.get(image_id, b"")
        check(sorted(listed) == ICON_SIZES, "icon sizes", f"{sorted(listed)}, want {ICON_SIZES}")
        for size, image in sorted(listed.items()):
            w, h, rows = icon_pixels(image) if image else (0, 0, None)
            check(rows is not None and (w, h) == (size, size) and outline_complete(rows),
                  f"icon {size} px: a 32-bit image of its size with the card's whole outline",
                  f"{w} x {h}")

    manifests = {k: v.decode("utf-8", "replace")
                 for k, v in (resources(rsrc, rsrc_rva, RT_MANIFEST) if rsrc else {}).items()}
    application, controls = manifests.get(1, ""), manifests.get(2, "")
    if args.manifest:
        check(bool(application), "carries an application manifest (id 1)")
        check(bool(controls), "carries the themed controls' manifest (id 2)")
    if application:
        check('level="asInvoker"' in application, "manifest: asInvoker")
        check(re.search(r"<dpiAwareness[^>]*>\s*PerMonitorV2\s*,\s*PerMonitor\s*</dpiAwareness>",
                        application) is not None, "manifest: dpiAwareness PerMonitorV2, PerMonitor")
        check(re.search(r"<dpiAware[^>]*>\s*true/pm\s*</dpiAware>", application) is not None,
              "manifest: dpiAware true/pm")
        check(f'version="{major}.{minor}.0.0"' in application, "manifest: assembly version",
              f"{major}.{minor}.0.0")
        # With the dependency here every label would load the themed library at start-up.
        check("Microsoft.Windows.Common-Controls" not in application,
              "manifest: no common controls dependency (the labels stay user32's)")
    if controls:
        check(COMMON_CONTROLS_6.search(controls) is not None,
              "themed controls' manifest: common controls 6")
        check(f'version="{major}.{minor}.0.0"' in controls,
              "themed controls' manifest: assembly version", f"{major}.{minor}.0.0")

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
        original = utf16_value(rsrc, "OriginalFilename")
        check(original == os.path.basename(args.exe), "VERSIONINFO names the file", repr(original))
        copyright_line = next((l.strip() for l in open(args.license, encoding="ascii")
                               if l.startswith("Copyright")), None)
        legal, company = utf16_value(rsrc, "LegalCopyright"), utf16_value(rsrc, "CompanyName")
        check(copyright_line is not None and legal == copyright_line,
              "VERSIONINFO LegalCopyright is the licence's copyright line",
              f"{legal!r}, licence {copyright_line!r}")
        check(bool(company) and legal is not None and legal.endswith(" " + company),
              "VERSIONINFO CompanyName is the maker the copyright names", repr(company))

    size = os.path.getsize(args.exe)
    check(size < MAX_BYTES, "under 1 MB", f"{size} bytes")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
