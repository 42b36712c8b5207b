#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Compares the library's ToASCII and ToUnicode, of labels and of whole names, with
Python's encodings.idna (ToASCII, ToUnicode and the "idna" codec) on the corpus of
tests/support/idna_corpus.cpp.  Every difference must belong to one of the classes below,
each a known and explained difference between the two implementations; the summary
gives the count of each class, and any other difference fails the test.

Python has neither AllowUnassigned nor UseSTD3ASCIIRules as options: its Nameprep always
accepts unassigned code points and it never applies the STD3 rules.  So it is compared
with the library's flags 0 and IDNA_ALLOW_UNASSIGNED, never with
IDNA_USE_STD3_ASCII_RULES.

usage: check_idna_with_python.py DUMP_PROGRAM RFC3492_TXT CASEFOLDING_3_2_0_TXT
"""
import collections
import contextlib
import encodings.idna as idna
import os
import stringprep
import subprocess
import sys
import unicodedata
from unicodedata import ucd_3_2_0 as ucd

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_stringprep_tables import b2_mapping, case_folding  # noqa: E402

IDNA_SUCCESS = 0
IDNA_STRINGPREP_ERROR = 1
IDNA_ALLOW_UNASSIGNED = 1
FLAG_SETS = (0, IDNA_ALLOW_UNASSIGNED)

UNICODE_3_2_FOLDING = {}


# ---- the two sides -------------------------------------------------------------------

def as_text(fields):
    return "".join(chr(int(f, 16)) for f in fields)


def read_corpus(program, rfc3492):
    listing = subprocess.run([program, "corpus", rfc3492], check=True, capture_output=True,
                             text=True).stdout
    corpus = collections.defaultdict(list)
    for line in listing.splitlines():
        name, *points = line.split()
        corpus[name].append(as_text(points))
    return corpus


class Library:
    """Answers of the library, asked in one batch through the dump program."""

    def __init__(self, program):
        self.program = program
        self.requests = {}

    def ask(self, op, flags, text):
        self.requests.setdefault((op, flags, text), None)

    def run(self):
        keys = list(self.requests)
        lines = "".join(f"{op} {flags} {' '.join(f'{ord(c):X}' for c in text)}\n"
                        for op, flags, text in keys)
        answers = subprocess.run([self.program], input=lines, check=True, capture_output=True,
                                 text=True).stdout.splitlines()
        assert len(answers) == len(keys), "the dump program answered short"
        for key, answer in zip(keys, answers):
            rc, *points = answer.split()
            self.requests[key] = (int(rc), as_text(points))

    def __call__(self, op, flags, text):
        return self.requests[(op, flags, text)]


def python(function, argument):
    """(True, result) or (False, None) when Python raises."""
    try:
        return True, function(argument)
    except UnicodeError:
        return False, None


def python_to_ascii(label):
    ok, value = python(idna.ToASCII, label)
    return ok, value.decode("ascii") if ok else None


def python_to_unicode(label):
    """ToUnicode as RFC 3490 defines it, which never fails: the input comes back when
    Python raises."""
    ok, value = python(idna.ToUnicode, label)
    return value if ok else label


# ---- the library's Nameprep data, for Python's code ---------------------------------------
# Python's encodings.idna looks its data up through the module globals "unicodedata" and
# "stringprep".  Replacing them with the data rules of the library gives a model of what
# the library computes; a Nameprep difference class explains a difference only when Python
# run on this model agrees with the library.

def before_nul(text):
    return text.split("\0", 1)[0]


def compose_pair(first, second):
    composed = ucd.normalize("NFC", first + second)
    return composed if len(composed) == 1 else None


def compose_across_marks(decomposed):
    """The composition step of the library's NFKC (nfkc.cpp) on Python's Unicode 3.2 data:
    a class-0 character is still offered to the last starter when marks of another class
    stand between them."""
    out, last_start, last_class = [], 0, 0
    for c in decomposed:
        cc = ucd.combining(c)
        if out and (last_class == 0 or last_class != cc):
            composite = compose_pair(out[last_start], c)
            if composite:
                out[last_start] = composite
                last_class = 0 if len(out) - 1 == last_start else ucd.combining(out[-2])
                continue
        if cc == 0:
            last_start = len(out)
        last_class = cc
        out.append(c)
    return "".join(out)


def compose_corrected(decomposed):
    """Canonical composition as corrected after Unicode 3.2: a mark is blocked from the
    starter by any character between them whose class is 0 or not lower than its own."""
    out, last_start = [], None
    for c in decomposed:
        cc = ucd.combining(c)
        if last_start is not None:
            if len(out) - 1 == last_start or ucd.combining(out[-1]) < cc:
                composite = compose_pair(out[last_start], c)
                if composite:
                    out[last_start] = composite
                    continue
        if cc == 0:
            last_start = len(out)
        out.append(c)
    return "".join(out)


def decompose_3_2(text):
    """Full compatibility decomposition in canonical order, with the Unicode 3.2
    combining classes (0 for every code point unassigned in 3.2)."""
    out, marks = [], []
    for c in "".join(ucd.normalize("NFKD", c) for c in text):
        if ucd.combining(c):
            marks.append(c)
        else:
            out.extend(sorted(marks, key=ucd.combining))
            marks = []
            out.append(c)
    return "".join(out + sorted(marks, key=ucd.combining))


class LibraryUnicodeData:
    """ucd_3_2_0 whose NFKC composes across marks as the library's does."""

    def __getattr__(self, name):
        return getattr(ucd, name)

    def normalize(self, form, text):
        assert form == "NFKC"
        return compose_across_marks(decompose_3_2(text))


