# SPDX-License-Identifier: MIT
"""The codecs that xnprep.codec registers, beside the standard library's "idna" codec."""
import codecs
import unittest

import xnprep
import xnprep.codec  # noqa: F401  (registers the codecs)

# (codec, text, bytes): encode gives the bytes, decode gives the text back.
ROUND_TRIPS = [
    ("xnprep-idna2003", "bücher.example", b"xn--bcher-kva.example"),
    ("xnprep-idna2003", "ascii.example", b"ascii.example"),
    ("xnprep-idna2003", "", b""),
    ("xnprep-uts46", "faß.de", b"xn--fa-hia.de"),
    ("xnprep-uts46", "bücher.example", b"xn--bcher-kva.example"),
]

# (codec, text): encoding fails
ENCODE_FAILURES = [
    ("xnprep-idna2003", "a..b"),
    ("xnprep-idna2003", "x\ue000"),
    ("xnprep-uts46", "à\u05d0"),
    ("xnprep-uts46", "a_b.de"),
]


def cause(exception):
    """The xnprep.Error behind a codec's failure (Python may wrap the codec's exception in
    one that names the codec, whose __cause__ it is)."""
    while exception is not None and not isinstance(exception, xnprep.Error):
        exception = exception.__cause__
    return exception


class Codecs(unittest.TestCase):
    def test_round_trips(self):
        for codec, text, data in ROUND_TRIPS:
            with self.subTest(codec=codec, text=text):
                self.assertEqual(text.encode(codec), data)
                self.assertEqual(data.decode(codec), text)
                self.assertEqual(codecs.decode(bytearray(data), codec), text)

    def test_like_the_standard_idna_codec(self):
        for text in ("bücher.example", "Bücher。Example", "ascii.example", "ĳ.nl"):
            with self.subTest(text=text):
                self.assertEqual(text.encode("xnprep-idna2003"), text.encode("idna"))
                encoded = text.encode("idna")
                self.assertEqual(encoded.decode("xnprep-idna2003"), encoded.decode("idna"))

    def test_failures_are_unicode_errors_caused_by_xnprep_errors(self):
        for codec, text in ENCODE_FAILURES:
            with self.subTest(codec=codec, text=text):
                with self.assertRaises(UnicodeError) as raised:
                    text.encode(codec)
                self.assertIsInstance(cause(raised.exception), xnprep.Error)
        with self.assertRaises(UnicodeError) as raised:
            b"xn--u-ccb".decode("xnprep-uts46")
        self.assertEqual(cause(raised.exception).uts46_errors, {"V1"})

    def test_names_and_error_handlers(self):
        self.assertEqual(codecs.lookup("XNPREP_IDNA2003").name, "xnprep-idna2003")
        self.assertEqual(codecs.lookup("xnprep-uts46").name, "xnprep-uts46")
        with self.assertRaises(UnicodeError):
            "x".encode("xnprep-idna2003", "ignore")
        with self.assertRaises(UnicodeDecodeError):
            b"\xff".decode("xnprep-idna2003")


if __name__ == "__main__":
    unittest.main()
