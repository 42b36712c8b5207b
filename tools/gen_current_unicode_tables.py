#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes lib/unicode/tables/current_unicode_tables.cpp and its header: the character
properties of the current Unicode version that UTS #46 processing and the IDNA2008 checks
need, and the data of its NFC.

usage: gen_current_unicode_tables.py [--unicode-data FILE] [--exclusions FILE]
                                     [--normalization-props FILE] [--bidi-classes FILE]
                                     [--joining-types FILE] [--scripts FILE]
                                     [--output FILE] [--header FILE]

The Unicode version is read from the files (the name line of DerivedBidiClass.txt), so a new
version needs new data files only.  Every code point gets a record, through the two stages
of code_point_trie.py; record 0 is that of U+0000 and the others are numbered in order of
first use.  A record holds:
- the canonical combining class;
- the Bidi_Class, kept as one of L, R, AL, AN, EN, ES, CS, ET, ON, BN, NSM or "other";
- the Joining_Type (L, R, D, C, T, or "other" for U);
- the Script, kept as Greek, Hebrew, Hiragana, Katakana, Han or "other";
- flags: General_Category Mark (Mn, Mc, Me); NFC_Quick_Check No (a full composition
  exclusion); NFC_Quick_Check Maybe (the second code point of some primary composition,
  Hangul jamo included, or a code point whose decomposition starts with one);
- the offset in decomposition_pool of its full canonical decomposition (Hangul syllables
  aside, which decompose by arithmetic), stored as its length and its code points; 0 when
  it has none;
- the offset in composition_pool of the primary compositions in which it is the first code
  point (Hangul aside), stored as their count and then {second, composite} pairs in
  ascending order of the second; 0 when it has none.