class LibraryStringprep:
    """stringprep whose B.2 mapping is the one of RFC 3454 (Unicode 3.2 case folding)."""

    def __getattr__(self, name):
        return getattr(stringprep, name)

    def map_table_b2(self, c):
        return b2_mapping(c, UNICODE_3_2_FOLDING)


@contextlib.contextmanager
def library_nameprep():
    saved = idna.unicodedata, idna.stringprep
    idna.unicodedata, idna.stringprep = LibraryUnicodeData(), LibraryStringprep()
    try:
        yield
    finally:
        idna.unicodedata, idna.stringprep = saved


# ---- where the classes apply ------------------------------------------------------------

def nameprep_mapping(text):
    return "".join(stringprep.map_table_b2(c) for c in text if not stringprep.in_table_b1(c))


def composes_across_marks(text):
    decomposed = decompose_3_2(nameprep_mapping(before_nul(text)))
    return compose_across_marks(decomposed) != compose_corrected(decomposed)


def has_newer_case_data(text):
    return any(stringprep.map_table_b2(c) != b2_mapping(c, UNICODE_3_2_FOLDING)
               for c in before_nul(text) if not stringprep.in_table_b1(c))


def has_unassigned(text):
    return any(stringprep.in_table_a1(c) for c in before_nul(text))


def has_unassigned_mark(text):
    return any(stringprep.in_table_a1(c) and unicodedata.combining(c)
               for c in before_nul(text))


def nameprep_or_none(text):
    ok, value = python(idna.nameprep, text)
    return value if ok else None


# ---- difference classes ----------------------------------------------------------------
# Each takes the case (what was converted, both answers) and says whether the class
# explains the difference.  The first class that does is counted.

class Case:
    def __init__(self, operation, text, ours_rc, ours, theirs, flags):
        self.operation, self.text, self.flags = operation, text, flags
        self.ours_rc, self.ours, self.theirs = ours_rc, ours, theirs

    def results(self):
        """The texts whose Nameprep may explain a difference: the input, and in ToUnicode
        the label either side decoded."""
        return [self.text] + ([self.ours, self.theirs] if self.operation == "ToUnicode" else [])

    def agrees(self, text):
        """Whether Python's answer for text, on the library's Nameprep data, is ours."""
        with library_nameprep():
            if self.operation == "ToASCII":
                ok, value = python_to_ascii(text)
                return (ok, value) == (self.ours_rc == IDNA_SUCCESS, self.ours if ok else None)
            decoded = python_to_unicode(text)
            # A label that fails comes back whole, so with what the cut took off.
            return self.ours == (self.text if decoded == text else decoded)


def nul_ends_label(case):
    """The library works on zero-terminated labels: a U+0000 ends the label, and Python
    keeps the rest.  The difference must vanish when Python sees the label cut there."""
    return "\0" in case.text and case.agrees(before_nul(case.text))


