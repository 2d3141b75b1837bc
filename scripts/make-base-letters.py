#!/usr/bin/env python3
"""Writes text/BaseLetters.inc, the base letter of every Latin letter with diacritics that
Windows-1252 lacks, for the strip-eight-bit operation.

A letter's base letter is the first character of its full canonical decomposition, when that
is an ASCII letter and every character after it is a combining mark (z with acute, c with
caron, u with diaeresis and acute...). A few Latin letters have no decomposition but an
obvious base letter: those with a stroke or a bar (L, D, H, T) and the dotless i. Only
characters whose Unicode name begins with "LATIN" count, so that no Greek or Cyrillic letter
becomes a Latin one; the characters that Windows-1252 holds are left to the byte table.

The data is the Unicode Character Database's UnicodeData.txt, as Debian's unicode-data package
installs it.

    make-base-letters.py            writes the file
    make-base-letters.py --check    exits 1 when the file differs from what would be written
"""
import argparse
import pathlib
import sys

DEFAULT_DATA = "/usr/share/unicode/UnicodeData.txt"
TARGET = pathlib.Path(__file__).resolve().parent.parent / "text" / "BaseLetters.inc"
TARGET_NAME = "text/BaseLetters.inc"

# Latin letters without a decomposition whose base letter is plain to every reader.
UNDECOMPOSED = {
    0x0110: "D", 0x0111: "d",  # D with stroke
    0x0126: "H", 0x0127: "h",  # H with stroke
    0x0131: "i",               # dotless i
    0x0141: "L", 0x0142: "l",  # L with stroke
    0x0166: "T", 0x0167: "t",  # T with stroke
}

# Code points that a range may skip before a new range is better than filler.
MAX_GAP = 256
# Code points per line of the written table.
PER_LINE = 64
# What the table holds for a character that stays.
STAYS = "."


def read_data(path):
    """Each code point's fields: name, general category, decomposition."""
    chars = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split(";")
            if len(fields) < 6:
                continue
            chars[int(fields[0], 16)] = (fields[1], fields[2], fields[5])
    return chars


def full_decomposition(cp, chars):
    """The full canonical decomposition of cp: the character itself when it has none."""
    decomposition = chars[cp][2] if cp in chars else ""
    if not decomposition or decomposition.startswith("<"):  # none, or a compatibility one
        return [cp]
    out = []
    for part in decomposition.split():
        out += full_decomposition(int(part, 16), chars)
    return out


def in_windows_1252(cp):
    try:
        chr(cp).encode("cp1252")
        return True
    except UnicodeEncodeError:
        return False


def base_letter(cp, chars):
    """The 7-bit base letter of cp, or None."""
    name, _, _ = chars[cp]
    if not name.startswith("LATIN") or in_windows_1252(cp):
        return None
    if cp in UNDECOMPOSED:
        return UNDECOMPOSED[cp]
    parts = full_decomposition(cp, chars)
    first, marks = parts[0], parts[1:]
    if not marks or not (0x41 <= first <= 0x5A or 0x61 <= first <= 0x7A):
        return None
    if not all(m in chars and chars[m][1].startswith("M") for m in marks):
        return None
    return chr(first)


def ranges(letters):
    """The code points that have a base letter, in ranges [first, last] split at wide gaps."""
    out = []
    for cp in sorted(letters):
        if out and cp - out[-1][1] <= MAX_GAP:
            out[-1][1] = cp
        else:
            out.append([cp, cp])
    return out


def render(letters):
    lines = [
        "// The base letter of every Latin letter with diacritics that Windows-1252 lacks, by code",
        "// point. Written by scripts/make-base-letters.py from the Unicode Character Database; do not",
        "// edit, run the script.",
        "//",
        "// Each range holds, for the code points first on, the 7-bit letter that the character",
        f"// becomes, or '{STAYS}' where it stays itself.",
        "constexpr BaseLetterRange kBaseLetterRanges[] = {",
    ]
    for first, last in ranges(letters):
        start = first - first % PER_LINE
        lines.append(f"    {{0x{start:04X},")
        for line_start in range(start, last + 1, PER_LINE):
            row = "".join(letters.get(cp, STAYS) for cp in range(line_start, min(line_start + PER_LINE, last + 1)))
            lines.append(f'     "{row}"  // U+{line_start:04X}')
        lines.append("    },")
    lines.append("};")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description="Writes " + TARGET_NAME + ".")
    parser.add_argument("--data", default=DEFAULT_DATA, help="UnicodeData.txt (default: %(default)s)")
    parser.add_argument("--check", action="store_true", help="exit 1 when the file is not what would be written")
    args = parser.parse_args()

    try:
        chars = read_data(args.data)
    except OSError as e:
        print(f"make-base-letters: cannot read the Unicode data: {e}", file=sys.stderr)
        return 2
    letters = {cp: b for cp in chars if (b := base_letter(cp, chars))}
    text = render(letters)

    if args.check:
        try:
            current = TARGET.read_text(encoding="utf-8")
        except OSError:
            current = None
        if current != text:
            print(f"{TARGET_NAME} is not what scripts/make-base-letters.py writes: run it", file=sys.stderr)
            return 1
        return 0
    TARGET.write_text(text, encoding="utf-8", newline="\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
