#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes lib/unicode/tables/code_point_properties.cpp: for every code point U+0000..U+10FFFF, in
one two-stage lookup, what the library's own Stringprep tables and its NFKC say about it.

usage: gen_code_point_properties.py [--table-list FILE] [--rfc FILE] [--profile-tables FILE]
                                    [--unicode-data FILE] [--exclusions FILE] [--output FILE]

A record holds:
- one bit per library table that holds the code point, in the order of the list
  XNPREP_LIBRARY_TABLES of lib/unicode/code_point_properties.hpp (the seventeen tables of
  RFC 3454, read from the RFC, and the tables profiles add, read from
  lib/stringprep/tables/profile_tables.inc);
- for each mapping table holding it, the index of the row that does;
- its canonical combining class, and two NFKC bits:
  nfkc_quiet: it has no decomposition and is not the second character of any composition
  (Hangul jamo included), so NFKC neither changes it nor lets it join what precedes it;
  nfkc_self_composed: its class is 0, it decomposes, NFKC gives it back unchanged, and the
  first character of its decomposition is of class 0 and no second character either;
  nfkc_stable_starter: it is self-composed, or quiet and of class 0 (a text made only of
  such code points is its own NFKC).

The records are found through the two stages of code_point_trie.py; record 0 is the empty
record and the others are numbered in order of first use.
"""
import re

import gen_normalization_tables as normalization
import gen_rfc3454_tables as rfc3454
from code_point_trie import smallest_two_stages
from generated_file import banner, parse_arguments, write
from unicode_data import read_exclusions, read_unicode_data

LAST = 0x10FFFF
RFC3454_PREFIX = "stringprep_rfc3454_"
NFKC_STARTER_BIT = 29
NFKC_QUIET_BIT = 30
NFKC_SELF_COMPOSED_BIT = 31

HANGUL_FIRST, HANGUL_LAST = 0xAC00, 0xD7A3
HANGUL_VOWELS = range(0x1161, 0x1176)
HANGUL_TRAILING = range(0x11A8, 0x11C3)


def read_profile_tables(path):
    """{C++ table name: [(first, last, mapping or None)]} of the written-out profile tables."""
    tables, current = {}, None
    row = re.compile(r"^\s*\{0x([0-9A-F]+), 0x([0-9A-F]+), \{([^}]*)\}\},")
    with open(path, encoding="utf-8") as f:
        for line in f:
            start = re.match(r"^constexpr stringprep_table_row (\w+)\[\] = \{", line)
            if start:
                current = tables.setdefault(start.group(1), [])
                continue
            match = row.match(line) if current is not None else None
            if match:
                first, last = int(match.group(1), 16), int(match.group(2), 16)
                if first == last == 0 and not match.group(3).strip() and current:
                    current = None  # the end row
                    continue
                mapping = [int(c, 16) for c in match.group(3).replace(",", " ").split()]
                current.append((first, last, mapping))
    return tables


def read_table_list(path):
    """[(C++ enumerator, table symbol, whether it maps)] of the library's tables, in the order
    of their bits, from the XNPREP_LIBRARY_TABLES list of the header."""
    entry = re.compile(r'X\((\w+),\s*"[^"]*",\s*(\w+),\s*\w+,\s*(true|false)\)')
    with open(path, encoding="utf-8") as f:
        text = f.read().replace("\\\n", " ")
    tables = [(m.group(1), m.group(2), m.group(3) == "true") for m in entry.finditer(text)]
    if not tables:
        raise SystemExit("%s: no XNPREP_LIBRARY_TABLES entries" % path)
    return tables


def table_rows(rfc_text, profile_tables_path, table_list):
    """{C++ enumerator: rows} of every table of the list: the RFC's listing of its tables,
    the written-out rows of the others."""
    listings = rfc3454.parse_listings(rfc_text)
    counts = {suffix: (name, count) for name, suffix, _, count in rfc3454.TABLES}
    profile_tables = read_profile_tables(profile_tables_path)
    rows = {}
    for enumerator, symbol, _ in table_list:
        if symbol.startswith(RFC3454_PREFIX):
            name, count = counts[symbol[len(RFC3454_PREFIX):]]
            rows[enumerator] = listings[name]
            assert len(rows[enumerator]) == count, symbol
        else:
            rows[enumerator] = profile_tables[symbol]
    return rows


def nfkc_of_one(cp, classes, mappings, pairs):
    """NFKC of the single code point, by the library's algorithm."""
    if HANGUL_FIRST <= cp <= HANGUL_LAST:
        return [cp]
    chars = normalization.full_decomposition(cp, mappings, True)
    # Canonical order: each run of non-zero classes sorted, stably.
    ordered, run = [], []
    for c in chars + [None]:
        if c is not None and classes.get(c, 0):
            run.append(c)
            continue
        ordered.extend(sorted(run, key=lambda m: classes[m]))
        run = []
        if c is not None:
            ordered.append(c)
    # Composition: a character is offered to the last starter unless one of the same
    # non-zero class stands between them.
    result, last_start, last_class = [], 0, 0
    for c in ordered:
        cc = classes.get(c, 0)
        if result and (last_class == 0 or last_class != cc):
            composite = pairs.get((result[last_start], c))
            if composite is not None:
                result[last_start] = composite
                last_class = 0 if len(result) - 1 == last_start else classes.get(result[-2], 0)
                continue
        if cc == 0:
            last_start = len(result)
        last_class = cc
        result.append(c)
    return result


