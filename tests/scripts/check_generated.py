#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs a table generator into a temporary directory and fails unless every file it writes
equals the committed file byte for byte.

usage: check_generated.py GENERATOR [GENERATOR ARGS...]
The generator is called as python3 GENERATOR [GENERATOR ARGS...], where an argument @FILE@
names a committed file: the generator writes a temporary file in its place, which is then
compared with FILE.
"""
import difflib
import os
import subprocess
import sys
import tempfile


def committed_file(argument):
    return argument[1:-1] if len(argument) > 2 and argument[0] == argument[-1] == "@" else None


def differences(committed, fresh):
    with open(fresh, "rb") as f:
        generated = f.read()
    with open(committed, "rb") as f:
        expected = f.read()
    if generated == expected:
        return []
    return list(difflib.unified_diff(expected.decode(errors="replace").splitlines(),
                                     generated.decode(errors="replace").splitlines(),
                                     committed, "regenerated", lineterm="", n=1))


generator, generator_args = sys.argv[1], sys.argv[2:]
stale = []
with tempfile.TemporaryDirectory() as directory:
    outputs, arguments = [], []
    for argument in generator_args:
        committed = committed_file(argument)
        if committed is None:
            arguments.append(argument)
            continue
        fresh = os.path.join(directory, "%d-%s" % (len(outputs), os.path.basename(committed)))
        outputs.append((committed, fresh))
        arguments.append(fresh)
    subprocess.run([sys.executable, generator, *arguments], check=True)
    for committed, fresh in outputs:
        diff = differences(committed, fresh)
        if diff:
            print("\n".join(diff[:40]))
            stale.append(committed)
        else:
            print(f"{committed} is up to date")
if stale:
    sys.exit(f"{', '.join(stale)} differ from what {generator} generates")
