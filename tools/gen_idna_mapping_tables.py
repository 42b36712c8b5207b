#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes lib/uts46/tables/idna_mapping_tables.cpp and its header: the UTS #46 status and
mapping of every code point (IdnaMappingTable.txt) and its IDNA2008 derived property
(Idna2008.txt, RFC 5892), in one value per code point.

usage: gen_idna_mapping_tables.py [--mapping-table FILE] [--idna2008 FILE]
                                  [--unicode-data FILE] [--normalization-props FILE]
                                  [--bidi-classes FILE] [--output FILE] [--header FILE]

The version is read from the mapping table's "# Version:" line, so a new version needs new
data files only.  The value of a code point, found through the two stages of
code_point_trie.py, holds:
  bits 0-2   its status: valid, ignored, mapped, deviation or disallowed;
  bits 3-5   its IDNA2008 property: PVALID, CONTEXTJ, CONTEXTO, DISALLOWED or UNASSIGNED;
  bits 6-10  the length of its mapping, in code points (0 for none, and for the deviations
             that map to nothing);
  bit 11     "NFC may change it": NFC_Quick_Check is not Yes or the combining class is not
             0, for the code point or for a code point of its mapping (so a text of code
             points and mappings none of which has the bit is its own NFC);
  bit 12     "right-to-left": Bidi_Class R, AL or AN, for the code point or for a code
             point of its mapping;
  bit 13     "mark": General_Category Mn, Mc or Me, of the code point itself;
  bit 14     "joiner": the code point itself is CONTEXTJ (ZERO WIDTH NON-JOINER or ZERO
             WIDTH JOINER, the two whose rules the library knows);
  bit 15     "not STD3": the code point itself is ASCII that the STD3 rules do not allow
             in a label (anything but a-z, 0-9, "-", and ".", which ends a label);
  bit 16     "refused": validity criterion 7 refuses the code point in Nontransitional
             processing, as its status is neither valid nor deviation, or as it is U+0000,
             which the mapping table lists as valid but which no zero-terminated result
             can carry (a name holding it would come back as a shorter one);
  bit 17     "refused in Transitional processing": the same, where a deviation is refused
             too;
  bits 18-31 the offset of its mapping in mapping_pool, where each distinct mapping is
             stored once, in order of first use.
