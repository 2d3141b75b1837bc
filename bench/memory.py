#!/usr/bin/env python3
"""Measures the filter's peak memory and time, as a whole process, for every operation and the
options that change its memory, on a mail-like input of each kind that the filter reads.

usage: bench/memory.py BUILD_DIR [--size MB] [--quick] [--tessarel PROGRAM] [--only WORD]

The inputs, all of SIZE megabytes (64 unless told): the quoted mail in Windows-1252, read as
such; the same mail in UTF-8 (every character has a Windows-1252 byte); that UTF-8 mail with
one emoji near its start, so that the whole text holds a character that Windows-1252 lacks; and
the mail with its small letters written in Greek, most of its characters then ones that
Windows-1252 lacks. The quoted-printable and HTML decodings read the matching mail-like inputs
in the same forms; the filling also reads the plain mail with no line end at all, one line of
SIZE megabytes.

For each run it prints the peak resident memory of the process (GNU time's "maximum resident
set size") as a ratio to the input's size, the bound that the filter keeps to (2 times the
input plus 16 MB for text that Windows-1252 can hold, 3 times plus 16 MB otherwise), and the
best wall time of a few runs as a ratio to that of copycat on the same input (a program that
only reads its input, copies it in memory and writes it: 1.0 is the speed of a copy).
--tessarel times another build of the filter against the same inputs; --only keeps the runs whose
operation and options hold WORD (say --only --keep-structure).
"""
import os
import subprocess
import sys
import tempfile
import time

args = sys.argv[1:]
build = args[0] if args and not args[0].startswith("--") else "build/native"


def option(name, default):
    return args[args.index(name) + 1] if name in args else default


size = int(option("--size", "64")) << 20
quick = "--quick" in args
only = option("--only", "")
tessarel = option("--tessarel", os.path.join(build, "tessarel"))
copycat = os.path.join(build, "bench", "copycat")
make_inputs = os.path.join(build, "bench", "make_inputs")
MB = 1 << 20
EMOJI = "\U0001F600".encode("utf-8")
LONG_SYMBOL = "x" * 1000

# operation and its options; the inputs they read
OPERATIONS = [
    (["remove-quote-marks"], "quoted"),
    (["remove-line-breaks"], "quoted"),
    (["remove-soft-breaks"], "quoted-printable"),
    (["decode-html-entities"], "html"),
    (["decode-quoted-printable"], "quoted-printable"),
    (["strip-eight-bit"], "quoted"),
    (["reformat-paragraphs"], "quoted"),
    (["reformat-paragraphs", "--width", "1"], "quoted"),
    (["reformat-paragraphs"], "one-line"),
    (["reformat-paragraphs", "--width", "1"], "one-line"),
    (["add-quote-marks"], "quoted"),
    (["add-quote-marks", "--quote-symbol", LONG_SYMBOL], "quoted"),
    (["add-quote-marks", "--quote-symbol", "\u2192 "], "quoted"),
    (["chain", "1,2,3,4,5,6,7,8"], "quoted"),
    (["chain", "1,3,5,7,8"], "quoted-printable"),
    (["remove-line-breaks", "--keep-structure"], "quoted"),
    (["reformat-paragraphs", "--keep-structure"], "quoted"),
    (["reformat-paragraphs", "--keep-structure"], "one-line"),
    (["chain", "1,3,5,7,8", "--keep-structure"], "quoted-printable"),
]

# the forms of each input: name, encoding option, whether Windows-1252 can hold it
FORMS = [("cp1252", "windows-1252", True), ("utf-8", "utf-8", True), ("utf-8+emoji", "utf-8", False),
         ("utf-8 greek", "utf-8", False)]
# every small Latin letter as a Greek one, which Windows-1252 lacks: two bytes a letter
GREEK = str.maketrans("abcdefghijklmnopqrstuvwxyz", "αβψδεφγηιξ"
                      "κλμνοπςρστθωχχυζ")


def make(kind, form, path):
    """Writes the input of that kind and form, of exactly the size asked for."""
    if kind == "one-line":  # the plain mail with no line end at all
        text = subprocess.run([make_inputs, "plain", str(size)], stdout=subprocess.PIPE, check=True).stdout
        text = text.replace(b"\r\n", b"  ")
    else:
        text = subprocess.run([make_inputs, kind, str(size)], stdout=subprocess.PIPE, check=True).stdout
    if form != "cp1252":
        text = text.decode("cp1252")
        if form.endswith("greek"):
            text = text.translate(GREEK)
        text = text.encode("utf-8")
        if form.endswith("emoji"):
            line = text.find(b"\n") + 1  # the start, in a text of one line
            text = text[:line] + EMOJI + text[line:]
        # Cut back to the size at a character's end, so that every form is as long as the others.
        cut = min(size, len(text))
        while cut < len(text) and text[cut] & 0xC0 == 0x80:
            cut -= 1
        text = text[:cut] + b"a" * (size - cut)
    with open(path, "wb") as out:
        out.write(text)


def run(command, path):
    """The best wall time in seconds over a few runs, and the peak resident memory in bytes
    under GNU time (a small parent: Linux carries a process's peak over its exec)."""
    repeats = 1 if quick else 3
    best = float("inf")
    for _ in range(repeats):
        with open(path, "rb") as stdin:
            start = time.perf_counter()
            done = subprocess.run(command, stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            elapsed = time.perf_counter() - start
        if done.returncode != 0:
            return None, None, done.stderr.decode("utf-8", "replace").strip()
        best = min(best, elapsed)
    with tempfile.NamedTemporaryFile("r") as report:
        with open(path, "rb") as stdin:
            subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name] + command, stdin=stdin,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        peak = int(report.read().split()[-1]) * 1024
    return best, peak, ""


def main():
    workdir = tempfile.mkdtemp(prefix="tessarel-memory-")
    try:
        inputs = {}
        operations = [(o, kind) for o, kind in OPERATIONS if not only or any(only in a for a in o)]
        for kind in sorted({kind for _, kind in operations}):
            for form, _, _ in FORMS:
                path = os.path.join(workdir, f"{kind}-{form}")
                make(kind, form, path)
                inputs[kind, form] = path
        copy_times = {key: run([copycat], path)[0] for key, path in inputs.items()}
        print(f"input: {size / MB:.0f} MB of each kind; peak and bound as multiples of the input's size")
        print(f"{'operation':44} {'input':30} {'peak':>6} {'bound':>6} {'vs copycat':>10}")
        for operation, kind in operations:
            for form, encoding, narrow in FORMS:
                if "\u2192" in "".join(operation) and encoding != "utf-8":
                    continue
                path = inputs[kind, form]
                best, peak, error = run([tessarel] + operation + ["--encoding", encoding], path)
                shown = " ".join(a if len(a) < 40 else f"<{len(a)} x {a[0]}>" for a in operation)
                label = f"{kind} {form}"
                if best is None:
                    print(f"{shown:44} {label:30} failed: {error}", flush=True)
                    continue
                bound = (2 if narrow else 3) + 16 * MB / size
                print(f"{shown:44} {label:30} {peak / size:6.2f} {bound:6.2f} {copy_times[kind, form] / best:10.2f}",
                      flush=True)
    finally:
        for name in os.listdir(workdir):
            os.remove(os.path.join(workdir, name))
        os.rmdir(workdir)


if __name__ == "__main__":
    main()