def nfkc_properties(classes, mappings, excluded):
    """{code point: (quiet, self_composed)} for the code points where either is false."""
    pairs = {}
    for cp, (compatibility, parts) in mappings.items():
        if compatibility or len(parts) != 2 or cp in excluded or classes.get(parts[0], 0):
            continue
        if HANGUL_FIRST <= cp <= HANGUL_LAST:
            continue
        pairs[(parts[0], parts[1])] = cp
    seconds = {second for _, second in pairs} | set(HANGUL_VOWELS) | set(HANGUL_TRAILING)
    for lead in range(0x1100, 0x1113):
        for vowel in HANGUL_VOWELS:
            pairs[(lead, vowel)] = HANGUL_FIRST + ((lead - 0x1100) * 21 + vowel - 0x1161) * 28
    for syllable in range(HANGUL_FIRST, HANGUL_LAST + 1, 28):
        for trailing in HANGUL_TRAILING:
            pairs[(syllable, trailing)] = syllable + trailing - 0x11A7

    special = {}
    decomposable = set(mappings) | set(range(HANGUL_FIRST, HANGUL_LAST + 1))
    for cp in sorted(decomposable | seconds):
        if cp not in decomposable:
            special[cp] = (False, False)
            continue
        first = (normalization.full_decomposition(cp, mappings, True)[0]
                 if cp not in range(HANGUL_FIRST, HANGUL_LAST + 1) else 0x1100)
        self_composed = (classes.get(cp, 0) == 0 and cp not in seconds
                         and classes.get(first, 0) == 0 and first not in seconds
                         and nfkc_of_one(cp, classes, mappings, pairs) == [cp])
        special[cp] = (False, self_composed)
    return special


def build_records(rows, classes, special, table_list):
    bits = [0] * (LAST + 1)
    mapping_tables = [enumerator for enumerator, _, maps in table_list if maps]
    mapping_rows = {enumerator: {} for enumerator in mapping_tables}
    for position, (enumerator, _, _) in enumerate(table_list):
        for index, (first, last, _) in enumerate(rows[enumerator]):
            for cp in range(first, last + 1):
                bits[cp] |= 1 << position
                if enumerator in mapping_rows:
                    mapping_rows[enumerator][cp] = index
    record_of, records, stage = {}, [], []
    empty = (0, 0) + (0,) * len(mapping_tables)
    record_of[empty] = 0
    records.append(empty)
    for cp in range(LAST + 1):
        quiet, self_composed = special.get(cp, (True, False))
        stable_starter = self_composed or (quiet and classes.get(cp, 0) == 0)
        flags = (bits[cp] | (quiet << NFKC_QUIET_BIT) | (self_composed << NFKC_SELF_COMPOSED_BIT)
                 | (stable_starter << NFKC_STARTER_BIT))
        record = (flags, classes.get(cp, 0)) + tuple(
            mapping_rows[enumerator].get(cp, 0) for enumerator in mapping_tables)
        if record not in record_of:
            record_of[record] = len(records)
            records.append(record)
        stage.append(record_of[record])
    return records, stage


