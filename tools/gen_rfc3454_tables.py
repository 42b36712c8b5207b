#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes lib/stringprep/tables/rfc3454_tables.inc: the seventeen tables of RFC 3454 (appendices A to D),
one row per listed entry, in the RFC's order.

Every table of the RFC stands between a "----- Start Table X -----" and a
"----- End Table X -----" line.  An entry is "XXXX" or "XXXX-YYYY" (a range), optionally
followed by "; mapping; comment" (tables B.x) or "; comment" (the others).  Adjacent
entries are never merged: the C++ table mirrors the RFC listing row for row.

usage: gen_rfc3454_tables.py [--rfc FILE] [--output FILE]
"""
import re

from generated_file import banner, fail, parse_arguments, write

# name in the RFC, C++ identifier suffix, whether the table maps, expected row count
TABLES = [
    ("A.1", "A_1", False, 396),
    ("B.1", "B_1", True, 27),
    ("B.2", "B_2", True, 1371),
    ("B.3", "B_3", True, 838),
    ("C.1.1", "C_1_1", False, 1),
    ("C.1.2", "C_1_2", False, 17),
    ("C.2.1", "C_2_1", False, 2),
    ("C.2.2", "C_2_2", False, 16),
    ("C.3", "C_3", False, 3),
    ("C.4", "C_4", False, 18),
    ("C.5", "C_5", False, 1),
    ("C.6", "C_6", False, 5),
    ("C.7", "C_7", False, 1),
    ("C.8", "C_8", False, 15),
    ("C.9", "C_9", False, 2),
    ("D.1", "D_1", False, 34),
    ("D.2", "D_2", False, 360),
]

START = re.compile(r"^\s*----- Start Table (\S+) -----\s*$")
END = re.compile(r"^\s*----- End Table (\S+) -----\s*$")
ENTRY = re.compile(r"^   ([0-9A-F]{4,6})(?:-([0-9A-F]{4,6}))?(?:;(.*))?$")
# Lines of the RFC's page layout that interrupt a listing.
PAGE_FOOTER = re.compile(r"^Hoffman & Blanchet\s+Standards Track\s+\[Page \d+\]$")
PAGE_HEADER = re.compile(r"^RFC 3454\s+Preparation of Internationalized Strings\s+December 2002$")


class TableError(Exception):
    pass


def parse_listings(text):
    """Returns {table name: [(start, end, mapping or None)]} for every listing of the RFC."""
    listings = {}
    current = None
    for number, raw in enumerate(text.split("\n"), 1):
        line = raw.rstrip("\r").replace("\f", "")
        start, end = START.match(line), END.match(line)
        if start:
            if current is not None:
                raise TableError(f"line {number}: table {start.group(1)} starts inside {current}")
            current = start.group(1)
            listings[current] = []
        elif end:
            if end.group(1) != current:
                raise TableError(f"line {number}: end of {end.group(1)} inside {current}")
            current = None
        elif current is not None:
            stripped = line.strip()
            if not stripped or PAGE_FOOTER.match(stripped) or PAGE_HEADER.match(stripped):
                continue
            entry = ENTRY.match(line)
            if not entry:
                raise TableError(f"line {number}: not an entry of {current}: {line!r}")
            first = int(entry.group(1), 16)
            last = int(entry.group(2), 16) if entry.group(2) else first
            fields = entry.group(3).split(";") if entry.group(3) is not None else []
            mapping = None
            if len(fields) >= 2:  # "; mapping; comment"
                mapping = [int(c, 16) for c in fields[0].split()]
            listings[current].append((first, last, mapping))
    if current is not None:
        raise TableError(f"table {current} has no end")
    return listings


def check_table(name, maps, count, rows):
    if len(rows) != count:
        raise TableError(f"{name}: {len(rows)} rows, expected {count}")
    previous_end = -1
    for first, last, mapping in rows:
        if not previous_end < first <= last <= 0x10FFFF:
            raise TableError(f"{name}: row {first:04X}-{last:04X} out of order or overlapping")
        previous_end = last
        if maps != (mapping is not None):
            raise TableError(f"{name}: row {first:04X} has the wrong shape")
        if mapping is not None and (len(mapping) > 4 or 0 in mapping):
            raise TableError(f"{name}: row {first:04X} maps to {mapping}")


def cpp_row(first, last, mapping):
    replacement = ", ".join(f"0x{c:04X}" for c in mapping or [])
    return f"    {{0x{first:04X}, 0x{last:04X}, {{{replacement}}}}},"


def render(listings, rfc):
    out = banner(__file__, [rfc], """The tables of RFC 3454 appendices A to D, one row per
        listed entry in the RFC's order, each followed by an all-zero end row that the row
        counts leave out.  shipped_profiles.cpp checks their sizes and order.""")
    out += [
        "#include <xnprep/stringprep.h>",
        "",
        'extern "C" {',
    ]
    for name, suffix, _, _ in TABLES:
        out.append("")
        out.append(f"// RFC 3454 {name}")
        out.append(f"constexpr stringprep_table_row stringprep_rfc3454_{suffix}[] = {{")
        out.extend(cpp_row(*row) for row in listings[name])
        out.append("    {0, 0, {}},")
        out.append("};")
    out.append("")
    out.append('}  // extern "C"')
    return "\n".join(out) + "\n"


def main():
    args = parse_arguments(__doc__, [("rfc", "data/rfc3454.txt", "the text of RFC 3454")],
                           [("output", "lib/stringprep/tables/rfc3454_tables.inc", "the tables")])
    with open(args.rfc, encoding="ascii") as f:
        listings = parse_listings(f.read())
    try:
        if sorted(listings) != sorted(name for name, _, _, _ in TABLES):
            raise TableError(f"unexpected set of tables: {sorted(listings)}")
        for name, _, maps, count in TABLES:
            check_table(name, maps, count, listings[name])
    except TableError as error:
        fail(__file__, f"{args.rfc}: {error}")
    write(args.output, render(listings, args.rfc))


if __name__ == "__main__":
    main()
