# SPDX-License-Identifier: MIT
"""The bulk functions: results in order, failing items as None, as their exception or
raised, every kind of iterable, and agreement with the single calls."""
import pickle
import unittest

import xnprep

NAMES = ["bücher.example", "a..b", "ascii.example", "x\ue000y", "\ud800.example", "", "ȡ"]

# (bulk function, single function, extra positional arguments, keywords)
PAIRS = [
    (xnprep.to_ascii_many, xnprep.to_ascii, (), {}),
    (xnprep.to_ascii_many, xnprep.to_ascii, (), {"allow_unassigned": True}),
    (xnprep.to_ascii_many, xnprep.to_ascii, (), {"use_std3_ascii_rules": True}),
    (xnprep.to_unicode_many, xnprep.to_unicode, (), {}),
    (xnprep.prepare_many, xnprep.prepare, ("Nameprep",), {}),
    (xnprep.prepare_many, xnprep.prepare, ("SASLprep",), {"allow_unassigned": True}),
    (xnprep.uts46_to_ascii_many, xnprep.uts46_to_ascii, (), {}),
    (xnprep.uts46_to_ascii_many, xnprep.uts46_to_ascii, (), {"transitional": True}),
    (xnprep.uts46_to_unicode_many, xnprep.uts46_to_unicode, (), {}),
    (xnprep.uts46_to_unicode_many, xnprep.uts46_to_unicode, (),
     {"use_std3_ascii_rules": False}),
]


def single_or_exception(function, text, arguments, keywords):
    try:
        return function(text, *arguments, **keywords)
    except (xnprep.Error, UnicodeEncodeError) as failure:
        return failure


def described(value):
    """A result or an exception as a comparable tuple."""
    if isinstance(value, xnprep.Error):
        return (type(value), value.code, value.label_index, value.stringprep_code,
                value.position, value.uts46_errors, value.output)
    if isinstance(value, UnicodeEncodeError):
        return (type(value), str(value))
    return value


class BulkAgreesWithSingleCalls(unittest.TestCase):
    def test_every_mode(self):
        for bulk, single, arguments, keywords in PAIRS:
            expected = [single_or_exception(single, name, arguments, keywords)
                        for name in NAMES]
            with self.subTest(function=bulk.__name__, **keywords):
                returned = bulk(NAMES, *arguments, errors="return", **keywords)
                self.assertEqual([described(v) for v in returned],
                                 [described(v) for v in expected])
                nones = bulk(NAMES, *arguments, **keywords)
                self.assertEqual(nones, [None if isinstance(v, Exception) else v
                                         for v in expected])
                self.assertEqual(bulk(NAMES, *arguments, errors="none", **keywords), nones)
                first_failure = next(v for v in expected if isinstance(v, Exception))
                with self.assertRaises(type(first_failure)):
                    bulk(NAMES, *arguments, errors="raise", **keywords)

    def test_returned_exceptions_pickle_whole(self):
        for failure in xnprep.to_ascii_many(["a..b", "ok.x\ue000"], errors="return"):
            with self.subTest(failure=failure):
                copy = pickle.loads(pickle.dumps(failure))
                self.assertEqual(described(copy), described(failure))
                self.assertEqual(str(copy), str(failure))


class Iterables(unittest.TestCase):
    def test_any_iterable_in_order(self):
        names = [f"bücher{i}.example" for i in range(5000)]  # more than one chunk
        expected = [xnprep.to_ascii(name) for name in names]
        for iterable in (names, tuple(names), iter(names), (n for n in names),
                         dict.fromkeys(names)):
            with self.subTest(kind=type(iterable).__name__):
                self.assertEqual(xnprep.to_ascii_many(iterable), expected)

    def test_empty(self):
        self.assertEqual(xnprep.to_ascii_many([]), [])

    def test_items_other_than_str_raise_type_error(self):
        for items in ([b"x"], ["x", None], ["x"] * 3000 + [3]):
            with self.subTest(last=items[-1]):
                with self.assertRaises(TypeError):
                    xnprep.to_ascii_many(items)

    def test_not_iterable(self):
        with self.assertRaises(TypeError):
            xnprep.to_ascii_many(3)

    def test_iterator_errors_propagate(self):
        def names():
            yield "a.example"
            raise KeyError("from the generator")

        with self.assertRaises(KeyError):
            xnprep.to_ascii_many(names())

    def test_bad_errors_argument(self):
        with self.assertRaises(ValueError):
            xnprep.to_ascii_many(["x"], errors="ignore")
        with self.assertRaises(TypeError):
            xnprep.to_ascii_many(["x"], errors=None)

    def test_unknown_profile_raises_once(self):
        with self.assertRaises(xnprep.StringprepError) as raised:
            xnprep.prepare_many(["a", "b"], "NoSuchProfile")
        self.assertEqual(raised.exception.code, "STRINGPREP_UNKNOWN_PROFILE")


if __name__ == "__main__":
    unittest.main()
