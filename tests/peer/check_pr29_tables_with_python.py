#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Compares the committed PR#29 tables with Python's own Unicode 3.2.0 database
(unicodedata.ucd_3_2_0), which is compiled independently of the data files the generator
reads:
  - the marks must be exactly the code points of non-zero combining class;
  - the pairs (starter, final) of all rows must be exactly the pairs of combining class 0
    characters that NFC composes into one character, Hangul included.

Usage: check_pr29_tables_with_python.py lib/pr29/tables/pr29_tables.hpp
"""
import re
import sys
from unicodedata import ucd_3_2_0 as ucd

text = open(sys.argv[1], encoding="ascii").read()


def code_points(name):
    body = re.search(r"\b%s\[\] = \{(.*?)\};" % name, text, re.S).group(1)
    values = [int(v, 16) for v in re.findall(r"0x([0-9A-F]+)", body)]
    return values


table_marks = set(code_points("pr29_marks"))
table_pairs = set()
row = 1
while re.search(r"\bpr29_row%d_first\[\]" % row, text):
    for first in code_points("pr29_row%d_first" % row):
        for last in code_points("pr29_row%d_last" % row):
            table_pairs.add((first, last))
    row += 1

all_code_points = range(0x110000)
marks = {c for c in all_code_points if ucd.combining(chr(c)) != 0}

pairs = set()
for c in all_code_points:
    if 0xD800 <= c <= 0xDFFF:
        continue
    decomposed = ucd.normalize("NFD", chr(c))
    if len(decomposed) == 2 and 0xAC00 <= c <= 0xD7A3:
        candidates = [decomposed]  # LV = L + V
    elif len(decomposed) == 3 and 0xAC00 <= c <= 0xD7A3:
        candidates = [ucd.normalize("NFC", decomposed[:2]) + decomposed[2]]  # LVT = LV + T
    else:
        field = ucd.decomposition(chr(c)).split()
        if len(field) != 2 or field[0].startswith("<"):
            continue
        candidates = ["".join(chr(int(v, 16)) for v in field)]
    for pair in candidates:
        a, b = pair
        if ucd.combining(a) == 0 and ucd.combining(b) == 0 and \
                ucd.normalize("NFC", pair) == chr(c):
            pairs.add((ord(a), ord(b)))

failed = False
for name, mine, oracle in (("marks", table_marks, marks), ("pairs", table_pairs, pairs)):
    for item in sorted(mine - oracle):
        print("%s: in the table only: %s" % (name, item))
        failed = True
    for item in sorted(oracle - mine):
        print("%s: in Python's Unicode 3.2.0 only: %s" % (name, item))
        failed = True
    print("%s: %d in the table, %d in Python's Unicode 3.2.0" % (name, len(mine), len(oracle)))
sys.exit(1 if failed else 0)
