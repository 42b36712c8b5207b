#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes lib/pr29/tables/pr29_tables.hpp: the composition pairs and the combining marks behind
Unicode Public Review Issue #29, from the Unicode 3.2.0 character database.

A pair is a canonical composition of two characters that both have combining class 0:
  - the primary composites of UnicodeData (canonical decompositions into two characters,
    minus the composition exclusions and the decompositions that start with a mark);
  - the algorithmic Hangul compositions L + V -> LV and LV + T -> LVT.
Starters with the same set of partners share one row.  The marks are every code point
whose canonical combining class is not 0.

usage: gen_pr29_tables.py [--unicode-data FILE] [--exclusions FILE] [--output FILE]
"""
from generated_file import banner, fail, parse_arguments, write
from unicode_data import read_exclusions, read_unicode_data

# Rows are emitted in this fixed order, each named by the first code point of its first
# column; the generator fails if the data groups the starters any other way.
ROW_ORDER = [0x09C7, 0x0B47, 0x0BC6, 0x0BC7, 0x0B92, 0x0CC6, 0x0CBF, 0x0D47, 0x0D46,
             0x1025, 0x0DD9, 0x1100, 0xAC00]
MARK_COUNT = 327

# Hangul (Unicode 3.2.0, section 3.12).
S_BASE, L_BASE, V_BASE, T_BASE = 0xAC00, 0x1100, 0x1161, 0x11A7
L_COUNT, V_COUNT, T_COUNT = 19, 21, 28
S_COUNT = L_COUNT * V_COUNT * T_COUNT


def composition_pairs(combining, decompositions, excluded):
    """Maps each starter to the set of characters that compose with it."""
    pairs = {}
    for composite, mapping in decompositions.items():
        if len(mapping) != 2 or composite in excluded:
            continue
        first, last = mapping
        if combining.get(first, 0) == 0 and combining.get(last, 0) == 0:
            pairs.setdefault(first, set()).add(last)
    for l_index in range(L_COUNT):
        pairs.setdefault(L_BASE + l_index, set()).update(range(V_BASE, V_BASE + V_COUNT))
    for s_index in range(0, S_COUNT, T_COUNT):
        pairs.setdefault(S_BASE + s_index, set()).update(range(T_BASE + 1, T_BASE + T_COUNT))
    return pairs


def group_rows(pairs):
    by_partners = {}
    for starter, partners in pairs.items():
        by_partners.setdefault(tuple(sorted(partners)), []).append(starter)
    rows = {min(starters): (sorted(starters), list(partners))
            for partners, starters in by_partners.items()}
    if sorted(rows) != sorted(ROW_ORDER):
        fail(__file__, "the data groups the starters into rows "
             + ", ".join("%04X" % k for k in sorted(rows)))
    return [rows[key] for key in ROW_ORDER]


def code_point_list(name, values):
    items = ["0x%04X" % v for v in values] + ["0"]
    if len(items) <= 10:
        return ["inline constexpr std::uint32_t %s[] = {%s};" % (name, ", ".join(items))]
    lines = ["inline constexpr std::uint32_t %s[] = {" % name]
    for i in range(0, len(items), 10):
        lines.append("    " + ", ".join(items[i:i + 10]) + ",")
    lines.append("};")
    return lines


def render(rows, marks, sources):
    out = banner(__file__, sources, """The sequences of Unicode PR#29 are a starter, combining
        marks, then a character that composes canonically with the starter.  Each row of
        pr29_pairs holds starters (first column) that compose with each character of its last
        column, both of combining class 0; the rows hold every such composition of Unicode
        3.2.  pr29_marks lists the code points of non-zero combining class.  All lists end
        with a zero code point.""")
    out += [
        "#ifndef XNPREP_LIB_PR29_TABLES_HPP",
        "#define XNPREP_LIB_PR29_TABLES_HPP",
        "",
        "#include <cstdint>",
        "#include <iterator>",
        "",
        "namespace xnprep {",
        "",
        "struct pr29_row {",
        "  const std::uint32_t *first;  // starters; null in the terminating row",
        "  const std::uint32_t *last;   // characters that compose with each starter",
        "};",
        "",
    ]
    for number, (first, last) in enumerate(rows, 1):
        out += code_point_list("pr29_row%d_first" % number, first)
        out += code_point_list("pr29_row%d_last" % number, last)
    out.append("")
    out.append("inline constexpr pr29_row pr29_pairs[] = {")
    for number in range(1, len(rows) + 1):
        out.append("    {pr29_row%d_first, pr29_row%d_last}," % (number, number))
    out.append("    {nullptr, nullptr},")
    out.append("};")
    out.append("")
    out += code_point_list("pr29_marks", marks)
    out.append("")
    for number, (first, last) in enumerate(rows, 1):
        out.append("static_assert(std::size(pr29_row%d_first) == %d && std::size(pr29_row%d_last) == %d);"
                   % (number, len(first) + 1, number, len(last) + 1))
    out.append("static_assert(std::size(pr29_pairs) == %d);" % (len(rows) + 1))
    out.append("static_assert(std::size(pr29_marks) == %d);" % (len(marks) + 1))
    out += ["", "}  // namespace xnprep", "", "#endif  // XNPREP_LIB_PR29_TABLES_HPP", ""]
    return "\n".join(out)


def main():
    args = parse_arguments(
        __doc__,
        [("unicode-data", "data/unicode-3.2.0/UnicodeData-3.2.0.txt", "UnicodeData.txt"),
         ("exclusions", "data/unicode-3.2.0/CompositionExclusions-3.2.0.txt",
          "CompositionExclusions.txt")],
        [("output", "lib/pr29/tables/pr29_tables.hpp", "the tables")])
    combining, mappings = read_unicode_data(args.unicode_data)
    decompositions = {c: parts for c, (compatibility, parts) in mappings.items()
                      if not compatibility}
    excluded = read_exclusions(args.exclusions)
    rows = group_rows(composition_pairs(combining, decompositions, excluded))
    marks = sorted(c for c, ccc in combining.items() if ccc != 0)
    if len(marks) != MARK_COUNT:
        fail(__file__, "%d marks instead of %d" % (len(marks), MARK_COUNT))
    write(args.output, render(rows, marks, [args.unicode_data, args.exclusions]))


if __name__ == "__main__":
    main()