def render(records, shift, index, blocks, sources, table_list):
    out = banner(__file__, sources, """Per code point: the library tables that hold it, its rows
        in the mapping tables, its combining class and its NFKC stability; see
        code_point_properties.hpp.""")
    out += [
        '#include "unicode/code_point_properties.hpp"',
        "",
        "#include <iterator>",
        "",
        "namespace xnprep {",
        "",
        "// {library tables and NFKC bits, combining class, rows in %s}"
        % ", ".join(enumerator for enumerator, _, maps in table_list if maps),
        "constexpr CodePointProperties code_point_records[] = {",
    ]
    for flags, combining_class, *mapping in records:
        out.append("    {0x%08X, %d, {%s}}," % (flags, combining_class,
                                              ", ".join(str(r) for r in mapping)))
    out.append("};")
    out.append("")
    out.append("// Stage 1: the stage-2 block of each block of %d code points." % (1 << shift))
    out.append("constexpr std::uint16_t code_point_block_index[] = {")
    for i in range(0, len(index), 16):
        out.append("    " + ", ".join(str(b) for b in index[i:i + 16]) + ",")
    out.append("};")
    out.append("")
    out.append("// Stage 2: the record of each code point of a block.")
    out.append("constexpr std::uint16_t code_point_blocks[][%d] = {" % (1 << shift))
    for block in blocks:
        out.append("    {")
        for i in range(0, len(block), 16):
            out.append("        " + ", ".join(str(r) for r in block[i:i + 16]) + ",")
        out.append("    },")
    out.append("};")
    out.append("")
    # The bits above follow the list as it was when this file was written.
    for position, (enumerator, _, _) in enumerate(table_list):
        out.append("static_assert(static_cast<int>(LibraryTable::%s) == %d);"
                   % (enumerator, position))
    out.append("static_assert(static_cast<int>(LibraryTable::count) == %d);" % len(table_list))
    out.append("static_assert(nfkc_stable_starter_bit == 1u << %d);" % NFKC_STARTER_BIT)
    out.append("static_assert(nfkc_quiet_bit == 1u << %d);" % NFKC_QUIET_BIT)
    out.append("static_assert(nfkc_self_composed_bit == 1u << %d);" % NFKC_SELF_COMPOSED_BIT)
    out.append("static_assert(code_point_block_shift == %d);" % shift)
    out.append("static_assert(std::size(code_point_block_index) == %d);" % len(index))
    out.append("static_assert(std::size(code_point_blocks) == %d);" % len(blocks))
    out.append("static_assert(std::size(code_point_records) == %d);" % len(records))
    out.append("")
    out.append("}  // namespace xnprep")
    return "\n".join(out) + "\n"


def main():
    args = parse_arguments(
        __doc__,
        [("table-list", "lib/unicode/code_point_properties.hpp",
          "the header whose XNPREP_LIBRARY_TABLES lists the library's tables"),
         ("rfc", "data/rfc3454.txt", "the text of RFC 3454"),
         ("profile-tables", "lib/stringprep/tables/profile_tables.inc",
          "the tables that profiles add"),
         ("unicode-data", "data/unicode-3.2.0/UnicodeData-3.2.0.txt", "UnicodeData.txt"),
         ("exclusions", "data/unicode-3.2.0/CompositionExclusions-3.2.0.txt",
          "CompositionExclusions.txt")],
        [("output", "lib/unicode/tables/code_point_properties.cpp", "the properties")])
    rfc, profile_tables = args.rfc, args.profile_tables
    unicode_data, exclusions = args.unicode_data, args.exclusions
    table_list = read_table_list(args.table_list)
    with open(rfc, encoding="ascii") as f:
        rows = table_rows(f.read(), profile_tables, table_list)
    classes, mappings = read_unicode_data(unicode_data)
    excluded = read_exclusions(exclusions)
    special = nfkc_properties(classes, mappings, excluded)
    records, stage = build_records(rows, classes, special, table_list)
    assert len(records) <= 0xFFFF
    shift, index, blocks = smallest_two_stages(stage, 2, 2)
    sources = [args.table_list, rfc, profile_tables, unicode_data, exclusions]
    write(args.output, render(records, shift, index, blocks, sources, table_list))


if __name__ == "__main__":
    main()
