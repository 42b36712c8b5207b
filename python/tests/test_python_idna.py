# SPDX-License-Identifier: MIT
"""to_ascii and to_unicode against the standard library's IDNA2003 codec (encodings.idna)
on generated names.  Every difference must belong to one of the named classes below, each
a known difference between the two implementations; any other fails the test."""
import collections
import encodings.idna
import random
import re
import stringprep
import unittest

import xnprep

SEED = 3490
COUNT = 20000

POOL = ("abcxyzAB09-"  # ASCII
        "ßüéÇĳ"  # Latin, with mappings and compatibility forms
        "ςΣα"  # Greek
        "жЩ"  # Cyrillic
        "中文アｶＡﬁ"  # CJK, half- and full-width forms, a ligature
        "\u00ad\u200b"  # mapped to nothing
        "\u0301\u0308"  # combining marks
        "\u1100\u1161"  # Hangul conjoining jamo
        "\u05d0\u0627\u0661"  # right-to-left
        "\ue000"  # prohibited (private use)
        "\u10a0"  # a Georgian capital
        "\u0221")  # unassigned in Unicode 3.2
SEPARATORS = ".\u3002\uff0e\uff61"


def generated_names(count, seed):
    rng = random.Random(seed)
    names = []
    for _ in range(count):
        labels = ["".join(rng.choice(POOL) for _ in range(rng.randint(0, 12)))
                  for _ in range(rng.randint(1, 3))]
        name = labels[0]
        for label in labels[1:]:
            name += rng.choice(SEPARATORS) + label
        if rng.random() < 0.1:
            name += rng.choice(SEPARATORS)
        names.append(name)
    return names


def codec_to_ascii(name):
    try:
        return name.encode("idna").decode("ascii")
    except UnicodeError:
        return None


def ours_to_ascii(name, allow_unassigned):
    try:
        return xnprep.to_ascii(name, allow_unassigned=allow_unassigned), None
    except xnprep.IDNAError as failure:
        return None, failure


# ---- The classes of difference: each takes (name or label, our error) -------------------

def root_name_is_one_dot(text, failure):
    """A name that is one label separator is the root: xnprep gives ".", the codec splits
    it into two empty labels and refuses the first."""
    return len(text) == 1 and text in SEPARATORS


def unassigned_refused(text, failure):
    """The codec's Nameprep always accepts code points unassigned in Unicode 3.2 (it
    assumes queries); without allow_unassigned xnprep refuses them."""
    return (failure is not None and failure.stringprep_code == "STRINGPREP_CONTAINS_UNASSIGNED"
            and any(stringprep.in_table_a1(c) for c in text))


def newer_case_data(text, failure):
    """stringprep.map_table_b2 lower-cases with the current Unicode data where RFC 3454's
    table B.2 has no entry, so Georgian capitals (lower case added in Unicode 4.1) are
    mapped by the codec and kept by xnprep."""
    return any("\u10a0" <= c <= "\u10c5" for c in text)


def composition_across_marks(text, failure):
    """xnprep's NFKC composes a Hangul vowel jamo with the leading jamo before it across
    combining marks, as Unicode 3.2 normalization did before the correction of PR#29;
    the codec's unicodedata.ucd_3_2_0 normalizes with the corrected algorithm."""
    mapped = "".join(c for c in text if not stringprep.in_table_b1(c))
    return re.search("[\u1100-\u1112][\u0300-\u036f]+[\u1161-\u1175]", mapped) is not None


CLASSES = [root_name_is_one_dot, unassigned_refused, newer_case_data, composition_across_marks]


class AgainstTheCodec(unittest.TestCase):
    def explain(self, text, failure, explained, unexplained):
        for cls in CLASSES:
            if cls(text, failure):
                explained[cls.__name__] += 1
                return
        unexplained.append(text)

    def test_to_ascii(self):
        explained, unexplained, agreed = collections.Counter(), [], 0
        for name in generated_names(COUNT, SEED):
            theirs = codec_to_ascii(name)
            for allow_unassigned in (True, False):
                ours, failure = ours_to_ascii(name, allow_unassigned)
                if ours == theirs:
                    agreed += 1
                    continue
                if root_name_is_one_dot(name, failure):
                    explained["root_name_is_one_dot"] += 1
                    continue
                # Some label differs; each label that does must be explained.
                labels = encodings.idna.dots.split(name)
                differing = [(label, ours_to_ascii(label, allow_unassigned)) for label in labels
                             if label and ours_to_ascii(label, allow_unassigned)[0]
                             != codec_to_ascii(label)]
                if not differing:
                    unexplained.append(name)
                for label, (_, label_failure) in differing:
                    self.explain(label, label_failure, explained, unexplained)
        self.assertEqual(unexplained[:20], [],
                         f"{len(unexplained)} unexplained; agreed {agreed}, explained "
                         f"{dict(explained)}")
        self.assertGreater(agreed, COUNT)  # most of the 2 * COUNT comparisons agree

    def test_to_unicode_of_what_both_encode_alike(self):
        for name in generated_names(COUNT, SEED):
            ascii_form = codec_to_ascii(name)
            if ascii_form is None or ascii_form != ours_to_ascii(name, True)[0]:
                continue
            with self.subTest(name=name):
                self.assertEqual(xnprep.to_unicode(ascii_form, allow_unassigned=True),
                                 ascii_form.encode("ascii").decode("idna"))


if __name__ == "__main__":
    unittest.main()
