#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fails unless the shared library's dynamic symbol table defines exactly the names of the
version script (all its nodes), and those are exactly the names that symbols-test links: the public C
interface, and nothing of the C++ internals.

usage: check_exports.py LIBRARY VERSION_SCRIPT SYMBOLS_TEST_SOURCE"""
import re
import subprocess
import sys

library, version_script, symbols_test = sys.argv[1], sys.argv[2], sys.argv[3]
script = open(version_script).read()
# The names under "global:" in every version node.
script = re.sub(r"/\*.*?\*/", "", script, flags=re.S)
wanted = set()
for global_part in re.findall(r"global:(.*?)(?:local:|})", script, flags=re.S):
    wanted |= set(re.findall(r"[A-Za-z_][A-Za-z0-9_]*", global_part))

listing = subprocess.run(["nm", "-D", "--defined-only", library], check=True,
                         capture_output=True, text=True).stdout
exported = set()
for line in listing.splitlines():
    fields = line.split()
    if len(fields) == 3 and fields[1] != "A":  # "A" marks the version node itself
        exported.add(fields[2].split("@")[0])

source = open(symbols_test).read()
linked = set(re.findall(r"assert_symbol_exists\((?:address_of\()?([a-z_0-9A-Z]+)\)", source))
for name in sorted(wanted ^ linked):
    print("in only one of the version script and symbols-test:", name)

missing, extra = sorted(wanted - exported), sorted(exported - wanted)
for name in missing:
    print("not exported:", name)
for name in extra:
    print("exported but not public:", name)
print(f"{len(exported)} exported, {len(wanted)} public, {len(linked)} linked by symbols-test")
sys.exit(1 if missing or extra or wanted != linked else 0)
