# SPDX-License-Identifier: MIT
"""Every family through the binding, on tables of cases: the result of each function, and
for inputs that fail the exception class with its fields."""
import unittest

import xnprep

# (function, argument, keywords, result)
RESULTS = [
    (xnprep.to_ascii, "bücher.example", {}, "xn--bcher-kva.example"),
    (xnprep.to_ascii, "Bücher。EXAMPLE．de｡", {}, "xn--bcher-kva.EXAMPLE.de."),
    (xnprep.to_ascii, ".", {}, "."),
    (xnprep.to_ascii, "", {}, ""),
    (xnprep.to_ascii, "ȡ", {"allow_unassigned": True}, "xn--6la"),
    (xnprep.to_ascii, "a_b.example", {}, "a_b.example"),
    (xnprep.to_ascii, "ASCII.Example", {}, "ASCII.Example"),
    (xnprep.to_unicode, "xn--bcher-kva.example", {}, "bücher.example"),
    (xnprep.to_unicode, "XN--BCHER-KVA.example", {}, "BüCHER.example"),
    (xnprep.to_unicode, "xn--bad-.example", {}, "xn--bad-.example"),
    (xnprep.to_unicode, "straße.example", {}, "straße.example"),
    (xnprep.label_to_ascii, "Bücher", {}, "xn--bcher-kva"),
    (xnprep.label_to_ascii, "a.b", {}, "a.b"),
    (xnprep.label_to_unicode, "xn--bcher-kva", {}, "bücher"),
    (xnprep.prepare, ("Straße.Example", "Nameprep"), {}, "strasse.example"),
    (xnprep.prepare, ("I\u00adX", "SASLprep"), {}, "IX"),
    (xnprep.prepare, ("\u00a0a\u2000", "SASLprep"), {}, " a "),
    (xnprep.prepare, ("Foo", "Nodeprep"), {}, "foo"),
    (xnprep.prepare, ("Foo Bar", "Resourceprep"), {}, "Foo Bar"),
    (xnprep.prepare, ("iqn.2001-04.COM.Example", "iSCSI"), {}, "iqn.2001-04.com.example"),
    (xnprep.prepare, ("ȡ", "Nameprep"), {"allow_unassigned": True}, "ȡ"),
    (xnprep.prepare, ("", "plain"), {}, ""),
    (xnprep.nfkc, "ﬁ½", {}, "fi1⁄2"),
    (xnprep.nfkc, "e\u0301", {}, "é"),
    (xnprep.nfkc, "", {}, ""),
    (xnprep.punycode_encode, "bücher", {}, "bcher-kva"),
    (xnprep.punycode_encode, "", {}, ""),
    (xnprep.punycode_encode, "\U0001F600", {}, "e28h"),
    (xnprep.punycode_decode, "bcher-kva", {}, "bücher"),
    (xnprep.punycode_decode, "e28h", {}, "\U0001F600"),
    (xnprep.tld_get, "www.Example.COM", {}, "com"),
    (xnprep.tld_get, "bücher.de", {}, "de"),
    (xnprep.tld_check, "élève.fr", {}, None),
    (xnprep.tld_check, "\u05d0.com", {}, None),
    (xnprep.pr29_check, "café", {}, None),
    (xnprep.uts46_to_ascii, "Faß.de", {}, "xn--fa-hia.de"),
    (xnprep.uts46_to_ascii, "Faß.de", {"transitional": True}, "fass.de"),
    (xnprep.uts46_to_ascii, "a_b.de", {"use_std3_ascii_rules": False}, "a_b.de"),
    (xnprep.uts46_to_ascii, "-x.de", {"check_hyphens": False}, "-x.de"),
    (xnprep.uts46_to_ascii, "à\u05d0.de", {"check_bidi": False}, "xn--0ca24w.de"),
    (xnprep.uts46_to_ascii, "a\u200db.de", {"check_joiners": False}, "xn--ab-m1t.de"),
    (xnprep.uts46_to_ascii, "a..c", {"verify_dns_length": False}, "a..c"),
    (xnprep.uts46_to_ascii, "xn--0.de", {"ignore_invalid_punycode": True}, "xn--0.de"),
    (xnprep.uts46_to_unicode, "xn--fa-hia.de", {}, "faß.de"),
    (xnprep.uts46_to_unicode, "FASS.de", {}, "fass.de"),
    (xnprep.idna2008_check, "faß.de", {}, None),
    (xnprep.idna2008_check, "xn--fa-hia.de.", {}, None),
]

