#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Compares the library's normalization with Python's independent implementation of
Unicode 3.2.0 (unicodedata.ucd_3_2_0):

- the combining class of every code point;
- every table decomposition, against NFD and NFKD of the code point alone (Python's
  ucd_3_2_0.decomposition() reports the values corrected after 3.2.0 for U+2F868,
  U+2F874, U+2F91F, U+2F95F and U+2F9BF, but its normalize() uses the published 3.2.0
  values, as the library does);
- NFD, NFC, NFKD and NFKC of every code point U+0001..U+10FFFF, surrogates included (a
  Python string may hold a lone surrogate; the library takes them as UCS-4).  U+0000 is
  left out: a zero code point ends the library's input;
- NFKC of the canonical decomposition of every precomposed character (Hangul syllables
  included) and NFKC of their compatibility decompositions.

The library composes a character of class 0 with the last starter even across marks (the
composition rule of Unicode 3.2, changed later by Corrigendum #5), which Python does not;
single code points and these decompositions never contain such a sequence, so no
difference is expected anywhere.

Usage: check_nfkc_with_python.py NFKC_DUMP"""
import subprocess
import sys
from unicodedata import ucd_3_2_0 as ucd

FORMS = ("NFD", "NFC", "NFKD", "NFKC")
CODE_POINTS = range(1, 0x110000)


def hex_string(text):
    return " ".join("%04X" % ord(c) for c in text) or "-"


def main():
    dump = sys.argv[1]
    listing = subprocess.run([dump, "code-points"], check=True, capture_output=True,
                             text=True).stdout.splitlines()
    failures = [line for line in listing if line.startswith("mismatch")]

    classes, decompositions, forms = {}, {}, {form: {} for form in FORMS}
    for line in listing:
        kind, cp, value = line.split(" ", 2)
        cp = int(cp, 16)
        if kind == "class":
            classes[cp] = int(value)
        elif kind == "decomposition":
            decompositions[cp] = value
        elif kind.upper() in forms:
            forms[kind.upper()][cp] = value

    for cp in CODE_POINTS:
        ch = chr(cp)
        if classes.get(cp, 0) != ucd.combining(ch):
            failures.append("class of %04X: %d, Python %d" % (cp, classes.get(cp, 0),
                                                              ucd.combining(ch)))
        # A code point without a decomposition mapping is its own normal form in every
        # form; Python reports no mapping for Hangul syllables, which decompose by rule.
        if not (ucd.decomposition(ch) or 0xAC00 <= cp <= 0xD7A3):
            for form in FORMS:
                if cp in forms[form]:
                    failures.append("%s of %04X: %s, Python leaves it" % (form, cp,
                                                                         forms[form][cp]))
            continue
        for form in FORMS:
            expected = ucd.normalize(form, ch)
            got = forms[form].get(cp, "%04X" % cp)
            if got != hex_string(expected):
                failures.append("%s of %04X: %s, Python %s" % (form, cp, got,
                                                               hex_string(expected)))
        if not 0xAC00 <= cp <= 0xD7A3:
            nfd, nfkd = ucd.normalize("NFD", ch), ucd.normalize("NFKD", ch)
            expected = "%s|%s" % (hex_string(nfd) if nfd != ch else "none", hex_string(nfkd))
            if decompositions.pop(cp, None) != expected:
                failures.append("decomposition of %04X: Python %s" % (cp, expected))
    for cp in decompositions:
        failures.append("decomposition of %04X, which Python does not decompose" % cp)

    sequences = set()
    for cp in CODE_POINTS:
        if not (ucd.decomposition(chr(cp)) or 0xAC00 <= cp <= 0xD7A3):
            continue
        for form in ("NFD", "NFKD"):
            decomposed = ucd.normalize(form, chr(cp))
            if decomposed != chr(cp):
                sequences.add(decomposed)
    sequences = sorted(sequences)
    request = "".join(hex_string(s) + "\n" for s in sequences)
    results = subprocess.run([dump, "sequences"], input=request, check=True,
                             capture_output=True, text=True).stdout.splitlines()
    failures += [line for line in results if line.startswith("mismatch")]
    results = [line for line in results if not line.startswith("mismatch")]
    if len(results) != len(sequences):
        failures.append("%d results for %d sequences" % (len(results), len(sequences)))
    for sequence, line in zip(sequences, results):
        expected = "%s -> %s" % (hex_string(sequence), hex_string(ucd.normalize("NFKC", sequence)))
        if line != expected:
            failures.append("NFKC %s, Python gives %s" % (line, expected.split(" -> ")[1]))

    for failure in failures[:50]:
        print(failure)
    print("%d code points and %d decomposed sequences compared, %d differences"
          % (len(CODE_POINTS), len(sequences), len(failures)))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
