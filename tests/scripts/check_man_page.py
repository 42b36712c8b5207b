#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Renders manual pages with groff, every warning turned on, and fails when groff warns or
fails.  Exits with 77 (which CTest reports as skipped) when groff is not installed.

usage: check_man_page.py PAGE..."""
import shutil
import subprocess
import sys

SKIPPED = 77

groff = shutil.which("groff")
if groff is None:
    print("groff is not installed: the manual pages are not rendered")
    sys.exit(SKIPPED)

failed = False
for page in sys.argv[1:]:
    run = subprocess.run([groff, "-ww", "-man", "-Tutf8", "-z", page], capture_output=True,
                         text=True)
    if run.returncode != 0 or run.stderr:
        print(f"{page}: groff exits with {run.returncode}")
        print(run.stderr.rstrip())
        failed = True
    else:
        print(f"{page}: rendered without a warning")
sys.exit(1 if failed else 0)