The pools start with an unused 0, so that no entry has offset 0.  The quick check bits and
the composition exclusions derived here are checked against DerivedNormalizationProps.txt.
"""
import re

from code_point_trie import array_lines, render_two_stages, smallest_two_stages
from generated_file import banner, fail, parse_arguments, write
from unicode_data import (BIDI_CLASS_LONG_NAMES, CODE_POINTS, read_derived_normalization,
                          read_exclusions, read_general_categories, read_property,
                          read_unicode_data)

BIDI_CLASSES = ["other", "L", "R", "AL", "AN", "EN", "ES", "CS", "ET", "ON", "BN", "NSM"]
JOINING_TYPES = ["other", "L", "R", "D", "C", "T"]
JOINING_LONG_NAMES = {"Non_Joining": "U"}
SCRIPTS = ["other", "Greek", "Hebrew", "Hiragana", "Katakana", "Han"]
MARK_BIT, NFC_NO_BIT, NFC_MAYBE_BIT = 1, 2, 4

HANGUL_FIRST, HANGUL_LAST = 0xAC00, 0xD7A3
HANGUL_VOWELS = range(0x1161, 0x1176)
HANGUL_TRAILING = range(0x11A8, 0x11C3)


def unicode_version(path):
    with open(path, encoding="utf-8") as f:
        match = re.match(r"#\s*\S+-(\d+\.\d+\.\d+)\.txt", f.readline())
    if not match:
        fail(__file__, "%s: no version in its first line" % path)
    return match.group(1)


def full_decomposition(cp, mappings):
    mapping = mappings.get(cp)
    if mapping is None or mapping[0]:
        return [cp]
    return [part for first in mapping[1] for part in full_decomposition(first, mappings)]


def compositions(classes, mappings, excluded):
    """{(first, second): composite} of the primary composites, and the full composition
    exclusions: the listed exclusions, singletons and non-starter decompositions."""
    canonical = {cp: parts for cp, (compatibility, parts) in mappings.items() if not compatibility}
    full_exclusions = set(excluded)
    for cp, parts in canonical.items():
        if len(parts) == 1 or classes.get(cp, 0) or classes.get(parts[0], 0):
            full_exclusions.add(cp)
    pairs = {(parts[0], parts[1]): cp for cp, parts in canonical.items()
             if cp not in full_exclusions}
    return pairs, full_exclusions, canonical


def check(condition, message):
    if not condition:
        fail(__file__, message)


def generate(args):
    classes, mappings = read_unicode_data(args.unicode_data)
    categories = read_general_categories(args.unicode_data)
    excluded = read_exclusions(args.exclusions)
    bidi = read_property(args.bidi_classes, BIDI_CLASS_LONG_NAMES)
    joining = read_property(args.joining_types, JOINING_LONG_NAMES)
    scripts = read_property(args.scripts)
    pairs, full_exclusions, canonical = compositions(classes, mappings, excluded)

    derived_exclusions = set(read_derived_normalization(args.normalization_props, "Full_Composition_Exclusion"))
    check(derived_exclusions == full_exclusions, "composition exclusions differ from "
          "Full_Composition_Exclusion")
    # Maybe: what may compose with the code point before it, which is every second code
    # point of a composition and every code point whose decomposition starts with one.
    seconds = {second for _, second in pairs} | set(HANGUL_VOWELS) | set(HANGUL_TRAILING)
    maybe = seconds | {cp for cp in canonical if full_decomposition(cp, mappings)[0] in seconds}
    quick_check = {cp: "N" for cp in full_exclusions}  # No wins over Maybe
    quick_check.update({cp: "M" for cp in maybe - full_exclusions})
    check(read_derived_normalization(args.normalization_props, "NFC_QC") == quick_check,
          "NFC quick check differs from NFC_QC")

    decomposition_pool, decomposition_at = [0], {}
    composition_pool, composition_at = [0], {}
    for cp in sorted(canonical):
        if HANGUL_FIRST <= cp <= HANGUL_LAST:
            continue
        parts = full_decomposition(cp, mappings)
        decomposition_at[cp] = len(decomposition_pool)
        decomposition_pool += [len(parts)] + parts
    for first in sorted({first for first, _ in pairs}):
        seconds_of = sorted((second, composite) for (f, second), composite in pairs.items()
                            if f == first)
        composition_at[first] = len(composition_pool)
        composition_pool += [len(seconds_of)] + [v for pair in seconds_of for v in pair]
    check(len(decomposition_pool) <= 0xFFFF and len(composition_pool) <= 0xFFFF,
          "pool offsets must fit 16 bits")

    records, record_of, stage = [], {}, []
    for cp in range(CODE_POINTS):
        flags = (MARK_BIT if categories.get(cp, "Cn") in ("Mn", "Mc", "Me") else 0)
        flags |= {"N": NFC_NO_BIT, "M": NFC_MAYBE_BIT}.get(quick_check.get(cp), 0)
        record = (classes.get(cp, 0),
                  bidi[cp] if bidi[cp] in BIDI_CLASSES else "other",
                  joining[cp] if joining[cp] in JOINING_TYPES else "other",
                  scripts[cp] if scripts[cp] in SCRIPTS else "other",
                  flags, decomposition_at.get(cp, 0), composition_at.get(cp, 0))
        if record not in record_of:
            record_of[record] = len(records)
            records.append(record)
        stage.append(record_of[record])
    check(len(records) <= 0xFFFF, "record numbers must fit 16 bits")
    shift, index, blocks = smallest_two_stages(stage, 2, 2)
    return (unicode_version(args.bidi_classes), records, shift, index, blocks,
            decomposition_pool, composition_pool)


HEADER = """\
#ifndef XNPREP_LIB_CURRENT_UNICODE_TABLES_HPP
#define XNPREP_LIB_CURRENT_UNICODE_TABLES_HPP

#include <cstddef>
#include <cstdint>

namespace xnprep::current_unicode {

enum class BidiClass : std::uint8_t { %(bidi)s };
enum class JoiningType : std::uint8_t { %(joining)s };
enum class Script : std::uint8_t { %(scripts)s };

inline constexpr std::uint8_t mark_bit = %(mark_bit)d;
inline constexpr std::uint8_t nfc_no_bit = %(nfc_no_bit)d;
inline constexpr std::uint8_t nfc_maybe_bit = %(nfc_maybe_bit)d;

struct CharacterRecord {
  std::uint8_t combining_class;
  BidiClass bidi_class;
  JoiningType joining_type;
  Script script;
  std::uint8_t flags;
  std::uint16_t decomposition;  // offset in decomposition_pool, 0 for none
  std::uint16_t compositions;   // offset in composition_pool, 0 for none
};

// The version of the Unicode data, e.g. "17.0.0".
inline constexpr char version[] = "%(version)s";

inline constexpr int character_block_shift = %(shift)d;
inline constexpr std::size_t character_block_count = %(block_count)d;
extern const CharacterRecord character_records[];
extern const std::uint16_t character_block_index[];
extern const std::uint16_t character_blocks[][1 << character_block_shift];
extern const std::uint32_t decomposition_pool[];
extern const std::uint32_t composition_pool[];

}  // namespace xnprep::current_unicode

