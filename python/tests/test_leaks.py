# SPDX-License-Identifier: MIT
"""A million calls, through every path that makes results or exceptions, leave no
references and no memory behind."""
import gc
import sys
import unittest

import xnprep

CALLS = 1_000_000

# (function, arguments, keywords): successes and failures of each kind of result.
CASES = [
    (xnprep.to_ascii, ("bücher.example",), {}),
    (xnprep.to_ascii, ("ok.x\ue000",), {}),  # label_index and stringprep_code
    (xnprep.to_unicode, ("xn--bcher-kva.example",), {}),
    (xnprep.label_to_unicode, ("xn--bcher-kva",), {}),
    (xnprep.label_to_unicode, ("plain",), {}),
    (xnprep.prepare, ("Straße", "Nameprep"), {"allow_unassigned": True}),
    (xnprep.prepare, ("x", "NoSuchProfile"), {}),
    (xnprep.nfkc, ("ﬁ",), {}),
    (xnprep.punycode_decode, ("bcher-kva",), {}),
    (xnprep.tld_check, ("ok\u05d0.fr",), {}),  # position
    (xnprep.pr29_check, ("café",), {}),
    (xnprep.uts46_to_ascii, ("à\u05d0",), {}),  # uts46_errors
    (xnprep.uts46_to_unicode, ("xn--u-ccb",), {}),  # output
    (xnprep.idna2008_check, ("Faß.de",), {}),
    (xnprep.to_ascii, ("\ud800",), {}),  # UnicodeEncodeError
    (xnprep.to_ascii, (b"x",), {}),  # TypeError
    (xnprep.to_ascii_many, (["bücher.de", "a..b", "\ud800"],), {"errors": "return"}),
    (xnprep.uts46_to_unicode_many, (["xn--u-ccb", "x.de"],), {"errors": "raise"}),
]


def run_cases(rounds):
    for _ in range(rounds):
        for function, arguments, keywords in CASES:
            try:
                function(*arguments, **keywords)
            except (xnprep.Error, UnicodeEncodeError, TypeError):
                pass


def resident_kib():
    with open("/proc/self/status", encoding="ascii") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return None


class Leaks(unittest.TestCase):
    def test_a_million_calls_leave_nothing_behind(self):
        rounds = CALLS // len(CASES)
        run_cases(1000)  # caches and free lists settle first
        gc.collect()
        arguments = [argument for _, args, _ in CASES for argument in args]
        references = [sys.getrefcount(argument) for argument in arguments]
        blocks = sys.getallocatedblocks()
        resident = resident_kib()

        run_cases(rounds)
        gc.collect()

        self.assertEqual([sys.getrefcount(argument) for argument in arguments], references)
        # A leak of one object per call would be a million blocks.
        self.assertLess(sys.getallocatedblocks() - blocks, 1000)
        if resident is not None:
            # A leak of one small malloc block per call would be tens of megabytes.
            self.assertLess(resident_kib() - resident, 8 * 1024)


if __name__ == "__main__":
    unittest.main()
