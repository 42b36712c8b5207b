#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes lib/unicode/tables/normalization_tables.cpp and its header, the Unicode data of NFKC
normalization: combining classes, full decompositions and the primary compositions.

usage: gen_normalization_tables.py [--unicode-data FILE] [--exclusions FILE] [--output FILE]
                                   [--header FILE]

The layout of every table is fixed by the rules below, so that the same data files always
give the same tables, byte for byte:

- Page tables (combining classes, composition index) cover 256 code points a page.  A page
  whose values are all equal stores UNIFORM_PAGE + value in the index; any other page gets
  the next row number, in ascending page order.
- The decomposition pool holds each distinct full decomposition once, as UTF-8 followed by
  a zero byte, in the order of first use (rows ascending, canonical before compatibility),
  then one more zero byte.
- The composition index numbers first characters of several compositions from 1, first
  characters of a single composition after them, then the second characters of the
  several-composition firsts: those used in several such pairs, then those used in one.
"""
from generated_file import banner, parse_arguments, write
from unicode_data import read_exclusions, read_unicode_data

UNIFORM_PAGE = 0x1100
PAGE = 256
HANGUL_FIRST, HANGUL_LAST = 0xAC00, 0xD7A3
CLASS_RANGES = ((0x0, 0x2FAFF), (0xE0000, 0x10FFFF))
COMPOSE_LIMIT = 0x30FF  # the composition index covers U+0000..U+30FF
ABSENT = 0xFFFF


def full_decomposition(cp, mappings, compatibility):
    mapping = mappings.get(cp)
    if mapping is None or (mapping[0] and not compatibility):
        return [cp]
    result = []
    for part in mapping[1]:
        result.extend(full_decomposition(part, mappings, compatibility))
    return result


def utf8(code_points):
    return "".join(map(chr, code_points)).encode("utf-8")


def page_table(value_of, first, last):
    """Index entries and rows of the pages of first..last (inclusive, page aligned)."""
    index, rows = [], []
    for page_start in range(first, last + 1, PAGE):
        values = [value_of(page_start + i) for i in range(PAGE)]
        if all(v == values[0] for v in values):
            index.append(UNIFORM_PAGE + values[0])
        else:
            index.append(len(rows))
            rows.append(values)
    return index, rows


def build_combining_classes(classes):
    lookup = lambda cp: classes.get(cp, 0)
    tables = []
    rows = []
    for first, last in CLASS_RANGES:
        index, new_rows = page_table(lookup, first, last)
        # Row numbers run on across both ranges.
        index = [e if e >= UNIFORM_PAGE else e + len(rows) for e in index]
        rows.extend(new_rows)
        tables.append(index)
    return tables[0], tables[1], rows


def build_decompositions(mappings):
    rows, pool, offsets = [], bytearray(), {}

    def place(code_points):
        text = utf8(code_points)
        if text not in offsets:
            offsets[text] = len(pool)
            pool.extend(text + b"\0")
        return offsets[text]

    for cp in sorted(mappings):
        if HANGUL_FIRST <= cp <= HANGUL_LAST:
            continue
        compatibility_only = mappings[cp][0]
        canonical = None if compatibility_only else full_decomposition(cp, mappings, False)
        compatible = full_decomposition(cp, mappings, True)
        canonical_offset = ABSENT if canonical is None else place(canonical)
        compatibility_offset = ABSENT if compatible == canonical else place(compatible)
        rows.append((cp, canonical_offset, compatibility_offset, canonical, compatible))
    pool.append(0)
    return rows, bytes(pool), len(offsets)


def build_compositions(classes, mappings, excluded):
    pairs = {}
    for cp, (compatibility, parts) in sorted(mappings.items()):
        if compatibility or len(parts) != 2 or cp in excluded or classes.get(parts[0], 0):
            continue
        pairs[(parts[0], parts[1])] = cp

    def count(items):
        counts = {}
        for item in items:
            counts[item] = counts.get(item, 0) + 1
        return counts

    first_counts = count(first for first, _ in pairs)
    multi_firsts = sorted(c for c, n in first_counts.items() if n > 1)
    single_firsts = sorted(c for c, n in first_counts.items() if n == 1)
    multi_pairs = {p: c for p, c in pairs.items() if first_counts[p[0]] > 1}
    second_counts = count(second for _, second in multi_pairs)
    multi_seconds = sorted(c for c, n in second_counts.items() if n > 1)
    single_seconds = sorted(c for c, n in second_counts.items() if n == 1)

    index = {}
    index.update({c: 1 + i for i, c in enumerate(multi_firsts)})
    single_first_base = 1 + len(multi_firsts)
    index.update({c: single_first_base + i for i, c in enumerate(single_firsts)})
    multi_second_base = single_first_base + len(single_firsts)
    index.update({c: multi_second_base + i for i, c in enumerate(multi_seconds)})
    single_second_base = multi_second_base + len(multi_seconds)
    index.update({c: single_second_base + i for i, c in enumerate(single_seconds)})
    assert len(index) == len(first_counts) + len(second_counts), "a first is also a second"
    assert max(index) <= COMPOSE_LIMIT

    single_first_pairs = []
    for first in single_firsts:
        (second, composite), = [(p[1], c) for p, c in pairs.items() if p[0] == first]
        single_first_pairs.append((second, composite))
    single_second_pairs = []
    for second in single_seconds:
        (first, composite), = [(p[0], c) for p, c in multi_pairs.items() if p[1] == second]
        single_second_pairs.append((first, composite))
    matrix = [[pairs.get((first, second), 0) for second in multi_seconds]
              for first in multi_firsts]

    page_index, rows = page_table(lambda cp: index.get(cp, 0), 0, COMPOSE_LIMIT)
    bases = (single_first_base, multi_second_base, single_second_base)
    return (page_index, rows, single_first_pairs, single_second_pairs, matrix, bases, pairs,
            multi_firsts, multi_seconds)


def code_point_list(code_points):
    return " ".join("U+%04X" % c for c in code_points)


def hex_row(values, width):
    return ", ".join("0x%0*X" % (width, v) for v in values)


def emit_page_index(out, name, entries):
    out.append("constexpr std::int16_t %s[] = {" % name)
    for i in range(0, len(entries), 12):
        out.append("    " + ", ".join(str(e) for e in entries[i:i + 12]) + ",")
    out.append("};")


def emit_rows(out, name, element, rows, width, page_starts):
    out.append("constexpr %s %s[][256] = {" % (element, name))
    for row, start in zip(rows, page_starts):
        out.append("    {  // U+%04X" % start)
        for i in range(0, PAGE, 16):
            out.append("        " + hex_row(row[i:i + 16], width) + ",")
        out.append("    },")
    out.append("};")


def row_page_starts(index_lists):
    starts = []
    for first, entries in index_lists:
        for n, e in enumerate(entries):
            if e < UNIFORM_PAGE:
                starts.append((e, first + n * PAGE))
    return [start for _, start in sorted(starts)]


def escape(data):
    return "".join("\\x%02X" % b for b in data)


HEADER = """\
#ifndef XNPREP_LIB_NORMALIZATION_TABLES_HPP
#define XNPREP_LIB_NORMALIZATION_TABLES_HPP

