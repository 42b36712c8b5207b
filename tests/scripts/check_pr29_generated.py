#!/usr/bin/env python3
"""Fails unless tools/gen_pr29_tables.py, run afresh on the Unicode data, writes exactly
the committed lib/data/pr29_tables.hpp.

Usage: check_pr29_generated.py SOURCE_DIR
"""
import os
import subprocess
import sys
import tempfile

source = sys.argv[1]
committed = os.path.join(source, "lib", "data", "pr29_tables.hpp")
with tempfile.TemporaryDirectory() as scratch:
    fresh = os.path.join(scratch, "pr29_tables.hpp")
    subprocess.run([sys.executable, os.path.join(source, "tools", "gen_pr29_tables.py"),
                    os.path.join(source, "data", "unicode-3.2.0"), fresh], check=True)
    with open(fresh, "rb") as f:
        wanted = f.read()
with open(committed, "rb") as f:
    if f.read() != wanted:
        sys.exit("lib/data/pr29_tables.hpp differs from what tools/gen_pr29_tables.py writes")
print("lib/data/pr29_tables.hpp is up to date")
