#!/usr/bin/env python3
"""Runs a table generator into a temporary directory and fails unless its output equals the
committed file byte for byte.

usage: check_generated.py COMMITTED_FILE GENERATOR [GENERATOR ARGS...]
The generator is called as: python3 GENERATOR [GENERATOR ARGS...] --output TEMPORARY_FILE
"""
import difflib
import os
import subprocess
import sys
import tempfile

committed, generator, generator_args = sys.argv[1], sys.argv[2], sys.argv[3:]
with tempfile.TemporaryDirectory() as directory:
    fresh = os.path.join(directory, os.path.basename(committed))
    subprocess.run([sys.executable, generator, *generator_args, "--output", fresh], check=True)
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
