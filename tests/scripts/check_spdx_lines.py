#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fails unless every source, header, script and CMake file that git tracks under ROOT opens
with the SPDX licence line in the comment form of its language (after the "#!" line of a
script).  Exits with 77 (which CTest reports as skipped) when ROOT is not a git checkout.

usage: check_spdx_lines.py ROOT"""
import fnmatch
import os
import subprocess
import sys

SKIPPED = 77
IDENTIFIER = "SPDX-License-Identifier: MIT"
# The public C headers stay C89, so C files use block comments.
C_LINE = "/* %s */" % IDENTIFIER
CPP_LINE = "// " + IDENTIFIER
HASH_LINE = "# " + IDENTIFIER

# File names and the line each must open with; the first pattern that matches decides.
KINDS = [
    ("*.h", C_LINE), ("*.c", C_LINE), ("*.map", C_LINE),
    ("*.cpp", CPP_LINE), ("*.hpp", CPP_LINE), ("*.inc", CPP_LINE), ("*.js", CPP_LINE),
    ("*.py", HASH_LINE), ("*.sh", HASH_LINE), ("*.cmake", HASH_LINE), ("*.in", HASH_LINE),
    ("CMakeLists.txt", HASH_LINE), ("*.supp", HASH_LINE), (".clang-format", HASH_LINE),
    (".gitignore", HASH_LINE),
]
# Data the standards, the fuzzers and the self-tests read: copied or generated text, not
# sources.
DATA_DIRECTORIES = ("data/", "fuzz/corpus/", "tests/programs/expected/")


def tracked_files(root):
    """The files git tracks under root, or None when root is not a git checkout."""
    try:
        listing = subprocess.run(["git", "-C", root, "ls-files", "-z"], capture_output=True,
                                 check=True)
    except (OSError, subprocess.CalledProcessError):
        return None
    return [name for name in listing.stdout.decode().split("\0") if name]


def first_lines(path):
    with open(path, "rb") as f:
        return [f.readline().decode(errors="replace").rstrip("\r\n") for _ in range(2)]


def expected_line(name, lines):
    """The line the file must open with, or None when it is not a source file."""
    base = os.path.basename(name)
    for pattern, line in KINDS:
        if fnmatch.fnmatchcase(base, pattern):
            return line
    if "." not in base and lines[0].startswith("#!"):  # a script named without a suffix
        return HASH_LINE
    return None


root = sys.argv[1]
files = tracked_files(root)
if files is None:
    print(f"{root} is not a git checkout: the SPDX lines are not checked")
    sys.exit(SKIPPED)

checked, missing = 0, []
for name in files:
    path = os.path.join(root, name)
    if name.startswith(DATA_DIRECTORIES) or not os.path.isfile(path):
        continue
    lines = first_lines(path)
    wanted = expected_line(name, lines)
    if wanted is None:
        continue
    checked += 1
    opening = lines[1] if lines[0].startswith("#!") else lines[0]
    if opening != wanted:
        missing.append(f"{name}: opens with {opening!r}, not {wanted!r}")
for problem in missing:
    print(problem)
print(f"{checked} files checked, {len(missing)} without the SPDX line")
sys.exit(1 if missing else 0)