# (function, argument, keywords, exception class, code, other fields)
FAILURES = [
    (xnprep.to_ascii, "a..b", {}, xnprep.IDNAError, "IDNA_INVALID_LENGTH",
     {"label_index": 1, "stringprep_code": None}),
    (xnprep.to_ascii, "ok.a\ue000b", {}, xnprep.IDNAError, "IDNA_STRINGPREP_ERROR",
     {"label_index": 1, "stringprep_code": "STRINGPREP_CONTAINS_PROHIBITED"}),
    (xnprep.to_ascii, "ȡ.example", {}, xnprep.IDNAError, "IDNA_STRINGPREP_ERROR",
     {"label_index": 0, "stringprep_code": "STRINGPREP_CONTAINS_UNASSIGNED"}),
    (xnprep.to_ascii, "x.\u05d0a", {}, xnprep.IDNAError, "IDNA_STRINGPREP_ERROR",
     {"label_index": 1, "stringprep_code": "STRINGPREP_BIDI_BOTH_L_AND_RAL"}),
    (xnprep.to_ascii, "a_b.example", {"use_std3_ascii_rules": True}, xnprep.IDNAError,
     "IDNA_CONTAINS_NON_LDH", {"label_index": 0}),
    (xnprep.to_ascii, "ok.-b", {"use_std3_ascii_rules": True}, xnprep.IDNAError,
     "IDNA_CONTAINS_MINUS", {"label_index": 1}),
    (xnprep.to_ascii, "xn--bücher", {}, xnprep.IDNAError, "IDNA_CONTAINS_ACE_PREFIX",
     {"label_index": 0}),
    (xnprep.to_ascii, "a" * 64, {}, xnprep.IDNAError, "IDNA_INVALID_LENGTH",
     {"label_index": 0}),
    (xnprep.to_ascii, "a\0b", {}, xnprep.IDNAError, "IDNA_ICONV_ERROR",
     {"label_index": None}),
    (xnprep.to_unicode, "a\0b", {}, xnprep.IDNAError, "IDNA_ICONV_ERROR", {}),
    (xnprep.label_to_ascii, "\ue000", {}, xnprep.IDNAError, "IDNA_STRINGPREP_ERROR",
     {"stringprep_code": "STRINGPREP_CONTAINS_PROHIBITED", "label_index": None}),
    (xnprep.label_to_unicode, "example", {}, xnprep.IDNAError, "IDNA_NO_ACE_PREFIX", {}),
    (xnprep.label_to_unicode, "xn--ASCII-", {}, xnprep.IDNAError,
     "IDNA_ROUNDTRIP_VERIFY_ERROR", {}),
    (xnprep.prepare, ("a\u0221", "Nameprep"), {}, xnprep.StringprepError,
     "STRINGPREP_CONTAINS_UNASSIGNED", {}),
    (xnprep.prepare, ("a b", "Nodeprep"), {}, xnprep.StringprepError,
     "STRINGPREP_CONTAINS_PROHIBITED", {}),
    (xnprep.prepare, ("\u05d0a", "Nameprep"), {}, xnprep.StringprepError,
     "STRINGPREP_BIDI_BOTH_L_AND_RAL", {}),
    (xnprep.prepare, ("\u05d01", "Nameprep"), {}, xnprep.StringprepError,
     "STRINGPREP_BIDI_LEADTRAIL_NOT_RAL", {}),
    (xnprep.prepare, ("x", "nameprep"), {}, xnprep.StringprepError,
     "STRINGPREP_UNKNOWN_PROFILE", {}),
    (xnprep.prepare, ("x", "Nameprep\0"), {}, xnprep.StringprepError,
     "STRINGPREP_UNKNOWN_PROFILE", {}),
    (xnprep.nfkc, "a\0", {}, xnprep.StringprepError, "STRINGPREP_ICONV_ERROR", {}),
    (xnprep.punycode_decode, "bücher", {}, xnprep.PunycodeError, "PUNYCODE_BAD_INPUT", {}),
    (xnprep.punycode_decode, "99999999999a", {}, xnprep.PunycodeError, "PUNYCODE_OVERFLOW",
     {}),
    (xnprep.tld_get, "localhost", {}, xnprep.TLDError, "TLD_NO_TLD", {}),
    (xnprep.tld_get, "", {}, xnprep.TLDError, "TLD_NODATA", {}),
    (xnprep.tld_check, "ok\u05d0.fr", {}, xnprep.TLDError, "TLD_INVALID", {"position": 2}),
    (xnprep.tld_check, "Élève.fr", {}, xnprep.TLDError, "TLD_INVALID", {"position": 0}),
    (xnprep.pr29_check, "\u1100\u0300\u1161", {}, xnprep.PR29Error, "PR29_PROBLEM", {}),
    (xnprep.uts46_to_ascii, "à\u05d0", {}, xnprep.UTS46Error, "XNPREP_UTS46_ERRORS_RECORDED",
     {"uts46_errors": {"B5", "B6"}, "output": None}),
    (xnprep.uts46_to_ascii, "a_b.de", {}, xnprep.UTS46Error, "XNPREP_UTS46_ERRORS_RECORDED",
     {"uts46_errors": {"U1"}}),
    (xnprep.uts46_to_ascii, "a..c", {}, xnprep.UTS46Error, "XNPREP_UTS46_ERRORS_RECORDED",
     {"uts46_errors": {"A4_2"}}),
    (xnprep.uts46_to_ascii, "a\0b", {"use_std3_ascii_rules": False}, xnprep.UTS46Error,
     "XNPREP_UTS46_ERRORS_RECORDED", {"uts46_errors": {"V7"}}),
    (xnprep.uts46_to_ascii, "xn--0.de", {}, xnprep.UTS46Error, "XNPREP_UTS46_ERRORS_RECORDED",
     {"uts46_errors": {"P4"}}),
    (xnprep.uts46_to_unicode, "xn--u-ccb", {}, xnprep.UTS46Error,
     "XNPREP_UTS46_ERRORS_RECORDED", {"uts46_errors": {"V1"}, "output": "u\u0308"}),
    (xnprep.uts46_to_unicode, "a\u200db", {}, xnprep.UTS46Error,
     "XNPREP_UTS46_ERRORS_RECORDED", {"uts46_errors": {"C2"}, "output": "a\u200db"}),
    (xnprep.idna2008_check, "Faß.de", {}, xnprep.IDNA2008Error, "XNPREP_IDNA2008_DISALLOWED",
     {"position": 0}),
    (xnprep.idna2008_check, "a·b", {}, xnprep.IDNA2008Error,
     "XNPREP_IDNA2008_CONTEXTO_MIDDLE_DOT", {"position": 1}),
    (xnprep.idna2008_check, "a..b", {}, xnprep.IDNA2008Error, "XNPREP_IDNA2008_EMPTY_LABEL",
     {}),
]