#endif  // XNPREP_LIB_CURRENT_UNICODE_TABLES_HPP
"""


def render(sources, version, records, shift, index, blocks, decomposition_pool,
           composition_pool):
    out = banner(__file__, sources, """Character properties and NFC data of Unicode %s;
        see current_unicode.hpp.""" % version)
    out += ['#include "unicode/tables/current_unicode_tables.hpp"', "", "#include <iterator>",
            "", "namespace xnprep::current_unicode {", "",
            "// {combining class, Bidi_Class, Joining_Type, Script, flags, decomposition, "
            "compositions}",
            "constexpr CharacterRecord character_records[] = {"]
    for ccc, bc, jt, sc, flags, decomposition, composition in records:
        out.append("    {%d, BidiClass::%s, JoiningType::%s, Script::%s, %d, %d, %d},"
                   % (ccc, bc, jt, sc.lower() if sc != "other" else sc, flags, decomposition,
                      composition))
    out += ["};", ""]
    out += render_two_stages(("character_block_index", "character_blocks"),
                             ("std::uint16_t", "std::uint16_t"), shift, index, blocks)
    out += ["", "// Full canonical decompositions: length, then the code points.",
            "constexpr std::uint32_t decomposition_pool[] = {"]
    out += array_lines(decomposition_pool, 10, "0x%04X")
    out += ["};", "", "// Compositions by first code point: count, then {second, composite}.",
            "constexpr std::uint32_t composition_pool[] = {"]
    out += array_lines(composition_pool, 10, "0x%04X")
    out += ["};", "",
            "static_assert(std::size(character_block_index) == %d);" % len(index),
            "static_assert(std::size(character_blocks) == character_block_count);",
            "static_assert(std::size(character_records) == %d);" % len(records),
            "static_assert(std::size(decomposition_pool) == %d);" % len(decomposition_pool),
            "static_assert(std::size(composition_pool) == %d);" % len(composition_pool),
            "", "}  // namespace xnprep::current_unicode"]
    return "\n".join(out) + "\n"


def render_header(sources, version, shift, blocks):
    lines = banner(__file__, sources, """Declarations of the character properties and NFC
        data of current_unicode_tables.cpp, with the shapes they came out with.""")
    return "\n".join(lines) + "\n" + HEADER % {
        "bidi": ", ".join(BIDI_CLASSES), "joining": ", ".join(JOINING_TYPES),
        "scripts": ", ".join(s.lower() if s != "other" else s for s in SCRIPTS),
        "mark_bit": MARK_BIT, "nfc_no_bit": NFC_NO_BIT, "nfc_maybe_bit": NFC_MAYBE_BIT,
        "version": version, "shift": shift, "block_count": len(blocks)}


def main():
    folder = "data/unicode/"
    args = parse_arguments(
        __doc__,
        [("unicode-data", folder + "UnicodeData.txt", "UnicodeData.txt"),
         ("exclusions", folder + "CompositionExclusions.txt", "CompositionExclusions.txt"),
         ("normalization-props", folder + "DerivedNormalizationProps.txt",
          "DerivedNormalizationProps.txt"),
         ("bidi-classes", folder + "DerivedBidiClass.txt", "DerivedBidiClass.txt"),
         ("joining-types", folder + "DerivedJoiningType.txt", "DerivedJoiningType.txt"),
         ("scripts", folder + "Scripts.txt", "Scripts.txt")],
        [("output", "lib/unicode/tables/current_unicode_tables.cpp", "the tables"),
         ("header", "lib/unicode/tables/current_unicode_tables.hpp", "their declarations")])
    sources = [args.unicode_data, args.exclusions, args.normalization_props,
               args.bidi_classes, args.joining_types, args.scripts]
    version, records, shift, index, blocks, decompositions, compositions_ = generate(args)
    write(args.output, render(sources, version, records, shift, index, blocks, decompositions,
                              compositions_))
    write(args.header, render_header(sources, version, shift, blocks))


if __name__ == "__main__":
    main()