#include <cstddef>
#include <cstdint>

namespace xnprep {

// A page index entry of uniform_page or more means that all 256 code points of the page
// have the value entry - uniform_page; a smaller entry is the number of the page's row.
inline constexpr std::int16_t uniform_page = 0x%(uniform_page)X;

// Combining classes: pages of U+%(class_1_first)04X..U+%(class_1_last)04X, and of U+%(class_2_first)04X..U+%(class_2_last)04X.
inline constexpr std::uint32_t combining_class_range_1_last = 0x%(class_1_last)X;
inline constexpr std::uint32_t combining_class_range_2_first = 0x%(class_2_first)X;
inline constexpr std::uint32_t combining_class_range_2_last = 0x%(class_2_last)X;
inline constexpr std::size_t combining_class_index_1_size = %(class_index_1_size)d;
inline constexpr std::size_t combining_class_index_2_size = %(class_index_2_size)d;
extern const std::int16_t combining_class_index_1[];
extern const std::int16_t combining_class_index_2[];
extern const std::uint8_t combining_class_rows[][256];

// Full decompositions of every decomposable code point but the Hangul syllables, in
// ascending code point order.  Offsets point into decomposition_pool, which holds
// zero-terminated UTF-8 strings; no_decomposition marks a missing canonical
// decomposition, or a compatibility decomposition equal to the canonical one.
inline constexpr std::uint16_t no_decomposition = 0x%(absent)X;
struct DecompositionRow {
  std::uint32_t code_point;
  std::uint16_t canonical_offset;
  std::uint16_t compatibility_offset;
};
inline constexpr std::size_t decomposition_table_size = %(decomposition_table_size)d;
extern const DecompositionRow decomposition_table[];
extern const char decomposition_pool[];

// Primary compositions (Hangul aside).  Every code point of U+0000..U+%(compose_limit)04X taking part in
// one has a composition index; its range says where to look:
//   1 .. compose_single_first_base - 1: a first character with several compositions,
//     row index - 1 of compose_pair_matrix;
//   compose_single_first_base .. compose_multi_second_base - 1: a first character with a
//     single composition, in compose_single_first_pairs;
//   compose_multi_second_base .. compose_single_second_base - 1: a second character used
//     with several of the matrix's first characters, a column of compose_pair_matrix;
//   compose_single_second_base .. compose_index_end - 1: a second character used with
//     only one of them, in compose_single_second_pairs.
inline constexpr std::uint32_t compose_index_last = 0x%(compose_limit)X;
inline constexpr std::size_t compose_page_index_size = %(compose_page_index_size)d;
inline constexpr int compose_single_first_base = %(single_first_base)d;
inline constexpr int compose_multi_second_base = %(multi_second_base)d;
inline constexpr int compose_single_second_base = %(single_second_base)d;
inline constexpr int compose_index_end = %(compose_index_end)d;
// The other character of the only composition of a code point, and the composite.
struct ComposePair {
  std::uint16_t other;
  std::uint16_t composite;
};
extern const std::int16_t compose_page_index[];
extern const std::uint16_t compose_index_rows[][256];
extern const ComposePair compose_single_first_pairs[];
extern const ComposePair compose_single_second_pairs[];
// Composite of (first, second) by their matrix row and column, or 0 when there is none.
extern const std::uint16_t
    compose_pair_matrix[][compose_single_second_base - compose_multi_second_base];

}  // namespace xnprep

