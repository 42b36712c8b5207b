#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Compares the library's RFC 3454 tables, code point by code point over U+0000..U+10FFFF,
with independent sources: Python's stringprep module for the set tables and B.1, the C
and F entries of the Unicode 3.2.0 CaseFolding file for B.3 (Python's map_table_b3 falls
back to the current Unicode's lower() and so is no oracle for it), and for B.2 the
construction of RFC 3454 appendix B.2 applied to that case folding with the Unicode 3.2.0
NFKC of Python's unicodedata.ucd_3_2_0.

usage: check_stringprep_tables.py DUMP_PROGRAM CASEFOLDING_FILE
"""
import stringprep
import subprocess
import sys
from unicodedata import ucd_3_2_0

CODE_POINTS = 0x110000

SET_ORACLES = {
    "A.1": stringprep.in_table_a1,
    "B.1": stringprep.in_table_b1,
    "C.1.1": stringprep.in_table_c11,
    "C.1.2": stringprep.in_table_c12,
    "C.2.1": stringprep.in_table_c21,
    "C.2.2": stringprep.in_table_c22,
    "C.3": stringprep.in_table_c3,
    "C.4": stringprep.in_table_c4,
    "C.5": stringprep.in_table_c5,
    "C.6": stringprep.in_table_c6,
    "C.7": stringprep.in_table_c7,
    "C.8": stringprep.in_table_c8,
    "C.9": stringprep.in_table_c9,
    "D.1": stringprep.in_table_d1,
    "D.2": stringprep.in_table_d2,
}


def read_tables(program):
    listing = subprocess.run([program], check=True, capture_output=True, text=True).stdout
    tables, current = {}, None
    for line in listing.splitlines():
        fields = line.split()
        if fields[0] == "table":
            current = tables[fields[1]] = []
        else:
            start, end, *mapping = (int(f, 16) for f in fields)
            current.append((start, end, mapping))
    return tables


def mapping_of(rows):
    """{code point: replacement} over every code point the rows cover."""
    return {c: tuple(mapping) for start, end, mapping in rows for c in range(start, end + 1)}


def membership(rows):
    member = bytearray(CODE_POINTS)
    for start, end, _ in rows:
        member[start:end + 1] = b"\x01" * (end - start + 1)
    return bytes(member)


def case_folding(path):
    """The C (common) and F (full) foldings of the Unicode 3.2.0 CaseFolding file."""
    folding = {}
    with open(path, encoding="latin-1") as f:  # comments hold a few non-ASCII bytes
        for line in f:
            line = line.split("#")[0].strip()
            if not line:
                continue
            code, status, mapping = (field.strip() for field in line.split(";")[:3])
            if status in ("C", "F"):
                folding[int(code, 16)] = tuple(int(c, 16) for c in mapping.split())
    return folding


def b2_mapping(ch, b3):
    """RFC 3454 B.2 of one character: its case folding (B.3 above) closed under NFKC."""
    def fold(text):
        return "".join("".join(map(chr, b3.get(ord(c), (ord(c),)))) for c in text)

    folded = fold(ch)
    normalized = ucd_3_2_0.normalize("NFKC", folded)
    refolded = ucd_3_2_0.normalize("NFKC", fold(normalized))
    return refolded if refolded != normalized else folded


def b2_construction(b3):
    """RFC 3454 B.2 over every code point but the surrogates."""
    b2 = {}
    for c in range(CODE_POINTS):
        if 0xD800 <= c <= 0xDFFF:
            continue
        mapped = b2_mapping(chr(c), b3)
        if mapped != chr(c):
            b2[c] = tuple(map(ord, mapped))
    return b2


def report(name, differences):
    for line in differences[:20]:
        print(f"{name}: {line}")
    if differences:
        print(f"{name}: {len(differences)} differences")
    return bool(differences)


def main():
    program, casefolding_path = sys.argv[1], sys.argv[2]
    tables = read_tables(program)
    failed = False
    characters = [chr(c) for c in range(CODE_POINTS)]
    for name, oracle in SET_ORACLES.items():
        expected = bytes(map(oracle, characters))
        actual = membership(tables[name])
        failed |= report(name, [f"U+{c:04X} library {actual[c]} oracle {expected[c]}"
                                for c in range(CODE_POINTS) if actual[c] != expected[c]])
    failed |= report("B.1", [f"U+{c:04X} maps to {m}" for c, m in mapping_of(tables["B.1"]).items()
                             if m])

    folding = case_folding(casefolding_path)
    for name, expected in (("B.3", folding), ("B.2", b2_construction(folding))):
        actual = mapping_of(tables[name])
        failed |= report(name, [f"U+{c:04X} library {actual.get(c)} oracle {expected.get(c)}"
                                for c in sorted(set(actual) | set(expected))
                                if actual.get(c) != expected.get(c)])
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
