# SPDX-License-Identifier: MIT
"""The bulk functions run from four threads at once give the results that one thread
gives."""
import random
import threading
import unittest

import xnprep

THREADS = 4


def generated_names(count, seed):
    rng = random.Random(seed)
    pool = "abcxyz-0.ßüéäöçñαβγжщ中文ア\u05d0\u0627\u00ad\u200d\ue000"
    names = []
    for _ in range(count):
        label = "".join(rng.choice(pool) for _ in range(rng.randint(0, 20)))
        if rng.random() < 0.3:  # an ACE label, for ToUnicode
            label = "xn--" + xnprep.punycode_encode(label)
        names.append(label + ".example")
    return names


CALLS = [
    lambda names: xnprep.to_ascii_many(names, errors="return"),
    lambda names: xnprep.to_unicode_many(names),
    lambda names: xnprep.prepare_many(names, "Nameprep"),
    lambda names: xnprep.uts46_to_ascii_many(names),
    lambda names: xnprep.uts46_to_unicode_many(names, errors="return"),
]


def comparable(results):
    return [(type(r).__name__, str(r)) for r in results]


class Threads(unittest.TestCase):
    def test_same_results_from_four_threads(self):
        names = generated_names(20000, 46)
        for index, call in enumerate(CALLS):
            with self.subTest(call=index):
                expected = comparable(call(names))
                results = [None] * THREADS
                start = threading.Barrier(THREADS)

                def work(slot):
                    start.wait()
                    results[slot] = comparable(call(names))

                threads = [threading.Thread(target=work, args=(i,)) for i in range(THREADS)]
                for thread in threads:
                    thread.start()
                for thread in threads:
                    thread.join()
                for slot in range(THREADS):
                    self.assertEqual(results[slot], expected)


if __name__ == "__main__":
    unittest.main()