The bits let processing skip NFC, the Bidi rule, the joiners' rules and the STD3 rules for
text that needs none of them, and find a leading mark or a refused code point, in the same
lookup that maps it: the values of a text's entries or'ed hold them all.
Every code point must be listed exactly once in each file; the generator checks it.
"""
import re

from code_point_trie import array_lines, render_two_stages, smallest_two_stages
from generated_file import banner, fail, parse_arguments, write
from unicode_data import (BIDI_CLASS_LONG_NAMES, CODE_POINTS, parse_range,
                          read_derived_normalization, read_general_categories, read_property,
                          read_unicode_data)

STATUSES = ["valid", "ignored", "mapped", "deviation", "disallowed"]
IDNA2008_PROPERTIES = ["PVALID", "CONTEXTJ", "CONTEXTO", "DISALLOWED", "UNASSIGNED"]
STATUS_BITS, PROPERTY_SHIFT, LENGTH_SHIFT = 3, 3, 6
NFC_SENSITIVE_BIT, RIGHT_TO_LEFT_BIT, MARK_BIT = 1 << 11, 1 << 12, 1 << 13
JOINER_BIT, NOT_STD3_BIT = 1 << 14, 1 << 15
REFUSED_BIT, REFUSED_TRANSITIONAL_BIT, OFFSET_SHIFT = 1 << 16, 1 << 17, 18
JOINERS = (0x200C, 0x200D)
STD3_CHARACTERS = "abcdefghijklmnopqrstuvwxyz0123456789-."
MAX_MAPPING_LENGTH = (1 << 5) - 1


def check(condition, message):
    if not condition:
        fail(__file__, message)


def read_mapping_table(path):
    """The version, and [(status, mapping)] for every code point."""
    version, entries = None, [None] * CODE_POINTS
    with open(path, encoding="utf-8") as f:
        for line in f:
            match = re.match(r"#\s*Version:\s*(\S+)", line)
            if match:
                version = match.group(1)
            fields = [part.strip() for part in line.split("#")[0].split(";")]
            if len(fields) < 2:
                continue
            first, last = parse_range(fields[0])
            status = fields[1]
            check(status in STATUSES, "unknown status %s" % status)
            mapping = tuple(int(c, 16) for c in fields[2].split()) if len(fields) > 2 else ()
            check(status in ("mapped", "deviation") or not mapping,
                  "a mapping on a %s line" % status)
            check(status != "mapped" or mapping, "a mapped line without mapping")
            for cp in range(first, last + 1):
                check(entries[cp] is None, "U+%04X listed twice" % cp)
                entries[cp] = (status, mapping)
    check(version is not None, "no version line in %s" % path)
    unlisted = [cp for cp, entry in enumerate(entries) if entry is None]
    check(not unlisted, "U+%04X not listed" % (unlisted or [0])[0])
    return version, entries


def generate(args):
    version, entries = read_mapping_table(args.mapping_table)
    properties = read_property(args.idna2008)
    classes, _ = read_unicode_data(args.unicode_data)
    categories = read_general_categories(args.unicode_data)
    quick_check = read_derived_normalization(args.normalization_props, "NFC_QC")
    bidi = read_property(args.bidi_classes, BIDI_CLASS_LONG_NAMES)
    check(all(p in IDNA2008_PROPERTIES for p in properties), "unknown IDNA2008 property")
    check(tuple(cp for cp in range(CODE_POINTS) if properties[cp] == "CONTEXTJ") == JOINERS,
          "CONTEXTJ code points other than the two joiners, whose rules the library knows")
    pool, offset_of, stage = [], {}, []
    for cp in range(CODE_POINTS):
        status, mapping = entries[cp]
        if mapping not in offset_of:
            offset_of[mapping] = len(pool)
            pool.extend(mapping)
        offset = offset_of[mapping] if mapping else 0
        check(len(mapping) <= MAX_MAPPING_LENGTH, "mapping too long")
        flags = 0
        for c in (cp,) + mapping:
            flags |= NFC_SENSITIVE_BIT if classes.get(c, 0) or c in quick_check else 0
            flags |= RIGHT_TO_LEFT_BIT if bidi[c] in ("R", "AL", "AN") else 0
        flags |= MARK_BIT if categories.get(cp, "Cn") in ("Mn", "Mc", "Me") else 0
        flags |= JOINER_BIT if properties[cp] == "CONTEXTJ" else 0
        flags |= NOT_STD3_BIT if cp < 0x80 and chr(cp) not in STD3_CHARACTERS else 0
        flags |= REFUSED_BIT if status not in ("valid", "deviation") or cp == 0 else 0
        flags |= REFUSED_TRANSITIONAL_BIT if status != "valid" or cp == 0 else 0
        stage.append(STATUSES.index(status) | IDNA2008_PROPERTIES.index(properties[cp])
                     << PROPERTY_SHIFT | len(mapping) << LENGTH_SHIFT | flags
                     | offset << OFFSET_SHIFT)
    check(len(pool) < 1 << (32 - OFFSET_SHIFT), "mapping pool too large")
    shift, index, blocks = smallest_two_stages(stage, 2, 4)
    return version, shift, index, blocks, pool


HEADER = """\
#ifndef XNPREP_LIB_IDNA_MAPPING_TABLES_HPP
#define XNPREP_LIB_IDNA_MAPPING_TABLES_HPP

#include <cstddef>
#include <cstdint>

namespace xnprep::uts46 {

// The version of the IDNA data, e.g. "17.0.0".
inline constexpr char idna_data_version[] = "%(version)s";

enum class IdnaStatus : std::uint8_t { %(statuses)s };
enum class Idna2008Property : std::uint8_t { %(properties)s };

// The fields of a code point's value.
inline constexpr std::uint32_t status_mask = %(status_mask)d;
inline constexpr int property_shift = %(property_shift)d;
inline constexpr std::uint32_t property_mask = %(status_mask)d;
inline constexpr int length_shift = %(length_shift)d;
inline constexpr std::uint32_t length_mask = %(length_mask)d;
inline constexpr std::uint32_t nfc_sensitive_bit = %(nfc_sensitive_bit)d;
inline constexpr std::uint32_t right_to_left_bit = %(right_to_left_bit)d;
inline constexpr std::uint32_t mark_bit = %(mark_bit)d;
inline constexpr std::uint32_t joiner_bit = %(joiner_bit)d;
inline constexpr std::uint32_t not_std3_bit = %(not_std3_bit)d;
inline constexpr std::uint32_t refused_bit = %(refused_bit)d;
inline constexpr std::uint32_t refused_transitional_bit = %(refused_transitional_bit)d;
inline constexpr int offset_shift = %(offset_shift)d;

inline constexpr int idna_block_shift = %(shift)d;
inline constexpr std::size_t idna_block_count = %(block_count)d;
extern const std::uint16_t idna_block_index[];
extern const std::uint32_t idna_blocks[][1 << idna_block_shift];
extern const std::uint32_t mapping_pool[];

}  // namespace xnprep::uts46

