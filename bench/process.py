#!/usr/bin/env python3
"""Times the filter as a whole process against a program that only reads, copies and writes
(copycat) and against the usual tools for each job, on 32 KB and 64 MB mail-like inputs.

usage: bench/process.py BUILD_DIR [--quick] [--only WORD]

--only keeps the jobs whose operation and options hold WORD (say --only --keep-structure).

Every figure comes from this one run: the best of several runs of each command, its peak
memory, and the ratios "speed against copycat" (copycat's time / the filter's; 1.0 is as fast
as copying) and "times faster than the tool" (the tool's time / the filter's).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

build = sys.argv[1] if len(sys.argv) > 1 else "build/native"
quick = "--quick" in sys.argv
only = sys.argv[sys.argv.index("--only") + 1] if "--only" in sys.argv else ""
tessarel = os.path.join(build, "tessarel")
copycat = os.path.join(build, "bench", "copycat")
make_inputs = os.path.join(build, "bench", "make_inputs")

SIZES = [32 << 10, 64 << 20]
PERL_QP = ["perl", "-MMIME::QuotedPrint", "-0777", "-ne", "print decode_qp($_)"]
PYTHON_QP = ["python3", "-c", "import quopri,sys; sys.stdout.buffer.write(quopri.decodestring(sys.stdin.buffer.read()))"]
PERL_HTML = ["perl", "-MHTML::Entities", "-0777", "-ne", "print decode_entities($_)"]
PERL_HTML_UTF8 = ["perl", "-CSD", "-MHTML::Entities", "-0777", "-ne", "print decode_entities($_)"]
PYTHON_HTML_UTF8 = ["python3", "-c", "import html,sys; sys.stdout.buffer.write(html.unescape(sys.stdin.buffer.read().decode('utf-8')).encode('utf-8'))"]
PYTHON_HTML = ["python3", "-c", "import html,sys; sys.stdout.buffer.write(html.unescape(sys.stdin.buffer.read().decode('latin-1')).encode('latin-1','replace'))"]

# operation, input kind, peers (name, command); the inputs are Windows-1252 unless their kind
# ends in -utf8, and their line ends CR LF unless it ends in -lf
JOBS = [
    ("remove-quote-marks", "quoted", [("sed", ["sed", "-E", "s/^(> ?)+//"])]),
    ("add-quote-marks", "plain", [("sed", ["sed", "s/^/> /"])]),
    ("remove-line-breaks", "quoted", [("perl", ["perl", "-0777", "-pe", r"s/^(> ?)+//mg; s/(?<!\r\n)\r\n(?!\r\n)/ /g"])]),
    ("remove-soft-breaks", "quoted-printable", [("perl", ["perl", "-0777", "-pe", r"s/=\r\n//g"])]),
    ("decode-quoted-printable", "quoted-printable", [("perl MIME::QuotedPrint", PERL_QP), ("python quopri", PYTHON_QP)]),
    ("decode-quoted-printable", "quoted-printable-utf8", [("perl MIME::QuotedPrint", PERL_QP), ("python quopri", PYTHON_QP)]),
    ("strip-eight-bit", "plain", [("iconv //TRANSLIT", ["iconv", "-f", "WINDOWS-1252", "-t", "ASCII//TRANSLIT"])]),
    ("reformat-paragraphs", "quoted", [("GNU fmt", ["fmt", "-w", "72"]), ("par", ["par", "72"])]),
    ("remove-quote-marks", "quoted-lf", [("sed", ["sed", "-E", "s/^(> ?)+//"])]),
    ("remove-line-breaks", "quoted-lf", [("perl", ["perl", "-0777", "-pe", r"s/^(> ?)+//mg; s/(?<!\n)\n(?!\n)/ /g"])]),
    ("reformat-paragraphs", "quoted-lf", [("GNU fmt", ["fmt", "-w", "72"]), ("par", ["par", "72"])]),
    ("reformat-paragraphs --keep-structure", "quoted", [("par", ["par", "72"])]),
    ("decode-html-entities", "html", [("perl HTML::Entities", PERL_HTML), ("python html.unescape", PYTHON_HTML)]),
    ("decode-html-entities", "html-utf8", [("perl HTML::Entities", PERL_HTML_UTF8), ("python html.unescape", PYTHON_HTML_UTF8)]),
]


def run(command, path):
    """Best wall time in seconds over several runs, and peak resident memory in bytes.

    posix_spawn starts the command without first copying this Python process. The peak memory
    comes from one more run under GNU time: Linux carries a process's peak over its exec, so
    only a small parent like time gives the command's own."""
    size = os.path.getsize(path)
    repeats = (10 if quick else 100) if size < (1 << 20) else (2 if quick else 5)
    program = shutil.which(command[0]) or command[0]
    actions = [(os.POSIX_SPAWN_OPEN, 0, path, os.O_RDONLY, 0),
               (os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
               (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)]
    best, peak = float("inf"), 0
    for _ in range(repeats):
        start = time.perf_counter()
        pid = os.posix_spawn(program, command, os.environ, file_actions=actions)
        _, status, usage = os.wait4(pid, 0)
        elapsed = time.perf_counter() - start
        if status != 0:
            raise SystemExit(f"{' '.join(command)} failed on {path}")
        best = min(best, elapsed)
    if os.path.exists("/usr/bin/time"):
        with tempfile.NamedTemporaryFile("r") as report:
            with open(path, "rb") as stdin:
                subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name] + command, stdin=stdin,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            peak = int(report.read().split()[-1]) * 1024
    return best, peak


def main():
    workdir = tempfile.mkdtemp(prefix="tessarel-bench-")
    try:
        inputs = {}
        jobs = [job for job in JOBS if only in job[0]]
        for kind in sorted({job[1] for job in jobs}):
            for size in SIZES:
                path = os.path.join(workdir, f"{kind}-{size}")
                with open(path, "wb") as out:
                    subprocess.run([make_inputs, kind, str(size)], stdout=out, check=True)
                inputs[kind, size] = path
        print(f"{'operation':38} {'input':22} {'size':>6} {'filter ms':>10} {'copycat ms':>10} {'vs copycat':>10}"
              f" {'peak MB':>8} {'bound MB':>8}  times faster than each tool")
        for operation, kind, peers in jobs:
            for size in SIZES:
                path = inputs[kind, size]
                encoding = "utf-8" if kind.endswith("-utf8") else "windows-1252"
                mine, peak = run([tessarel] + operation.split() + ["--encoding", encoding], path)
                copy, _ = run([copycat], path)
                tools = []
                for name, command in peers:
                    if shutil.which(command[0]):
                        theirs, _ = run(command, path)
                        tools.append(f"{name} {theirs / mine:.2f}")
                label = "32 KB" if size < (1 << 20) else "64 MB"
                bound = 2 * size + (2 << 20)
                print(f"{operation:38} {kind:22} {label:>6} {mine * 1000:10.2f} {copy * 1000:10.2f} {copy / mine:10.2f}"
                      f" {peak / 1e6:8.1f} {bound / 1e6:8.1f}  {', '.join(tools)}", flush=True)
    finally:
        shutil.rmtree(workdir)


if __name__ == "__main__":
    main()
