# SPDX-License-Identifier: MIT
"""Readers of the Unicode character database files, shared by the generators."""
import re

CODE_POINTS = 0x110000

# The long names of Bidi_Class values that DerivedBidiClass.txt's @missing lines use.
BIDI_CLASS_LONG_NAMES = {"Left_To_Right": "L", "Right_To_Left": "R", "Arabic_Letter": "AL",
                         "European_Terminator": "ET", "Boundary_Neutral": "BN"}


def read_unicode_data(path):
    """Returns {code point: non-zero combining class} and
    {code point: (is_compatibility, [code points of its decomposition mapping])}."""
    classes, mappings = {}, {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split(";")
            cp = int(fields[0], 16)
            if int(fields[3]) != 0:
                classes[cp] = int(fields[3])
            if fields[5]:
                parts = fields[5].split()
                compatibility = parts[0].startswith("<")
                if compatibility:
                    parts = parts[1:]
                mappings[cp] = (compatibility, [int(p, 16) for p in parts])
    return classes, mappings


def read_exclusions(path):
    """Returns the set of code points that CompositionExclusions.txt lists."""
    excluded = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            text = line.split("#")[0].strip()
            if text:
                excluded.add(int(text, 16))
    return excluded


def read_general_categories(path):
    """Returns {code point: General_Category} of every code point UnicodeData.txt assigns,
    the ranges of its "<..., First>" and "<..., Last>" lines included."""
    categories, first = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split(";")
            cp = int(fields[0], 16)
            if fields[1].endswith(", First>"):
                first = cp
                continue
            start = first if fields[1].endswith(", Last>") else cp
            for c in range(start, cp + 1):
                categories[c] = fields[2]
            first = None
    return categories


def parse_range(field):
    """(first, last) of a code point field: "XXXX" or "XXXX..YYYY"."""
    parts = field.strip().split("..")
    return int(parts[0], 16), int(parts[-1], 16)


def read_property(path, names=None):
    """The value of a property for every code point, as a list indexed by code point, from a
    file of lines "RANGE ; VALUE # comment".  Code points no line lists take the value of
    the last "# @missing: RANGE; VALUE" line covering them (None when none does).  names
    maps the long value names of the @missing lines to the short ones of the data lines."""
    names = names or {}
    values = [None] * CODE_POINTS
    missing = re.compile(r"^#\s*@missing:\s*([0-9A-F.]+)\s*;\s*([^#]+?)\s*$")
    listed = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            default = missing.match(line)
            if default:
                first, last = parse_range(default.group(1))
                value = names.get(default.group(2), default.group(2))
                values[first:last + 1] = [value] * (last - first + 1)
                continue
            text = line.split("#")[0].strip()
            if text:
                field, value = (part.strip() for part in text.split(";")[:2])
                listed.append((parse_range(field), value))
    for (first, last), value in listed:
        values[first:last + 1] = [value] * (last - first + 1)
    return values


def read_derived_normalization(path, prop):
    """{code point: value} of one property of DerivedNormalizationProps.txt (True for a
    binary property)."""
    values = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = [part.strip() for part in line.split("#")[0].split(";")]
            if len(fields) >= 2 and fields[1] == prop:
                first, last = parse_range(fields[0])
                for cp in range(first, last + 1):
                    values[cp] = fields[2] if len(fields) > 2 else True
    return values