def call(function, argument, keywords):
    arguments = argument if isinstance(argument, tuple) else (argument,)
    return function(*arguments, **keywords)


class Results(unittest.TestCase):
    def test_results(self):
        for function, argument, keywords, expected in RESULTS:
            with self.subTest(function=function.__name__, argument=argument, **keywords):
                self.assertEqual(call(function, argument, keywords), expected)

    def test_every_profile_is_named(self):
        self.assertEqual(xnprep.profiles,
                         ("Nameprep", "KRBprep", "Nodeprep", "Resourceprep", "plain", "trace",
                          "SASLprep", "ISCSIprep", "iSCSI"))
        for profile in xnprep.profiles:
            with self.subTest(profile=profile):
                self.assertEqual(xnprep.prepare("abc", profile), "abc")

    def test_versions(self):
        self.assertRegex(xnprep.__version__, r"^\d+\.\d+$")
        self.assertEqual(xnprep.unicode_versions["idna2003"], "3.2.0")
        self.assertRegex(xnprep.unicode_versions["uts46"], r"^\d+\.\d+\.\d+$")

    def test_punycode_round_trips_every_plane(self):
        text = "".join(chr(c) for c in (0x41, 0xE9, 0x3B1, 0x4E2D, 0xFFFD, 0x10000, 0x10FFFF))
        self.assertEqual(xnprep.punycode_decode(xnprep.punycode_encode(text)), text)