#endif  // XNPREP_LIB_IDNA_MAPPING_TABLES_HPP
"""


def render(sources, version, shift, index, blocks, pool):
    out = banner(__file__, sources, """UTS #46 status and mapping and IDNA2008 property of
        every code point, IDNA data %s; see idna_mapping.hpp.""" % version)
    out += ['#include "uts46/tables/idna_mapping_tables.hpp"', "", "#include <iterator>", "",
            "namespace xnprep::uts46 {", ""]
    out += render_two_stages(("idna_block_index", "idna_blocks"), ("std::uint16_t", "std::uint32_t"),
                             shift, index, blocks, 8, "0x%08X")
    out += ["", "// The code points of the mappings.",
            "constexpr std::uint32_t mapping_pool[] = {"]
    out += array_lines(pool, 10, "0x%04X")
    out += ["};", "",
            "static_assert(std::size(idna_block_index) == %d);" % len(index),
            "static_assert(std::size(idna_blocks) == idna_block_count);",
            "static_assert(std::size(mapping_pool) == %d);" % len(pool),
            "", "}  // namespace xnprep::uts46"]
    return "\n".join(out) + "\n"


def render_header(sources, version, shift, blocks):
    lines = banner(__file__, sources, """Declarations of the UTS #46 and IDNA2008 data of
        idna_mapping_tables.cpp, with the shapes they came out with.""")
    return "\n".join(lines) + "\n" + HEADER % {
        "version": version, "statuses": ", ".join(STATUSES),
        "properties": ", ".join(p.lower() for p in IDNA2008_PROPERTIES),
        "status_mask": (1 << STATUS_BITS) - 1, "property_shift": PROPERTY_SHIFT,
        "length_shift": LENGTH_SHIFT, "length_mask": MAX_MAPPING_LENGTH,
        "nfc_sensitive_bit": NFC_SENSITIVE_BIT, "right_to_left_bit": RIGHT_TO_LEFT_BIT,
        "mark_bit": MARK_BIT, "joiner_bit": JOINER_BIT, "not_std3_bit": NOT_STD3_BIT,
        "refused_bit": REFUSED_BIT, "refused_transitional_bit": REFUSED_TRANSITIONAL_BIT,
        "offset_shift": OFFSET_SHIFT, "shift": shift, "block_count": len(blocks)}


def main():
    args = parse_arguments(
        __doc__,
        [("mapping-table", "data/idna/IdnaMappingTable.txt", "IdnaMappingTable.txt"),
         ("idna2008", "data/idna/Idna2008.txt", "Idna2008.txt"),
         ("unicode-data", "data/unicode/UnicodeData.txt", "UnicodeData.txt"),
         ("normalization-props", "data/unicode/DerivedNormalizationProps.txt",
          "DerivedNormalizationProps.txt"),
         ("bidi-classes", "data/unicode/DerivedBidiClass.txt", "DerivedBidiClass.txt")],
        [("output", "lib/uts46/tables/idna_mapping_tables.cpp", "the tables"),
         ("header", "lib/uts46/tables/idna_mapping_tables.hpp", "their declarations")])
    sources = [args.mapping_table, args.idna2008, args.unicode_data, args.normalization_props,
               args.bidi_classes]
    version, shift, index, blocks, pool = generate(args)
    write(args.output, render(sources, version, shift, index, blocks, pool))
    write(args.header, render_header(sources, version, shift, blocks))


if __name__ == "__main__":
    main()
