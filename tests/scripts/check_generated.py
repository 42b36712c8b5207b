#!/usr/bin/env python3
"""Runs a table generator into a temporary directory and fails unless its output equals the
committed file byte for byte.

usage: check_generated.py COMMITTED_FILE GENERATOR [GENERATOR ARGS...]
The generator is called as python3 GENERATOR [GENERATOR ARGS...], where the argument
@OUTPUT@ stands for the temporary file it is to write.
"""
import difflib
import os
import subprocess
import sys
import tempfile

committed, generator, generator_args = sys.argv[1], sys.argv[2], sys.argv[3:]
with tempfile.TemporaryDirectory() as directory:
    fresh = os.path.join(directory, os.path.basename(committed))
    arguments = [fresh if a == "@OUTPUT@" else a for a in generator_args]
    subprocess.run([sys.executable, generator, *arguments], check=True)
    with open(fresh, "rb") as f:
        generated = f.read()
with open(committed, "rb") as f:
    expected = f.read()
if generated != expected:
    diff = difflib.unified_diff(expected.decode(errors="replace").splitlines(),
                                generated.decode(errors="replace").splitlines(),
                                committed, "regenerated", lineterm="", n=1)
    for line in list(diff)[:40]:
        print(line)
    sys.exit(f"{committed} differs from what {generator} generates")
print(f"{committed} is up to date")
