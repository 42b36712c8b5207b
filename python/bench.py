#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Names per second of IDNA2003 ToASCII through the package, beside the standard library's
codec: single calls of xnprep.to_ascii in a list comprehension, xnprep.to_ascii_many over
the whole list, to_ascii_many over the two halves of the list on two threads at once, and
name.encode("idna") in a list comprehension, for generated ASCII and internationalized
names (those of bench/cli_bulk.py, from a fixed seed).  Rates are by wall time, of one run each; the load
average of the machine is printed beside them, as it weighs on every figure.

usage: python bench.py [--count N]     (run with the package installed)
"""
import argparse
import importlib.util
import os
import random
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
# The installed package, not its sources beside this script (they lack the extension).
sys.path = [p for p in sys.path if os.path.abspath(p or os.curdir) != HERE]
import xnprep  # noqa: E402


def name_generators():
    """ascii_name and idn_name of bench/cli_bulk.py, and its seed."""
    path = os.path.join(os.path.dirname(HERE), "bench", "cli_bulk.py")
    found = importlib.util.spec_from_file_location("cli_bulk", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module.ascii_name, module.idn_name, module.SEED


def timed(work):
    start = time.perf_counter()
    work()
    return time.perf_counter() - start


# Every method keeps its results in a list, as the bulk functions do: results thrown away
# at once would reuse the same memory, hot in the cache, and flatter the loops.
def single_calls(names):
    to_ascii = xnprep.to_ascii
    return [to_ascii(name) for name in names]


def bulk(names):
    xnprep.to_ascii_many(names)


def bulk_on_two_threads(names):
    half = len(names) // 2
    threads = [threading.Thread(target=xnprep.to_ascii_many, args=(part,))
               for part in (names[:half], names[half:])]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()


def standard_codec(names):
    return [name.encode("idna") for name in names]


METHODS = [("xnprep.to_ascii, single calls", single_calls),
           ("xnprep.to_ascii_many", bulk),
           ("xnprep.to_ascii_many, 2 threads", bulk_on_two_threads),
           ('name.encode("idna")', standard_codec)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--count", type=int, default=1_000_000, help="names of each kind")
    args = parser.parse_args()
    ascii_name, idn_name, seed = name_generators()
    rng = random.Random(seed)
    sets = [("ASCII", [ascii_name(rng) for _ in range(args.count)]),
            ("internationalized", [idn_name(rng) for _ in range(args.count)])]

    print(f"xnprep {xnprep.__version__}, {args.count:,} names of each kind, "
          f"{os.cpu_count()} CPUs, load average {os.getloadavg()[0]:.2f} at the start")
    print(f"{'names':<18} {'method':<34} {'names/s':>12} {'vs codec':>9}")
    for label, names in sets:
        rates = {title: args.count / timed(lambda: method(names)) for title, method in METHODS}
        codec_rate = rates[METHODS[-1][0]]
        for title, rate in rates.items():
            print(f"{label:<18} {title:<34} {rate:12,.0f} {rate / codec_rate:8.1f}x")
    print(f"load average {os.getloadavg()[0]:.2f} at the end")


if __name__ == "__main__":
    main()