#endif  // XNPREP_LIB_NORMALIZATION_TABLES_HPP
"""


def render_header(sources, shapes):
    """The header that declares the tables, with the sizes and bases they came out with."""
    lines = banner(__file__, sources, """The Unicode normalization tables
        (normalization_tables.cpp, from the same generator).  Read them through the lookups
        of normalization_data.hpp.""")
    return "\n".join(lines) + "\n" + HEADER % shapes


def generate(unicode_data, exclusions_file):
    classes, mappings = read_unicode_data(unicode_data)
    excluded = read_exclusions(exclusions_file)
    class_index_1, class_index_2, class_rows = build_combining_classes(classes)
    decomposition_rows, pool, pool_strings = build_decompositions(mappings)
    (compose_index, compose_rows, single_first_pairs, single_second_pairs, matrix, bases,
     pairs, multi_firsts, multi_seconds) = build_compositions(classes, mappings, excluded)
    assert len(pool) <= ABSENT, "pool offsets must fit 16 bits"
    assert all(c <= 0xFFFF for p in single_first_pairs + single_second_pairs for c in p)
    assert all(c <= 0xFFFF for row in matrix for c in row)

    out = banner(__file__, [unicode_data, exclusions_file], """Unicode normalization data:
        combining classes, full decompositions and primary compositions.""")
    out += [
        '#include "unicode/tables/normalization_tables.hpp"',
        "",
        "#include <algorithm>",
        "#include <iterator>",
        "#include <numeric>",
        "",
        "namespace xnprep {",
        "",
    ]

    class_row_starts = row_page_starts([(CLASS_RANGES[0][0], class_index_1),
                                        (CLASS_RANGES[1][0], class_index_2)])
    out.append("// Pages of U+0000..U+2FAFF.")
    emit_page_index(out, "combining_class_index_1", class_index_1)
    out.append("")
    out.append("// Pages of U+E0000..U+10FFFF.")
    emit_page_index(out, "combining_class_index_2", class_index_2)
    out.append("")
    emit_rows(out, "combining_class_rows", "std::uint8_t", class_rows, 2, class_row_starts)
    out.append("")

    out.append("constexpr DecompositionRow decomposition_table[] = {")
    for cp, canonical_offset, compatibility_offset, canonical, compatible in decomposition_rows:
        if canonical is None:
            note = "compatibility " + code_point_list(compatible)
        elif compatibility_offset == ABSENT:
            note = code_point_list(canonical)
        else:
            note = "%s; compatibility %s" % (code_point_list(canonical),
                                            code_point_list(compatible))
        out.append("    {0x%05X, 0x%04X, 0x%04X},  // %s"
                   % (cp, canonical_offset, compatibility_offset, note))
    out.append("};")
    out.append("")

    # The array's own terminating zero is the pool's final zero byte.
    out.append("constexpr char decomposition_pool[] =")
    strings = pool[:-1].split(b"\0")[:-1]
    offset = 0
    for text in strings:
        code_points = [ord(c) for c in text.decode("utf-8")]
        out.append('    "%s\\x00"  // %d: %s' % (escape(text), offset, code_point_list(code_points)))
        offset += len(text) + 1
    out.append("    ;")
    out.append("")

    emit_page_index(out, "compose_page_index", compose_index)
    out.append("")
    compose_row_starts = row_page_starts([(0, compose_index)])
    emit_rows(out, "compose_index_rows", "std::uint16_t", compose_rows, 3, compose_row_starts)
    out.append("")

    out.append("// {second character, composite}, by the index of the first character.")
    out.append("constexpr ComposePair compose_single_first_pairs[] = {")
    for second, composite in single_first_pairs:
        out.append("    {0x%04X, 0x%04X}," % (second, composite))
    out.append("};")
    out.append("")
    out.append("// {first character, composite}, by the index of the second character.")
    out.append("constexpr ComposePair compose_single_second_pairs[] = {")
    for first, composite in single_second_pairs:
        out.append("    {0x%04X, 0x%04X}," % (first, composite))
    out.append("};")
    out.append("")
    out.append("// Rows by first character (noted on each row); columns by second character:")
    for i in range(0, len(multi_seconds), 12):
        out.append("//   " + code_point_list(multi_seconds[i:i + 12]))
    out.append("constexpr std::uint16_t compose_pair_matrix[][%d] = {" % len(matrix[0]))
    for first, row in zip(multi_firsts, matrix):
        out.append("    {%s,  // U+%04X" % (hex_row(row[:16], 4), first))
        out.append("     %s}," % hex_row(row[16:], 4))
    out.append("};")
    out.append("")

    composite_count = sum(1 for row in matrix for c in row if c)
    canonical_rows = sum(1 for row in decomposition_rows if row[1] != ABSENT)
    compatibility_rows = sum(1 for row in decomposition_rows if row[2] != ABSENT)
    shapes = [
        ("combining_class_index_1", len(class_index_1), "combining_class_index_1_size"),
        ("combining_class_index_2", len(class_index_2), "combining_class_index_2_size"),
        ("combining_class_rows", len(class_rows), None),
        ("decomposition_table", len(decomposition_rows), "decomposition_table_size"),
        ("decomposition_pool", len(pool), None),
        ("compose_page_index", len(compose_index), "compose_page_index_size"),
        ("compose_index_rows", len(compose_rows), None),
        ("compose_single_first_pairs", len(single_first_pairs), None),
        ("compose_single_second_pairs", len(single_second_pairs), None),
        ("compose_pair_matrix", len(matrix), None),
        ("compose_pair_matrix[0]", len(matrix[0]), None),
    ]
    for name, value, constant in shapes:
        out.append("static_assert(std::size(%s) == %d);" % (name, value))
        if constant is not None:
            out.append("static_assert(std::size(%s) == %s);" % (name, constant))
    single_first_base, multi_second_base, single_second_base = bases
    out.append("static_assert(compose_single_first_base == %d);" % single_first_base)
    out.append("static_assert(compose_multi_second_base == %d);" % multi_second_base)
    out.append("static_assert(compose_single_second_base == %d);" % single_second_base)
    out.append("static_assert(compose_index_end == %d);"
               % (single_second_base + len(single_second_pairs)))
    out.append("")
    out.append("static_assert(std::count_if(std::begin(decomposition_table), "
               "std::end(decomposition_table),")
    out.append("                            [](const DecompositionRow &row) {")
    out.append("                              return row.canonical_offset != no_decomposition;")
    out.append("                            }) == %d);" % canonical_rows)
    out.append("static_assert(std::count_if(std::begin(decomposition_table), "
               "std::end(decomposition_table),")
    out.append("                            [](const DecompositionRow &row) {")
    out.append("                              return row.compatibility_offset != no_decomposition;")
    out.append("                            }) == %d);" % compatibility_rows)
    out.append("static_assert(std::count(std::begin(decomposition_pool), "
               "std::end(decomposition_pool), 0) == %d);" % (pool_strings + 1))
    out.append("static_assert(std::accumulate(std::begin(compose_pair_matrix), "
               "std::end(compose_pair_matrix), 0,")
    out.append("                              [](int sum, const auto &row) {")
    out.append("                                return sum + static_cast<int>(std::count_if(")
    out.append("                                    std::begin(row), std::end(row), "
               "[](auto c) { return c != 0; }));")
    out.append("                              }) == %d);" % composite_count)
    out.append("")
    out.append("}  // namespace xnprep")
    header_shapes = {
        "uniform_page": UNIFORM_PAGE,
        "class_1_first": CLASS_RANGES[0][0], "class_1_last": CLASS_RANGES[0][1],
        "class_2_first": CLASS_RANGES[1][0], "class_2_last": CLASS_RANGES[1][1],
        "class_index_1_size": len(class_index_1), "class_index_2_size": len(class_index_2),
        "absent": ABSENT,
        "decomposition_table_size": len(decomposition_rows),
        "compose_limit": COMPOSE_LIMIT,
        "compose_page_index_size": len(compose_index),
        "single_first_base": single_first_base, "multi_second_base": multi_second_base,
        "single_second_base": single_second_base,
        "compose_index_end": single_second_base + len(single_second_pairs),
    }
    return "\n".join(out) + "\n", header_shapes


def main():
    args = parse_arguments(
        __doc__,
        [("unicode-data", "data/unicode-3.2.0/UnicodeData-3.2.0.txt", "UnicodeData.txt"),
         ("exclusions", "data/unicode-3.2.0/CompositionExclusions-3.2.0.txt",
          "CompositionExclusions.txt")],
        [("output", "lib/unicode/tables/normalization_tables.cpp", "the tables"),
         ("header", "lib/unicode/tables/normalization_tables.hpp", "their declarations")])
    tables, shapes = generate(args.unicode_data, args.exclusions)
    write(args.output, tables)
    write(args.header, render_header([args.unicode_data, args.exclusions], shapes))


if __name__ == "__main__":
    main()