def unassigned_without_flag(case):
    """Python's Nameprep always allows unassigned code points ("this assumes query
    strings"); without IDNA_ALLOW_UNASSIGNED the library rejects them."""
    return (case.flags == 0 and case.ours_rc == IDNA_STRINGPREP_ERROR
            and any(has_unassigned(t) for t in case.results()))


def case_sensitive_ace_prefix(case):
    """Python's ToUnicode looks for the ACE prefix with a case-sensitive startswith(), so
    "XN--9CA" comes back unchanged; RFC 3490 section 5 and the library match the prefix
    in any letter case.  Python must agree once the prefix is in lower case."""
    if case.operation != "ToUnicode" or not case.text.isascii():
        return False
    prefix = case.text[:4]
    return prefix.lower() == "xn--" and prefix != "xn--" and case.agrees("xn--" + case.text[4:])


def prepared_label_returned(case):
    """When ToUnicode's input is not ASCII and Nameprep makes it an ASCII label without the
    ACE prefix, Python returns the prepared label; RFC 3490 section 4.2 returns the
    original input, as the library does."""
    if case.operation != "ToUnicode" or case.text.isascii():
        return False
    prepared = nameprep_or_none(case.text)
    return (prepared is not None and prepared.isascii() and case.theirs == prepared
            and case.ours == case.text)


def composition_across_marks(case):
    """The library's NFKC lets a character of class 0 compose with the last starter across
    marks (U+1100 U+0301 U+1161 gives U+AC00 U+0301), as Unicode 3.2 normalization did
    before the correction of Public Review Issue 29; Python's ucd_3_2_0 normalizes with the
    corrected algorithm."""
    return any(composes_across_marks(t) for t in case.results()) and case.agrees(case.text)


def newer_case_data(case):
    """Python's stringprep.map_table_b2 folds case with the lower() of its current
    Unicode version where no exception is listed, so characters whose lower case was added
    after Unicode 3.2 (Georgian capitals, Cherokee, letters unassigned in 3.2) are mapped
    by Python and not by the B.2 table of RFC 3454."""
    return any(has_newer_case_data(t) for t in case.results()) and case.agrees(case.text)


def unassigned_marks_reordered(case):
    """Python's ucd_3_2_0.normalize puts marks in canonical order with the combining
    classes of its current Unicode data, also for code points unassigned in Unicode 3.2
    (U+035D, U+05A2, U+0615...), which ucd_3_2_0.combining itself reports as 0; the
    library treats every unassigned code point as a starter of class 0, as Unicode 3.2
    does.  Only labels with IDNA_ALLOW_UNASSIGNED reach this."""
    return any(has_unassigned_mark(t) for t in case.results()) and case.agrees(case.text)


def root_name_is_one_dot(case):
    """A name that is a single label separator is the root; the library converts it to
    ".", while the codec splits it into two empty labels and rejects the first."""
    return (case.operation == "name ToASCII" and len(case.text) == 1
            and idna.dots.fullmatch(case.text) and case.ours == "." and case.theirs is None)


LABEL_CLASSES = [nul_ends_label, unassigned_without_flag, case_sensitive_ace_prefix,
                 prepared_label_returned, composition_across_marks, newer_case_data,
                 unassigned_marks_reordered]


class Comparison:
    def __init__(self):
        self.agreed = collections.Counter()
        self.explained = collections.Counter()
        self.unexplained = []

    def differ(self, case, classes):
        for explanation in classes:
            if explanation(case):
                self.explained[explanation.__name__] += 1
                return
        self.unexplained.append(case)

    def label_to_ascii(self, flags, text, ours_rc, ours, what="ToASCII"):
        ok, theirs = python_to_ascii(text)
        if (ok, theirs) == (ours_rc == IDNA_SUCCESS, ours if ok else None):
            self.agreed[what] += 1
            return True
        self.differ(Case("ToASCII", text, ours_rc, ours, theirs, flags), LABEL_CLASSES)
        return False

    def label_to_unicode(self, flags, text, ours_rc, ours, what="ToUnicode"):
        theirs = python_to_unicode(text)
        if theirs == ours:
            self.agreed[what] += 1
            return True
        self.differ(Case("ToUnicode", text, ours_rc, ours, theirs, flags), LABEL_CLASSES)
        return False


