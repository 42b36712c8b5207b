#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Wall time of `xnprep to-ascii` end to end (reading standard input, converting, writing
standard output) with --jobs 1 and --jobs 2, for 1,000,000 generated ASCII names and
1,000,000 internationalized ones, beside the time of the library's idna_to_ascii_8z alone on
one thread on the same names (bench/names_bench).  The names come from a fixed seed, so
every run sees the same input.

Usage: bench/cli_bulk.py [--build DIR] [--ascii N] [--idn N] [--runs N] [--jobs N,N...]
"""
import argparse
import json
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

SEED = 20260101

TLDS = ["com", "org", "net", "de", "fr", "jp", "example", "info", "no"]
LDH = "abcdefghijklmnopqrstuvwxyz0123456789"

# Runs of code points that Nameprep accepts as they are (assigned in Unicode 3.2, already
# case-folded and in NFKC, none prohibited), one script per label.
SCRIPTS = [
    [chr(c) for c in range(0x00E0, 0x00FF) if c != 0x00F7],  # Latin-1 small letters
    [chr(c) for c in range(0x03B1, 0x03CA) if c != 0x03C2],  # Greek small letters
    [chr(c) for c in range(0x0430, 0x0450)],  # Cyrillic small letters
    [chr(c) for c in range(0x3041, 0x3094)],  # Hiragana
    [chr(c) for c in range(0x4E00, 0x9FA6)],  # CJK unified ideographs
    [chr(c) for c in range(0xAC00, 0xD7A4)],  # Hangul syllables
    [chr(c) for c in list(range(0x0628, 0x063B)) + list(range(0x0641, 0x064B))],  # Arabic
]


def ascii_label(rng):
    length = rng.randint(3, 12)
    return "".join(rng.choice(LDH[:26] if i in (0, length - 1) else LDH)
                   for i in range(length))


def ascii_name(rng):
    labels = [ascii_label(rng) for _ in range(rng.randint(1, 3))]
    return ".".join(labels + [rng.choice(TLDS)])


def idn_name(rng):
    script = rng.choice(SCRIPTS)
    label = "".join(rng.choice(script) for _ in range(rng.randint(2, 8)))
    labels = [label]
    if rng.random() < 0.5:
        labels.insert(0, ascii_label(rng))
    return ".".join(labels + [rng.choice(TLDS)])


def write_names(path, count, make, rng):
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        for _ in range(count):
            out.write(make(rng))
            out.write("\n")


def time_tool(tool, path, jobs, runs):
    """The wall seconds of each run of the tool on the names of path, on `jobs` threads."""
    walls = []
    for _ in range(runs):
        with open(path, "rb") as names, open(os.devnull, "wb") as sink, \
                tempfile.TemporaryFile() as errors:
            start = time.perf_counter()
            status = subprocess.call([tool, "to-ascii", "--jobs", str(jobs)], stdin=names,
                                     stdout=sink, stderr=errors)
            walls.append(time.perf_counter() - start)
            if status != 0:
                errors.seek(0)
                sys.exit(f"xnprep to-ascii failed on {path}:\n"
                         + errors.read(2000).decode(errors="replace"))
    return walls


def library_rate(bench, path):
    if not os.path.exists(bench):
        return None
    done = subprocess.run(
        [bench, "--benchmark_format=json", "--benchmark_repetitions=3",
         "--benchmark_report_aggregates_only=true"],
        env=dict(os.environ, XNPREP_NAMES=path), capture_output=True, text=True, check=True)
    for run in json.loads(done.stdout)["benchmarks"]:
        if run.get("aggregate_name") == "median":
            return run["items_per_second"]
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build", help="the build directory")
    parser.add_argument("--ascii", type=int, default=1_000_000)
    parser.add_argument("--idn", type=int, default=1_000_000)
    parser.add_argument("--runs", type=int, default=5,
                        help="runs of the tool for each --jobs; best and median shown")
    parser.add_argument("--jobs", default="1,2", help="the --jobs values to run, by commas")
    args = parser.parse_args()
    tool = os.path.join(args.build, "cli", "xnprep")
    bench = os.path.join(args.build, "bench", "names_bench")
    jobs_list = [int(jobs) for jobs in args.jobs.split(",")]

    rng = random.Random(SEED)
    with tempfile.TemporaryDirectory() as tmp:
        sets = [("ASCII", args.ascii, ascii_name), ("internationalized", args.idn, idn_name)]
        print("seconds of wall time, best (median) of the runs; -j N: xnprep to-ascii --jobs N "
              "end to end;\nlibrary: idna_to_ascii_8z alone on one thread, by CPU time "
              "(median of 3); speed-up: best -j 1 over best -j N")
        header = f"{'names':<18} {'count':>9} {'bytes':>11}"
        for jobs in jobs_list:
            header += f" {'-j ' + str(jobs):>15}"
        header += f" {'library':>8}"
        for jobs in jobs_list[1:]:
            header += f" {'speed-up -j ' + str(jobs):>15}"
        print(header)
        for label, count, make in sets:
            path = os.path.join(tmp, label + ".txt")
            write_names(path, count, make, rng)
            best = {}
            row = f"{label:<18} {count:9,} {os.path.getsize(path):11,}"
            for jobs in jobs_list:
                walls = time_tool(tool, path, jobs, args.runs)
                best[jobs] = min(walls)
                row += f" {f'{best[jobs]:.3f} ({statistics.median(walls):.3f})':>15}"
            lib_rate = library_rate(bench, path)
            row += f" {count / lib_rate:8.3f}" if lib_rate else f" {'(none)':>8}"
            for jobs in jobs_list[1:]:
                row += f" {best[jobs_list[0]] / best[jobs]:15.2f}"
            print(row)


if __name__ == "__main__":
    main()