class Failures(unittest.TestCase):
    def test_failures(self):
        for function, argument, keywords, cls, code, fields in FAILURES:
            with self.subTest(function=function.__name__, argument=argument, **keywords):
                with self.assertRaises(cls) as raised:
                    call(function, argument, keywords)
                failure = raised.exception
                self.assertEqual(failure.code, code)
                self.assertTrue(failure.message)
                self.assertIn(code, str(failure))
                for name, value in fields.items():
                    self.assertEqual(getattr(failure, name), value, name)

    def test_one_hierarchy(self):
        for cls in (xnprep.IDNAError, xnprep.StringprepError, xnprep.PunycodeError,
                    xnprep.TLDError, xnprep.PR29Error, xnprep.UTS46Error, xnprep.IDNA2008Error):
            with self.subTest(cls=cls.__name__):
                self.assertTrue(issubclass(cls, xnprep.Error))
        self.assertTrue(issubclass(xnprep.Error, ValueError))

    def test_messages_are_the_librarys(self):
        with self.assertRaises(xnprep.IDNAError) as raised:
            xnprep.to_ascii("a..b")
        self.assertEqual(raised.exception.message, "Output would be too large or too small")
        self.assertEqual(str(raised.exception),
                         "IDNA_INVALID_LENGTH: Output would be too large or too small (label 1)")


class BadInput(unittest.TestCase):
    SINGLE = [xnprep.to_ascii, xnprep.to_unicode, xnprep.label_to_ascii,
              xnprep.label_to_unicode, xnprep.nfkc, xnprep.punycode_encode,
              xnprep.punycode_decode, xnprep.tld_get, xnprep.tld_check, xnprep.pr29_check,
              xnprep.uts46_to_ascii, xnprep.uts46_to_unicode, xnprep.idna2008_check]

    def test_types_other_than_str_raise_type_error(self):
        for function in self.SINGLE:
            for argument in (b"example", None, 3, ["x"]):
                with self.subTest(function=function.__name__, argument=argument):
                    with self.assertRaises(TypeError):
                        function(argument)
        for arguments in ((b"x", "Nameprep"), ("x", b"Nameprep"), ("x", None)):
            with self.subTest(arguments=arguments):
                with self.assertRaises(TypeError):
                    xnprep.prepare(*arguments)

    def test_lone_surrogates_raise_unicode_encode_error(self):
        for function in self.SINGLE + [lambda text: xnprep.prepare(text, "Nameprep")]:
            for text in ("\ud800", "ab\udfffc.example"):
                with self.subTest(function=function.__name__, text=text):
                    with self.assertRaises(UnicodeEncodeError) as raised:
                        function(text)
                    with self.assertRaises(UnicodeEncodeError) as codec:
                        text.encode("utf-8")
                    self.assertEqual(str(raised.exception), str(codec.exception))

    def test_flags_are_keyword_only(self):
        with self.assertRaises(TypeError):
            xnprep.to_ascii("x", True)
        with self.assertRaises(TypeError):
            xnprep.uts46_to_ascii("x", True)
        with self.assertRaises(TypeError):
            xnprep.to_ascii("x", no_such_flag=True)
        with self.assertRaises(TypeError):
            xnprep.uts46_to_unicode("x", verify_dns_length=True)


if __name__ == "__main__":
    unittest.main()