# ---- the comparisons -------------------------------------------------------------------

def name_to_ascii(comparison, library, flags, name):
    """The codec against idna_to_ascii_8z.  Where they differ, some label must differ, and
    each label that does must be explained like any label."""
    rc, ours = library("a", flags, name)
    ok, theirs = python(lambda n: n.encode("idna"), name)
    theirs = theirs.decode("ascii") if ok else None
    if (ok, theirs) == (rc == IDNA_SUCCESS, ours if ok else None):
        comparison.agreed["name ToASCII"] += 1
        return
    case = Case("name ToASCII", name, rc, ours, theirs, flags)
    if root_name_is_one_dot(case):
        comparison.explained[root_name_is_one_dot.__name__] += 1
        return
    differing = [label for label in idna.dots.split(name)
                 if not comparison.label_to_ascii(flags, label, *library("A", flags, label),
                                                  what="ToASCII of a label of a name")]
    if not differing:
        comparison.unexplained.append(case)


def name_to_unicode(comparison, library, flags, name):
    """idna_to_unicode_8z8z must give ToUnicode of each label joined by U+002E (a label
    that fails comes back unchanged); each label is compared with Python's ToUnicode, and
    for ASCII names the codec must give the same joined result when it succeeds.  The
    codec raises as soon as one label fails, where the library hands that label back:
    counted as its own class."""
    rc, ours = library("u", flags, name)
    labels = idna.dots.split(name)
    label_results = [library("U", flags, label) for label in labels]
    if rc != IDNA_SUCCESS or ours != ".".join(out for _, out in label_results):
        comparison.unexplained.append(Case("name ToUnicode", name, rc, ours, None, flags))
        return
    if all([comparison.label_to_unicode(flags, label, *result,
                                        what="ToUnicode of a label of a name")
            for label, result in zip(labels, label_results)]):
        comparison.agreed["name ToUnicode"] += 1
    if name.isascii():
        ok, decoded = python(lambda n: n.encode("ascii").decode("idna"), name)
        if not ok:
            comparison.explained["codec_rejects_name_with_failing_label"] += 1
        elif decoded != ".".join(python_to_unicode(label) for label in labels):
            comparison.unexplained.append(Case("codec ToUnicode", name, rc, ours, decoded, flags))


def main():
    program, rfc3492, casefolding = sys.argv[1:4]
    UNICODE_3_2_FOLDING.update(case_folding(casefolding))
    corpus = read_corpus(program, rfc3492)
    library = Library(program)
    for flags in FLAG_SETS:
        for label in corpus["label"]:
            library.ask("A", flags, label)
        for label in corpus["ace_label"]:
            library.ask("U", flags, label)
        for name in corpus["name"]:
            library.ask("a", flags, name)
            for label in idna.dots.split(name):
                library.ask("A", flags, label)
        for name in corpus["ace_name"]:
            library.ask("u", flags, name)
            for label in idna.dots.split(name):
                library.ask("U", flags, label)
    library.run()

    comparison = Comparison()
    for flags in FLAG_SETS:
        for label in corpus["label"]:
            comparison.label_to_ascii(flags, label, *library("A", flags, label))
        for label in corpus["ace_label"]:
            comparison.label_to_unicode(flags, label, *library("U", flags, label))
        for name in corpus["name"]:
            name_to_ascii(comparison, library, flags, name)
        for name in corpus["ace_name"]:
            name_to_unicode(comparison, library, flags, name)

    print("corpus: " + ", ".join(f"{len(v)} {k}" for k, v in corpus.items()))
    print("agreed: " + ", ".join(f"{n} {k}" for k, n in comparison.agreed.items()))
    for name, count in comparison.explained.most_common():
        print(f"explained difference {name}: {count}")
    for case in comparison.unexplained[:40]:
        print(f"UNEXPLAINED {case.operation} flags {case.flags} {case.text!r}: "
              f"library rc {case.ours_rc} {case.ours!r}, Python {case.theirs!r}")
    print(f"{len(comparison.unexplained)} unexplained differences")
    sys.exit(1 if comparison.unexplained else 0)


if __name__ == "__main__":
    main()
