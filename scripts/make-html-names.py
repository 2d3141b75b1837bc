#!/usr/bin/env python3
"""Writes text/HtmlNames.inc, the HTML named character references, for the
decode-html-entities operation.

Only the names written with their closing ";" are kept: the few that HTML also accepts without
it are decoded with it only. Each name gives one or two code points. The list is Python's own
copy of HTML's (html.entities.html5), so the script needs nothing but the standard library.

The file is a list of TES_HTML_NAME(name, first, second) lines, sorted by the name's bytes,
the name without its "&" and ";", second 0 for a name of one character. Whoever includes it
defines TES_HTML_NAME to build the arrays it wants.

    make-html-names.py            writes the file
    make-html-names.py --check    exits 1 when the file differs from what would be written
"""
import argparse
import html.entities
import pathlib
import sys

TARGET = pathlib.Path(__file__).resolve().parent.parent / "text" / "HtmlNames.inc"
TARGET_NAME = "text/HtmlNames.inc"


def names():
    """Every name that ends in ";", without it, with its characters, sorted by its bytes."""
    out = []
    for name, characters in html.entities.html5.items():
        if not name.endswith(";"):
            continue
        name = name[:-1]
        assert name.isascii() and name.isalnum(), name
        assert 1 <= len(characters) <= 2, name
        out.append((name, [ord(c) for c in characters]))
    out.sort(key=lambda entry: entry[0].encode("ascii"))
    return out


def render(entries):
    longest = max(len(name) for name, _ in entries)
    lines = [
        "// The HTML named character references that end in \";\", sorted by their bytes: the name",
        "// without \"&\" and \";\", its first code point and its second one (0 for none). Written by",
        "// scripts/make-html-names.py; do not edit, run the script.",
        "//",
        f"// {len(entries)} names, the longest {longest} bytes long.",
    ]
    for name, points in entries:
        first = points[0]
        second = points[1] if len(points) > 1 else 0
        lines.append(f'TES_HTML_NAME("{name}", 0x{first:05X}, 0x{second:04X})')
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description="Writes " + TARGET_NAME + ".")
    parser.add_argument("--check", action="store_true", help="exit 1 when the file is not what would be written")
    args = parser.parse_args()

    text = render(names())
    if args.check:
        try:
            current = TARGET.read_text(encoding="utf-8")
        except OSError:
            current = None
        if current != text:
            print(f"{TARGET_NAME} is not what scripts/make-html-names.py writes: run it", file=sys.stderr)
            return 1
        return 0
    TARGET.write_text(text, encoding="utf-8", newline="\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
