#!/usr/bin/env python3
"""Fails unless tools/gen_normalization_tables.py, run afresh into a temporary directory,
writes exactly the committed lib/data/normalization_tables.cpp.

Usage: check_normalization_tables.py SOURCE_DIR"""
import difflib
import os
import subprocess
import sys
import tempfile

source = sys.argv[1]
committed = os.path.join(source, "lib", "data", "normalization_tables.cpp")
data = os.path.join(source, "data", "unicode-3.2.0")
with tempfile.TemporaryDirectory() as temporary:
    fresh = os.path.join(temporary, "normalization_tables.cpp")
    subprocess.run([sys.executable, os.path.join(source, "tools", "gen_normalization_tables.py"),
                    os.path.join(data, "UnicodeData-3.2.0.txt"),
                    os.path.join(data, "CompositionExclusions-3.2.0.txt"), fresh], check=True)
    with open(fresh, encoding="ascii") as f:
        generated = f.read()
with open(committed, encoding="ascii") as f:
    current = f.read()
if generated != current:
    diff = difflib.unified_diff(current.splitlines(True), generated.splitlines(True),
                                committed, "regenerated")
    sys.stdout.writelines(list(diff)[:60])
    sys.exit(1)
print("lib/data/normalization_tables.cpp is up to date")
