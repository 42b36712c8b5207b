#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

The seeds are the vectors of the self-test programs (the labels of idna-test with their
ACE forms, the NFKC pairs of nfkc-test, the names of tld-test), the RFC 3492 samples,
sources of the UTS #46 conformance file IdnaTestV2.txt and the edge cases the unit tests
single out, each wrapped in the choice bytes that its
target reads first.  Run it again after changing a target's input layout; the file names
are hashes of the contents, so the directory only ever gains files.
"""
import ast
import hashlib
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
CORPUS = ROOT / "fuzz" / "corpus"


def c_string(raw):
    """The bytes of the body of one C string literal."""
    value = bytearray()
    i = 0
    while i < len(raw):
        if raw[i] == "\\":
            m = re.match(r"x([0-9A-Fa-f]+)", raw[i + 1:])
            if m:
                value.append(int(m.group(1), 16) & 0xFF)
                i += 1 + len(m.group(0))
                continue
            value.extend(ast.literal_eval('"\\' + raw[i + 1] + '"').encode("latin-1"))
            i += 2
        else:
            value.extend(raw[i].encode("utf-8"))
            i += 1
    return bytes(value)


def c_strings(text):
    """The C string literals of text without its comments, adjacent literals joined."""
    text = re.sub(r"//[^\n]*", "", text)
    out = []
    for group in re.finditer(r'(?:"(?:[^"\\\n]|\\.)*"\s*)+', text):
        parts = re.findall(r'"((?:[^"\\\n]|\\.)*)"', group.group(0))
        out.append(b"".join(c_string(part) for part in parts))
    return out


def idna_vectors():
    source = (ROOT / "tests/programs/idna_test.cpp").read_text()
    labels, aces = [], []
    for block in re.finditer(r'\{"[^"]*",\s*\d+,\s*\{([^}]*)\},\s*"([^"]*)"', source):
        cps = [int(x, 16) for x in re.findall(r"0x([0-9A-Fa-f]+)", block.group(1))]
        labels.append("".join(chr(c) for c in cps).encode("utf-8", "surrogatepass"))
        aces.append(block.group(2).encode())
    return labels, aces


def nfkc_vectors():
    source = (ROOT / "tests/programs/nfkc_test.cpp").read_text()
    body = source[source.index("nfkc_test_vectors[]"):]
    return c_strings(body[: body.index("};")])


def tld_names():
    source = (ROOT / "tests/programs/tld_self_test.cpp").read_text()
    body = source[source.index("tld_test_vectors[]"):]
    return [s for s in c_strings(body[: body.index("};")]) if len(s) > 2 and b" " not in s]


def uts46_sources():
    """Sources of IdnaTestV2.txt, unescaped: the first line of each set of status codes the
    file gives, and every 25th line."""
    path = ROOT / "data/idna/IdnaTestV2.txt"
    sources, seen = [], set()
    lines = [line.split("#", 1)[0].strip() for line in path.read_text(encoding="utf-8").splitlines()]
    for i, fields in enumerate(line.split(";") for line in lines if line):
        codes = frozenset(re.findall(r"[A-Z][0-9A-Z_]*", ";".join(fields[2::2])))
        if codes in seen and i % 25 != 0:
            continue
        seen.add(codes)
        source = re.sub(r"\\u([0-9A-Fa-f]{4})|\\x\{([0-9A-Fa-f]+)\}",
                        lambda m: chr(int(m.group(1) or m.group(2), 16)), fields[0].strip())
        sources.append(source.encode("utf-8", "surrogatepass"))
    return sources


def stringprep_icu_strings():
    """The strings of the Stringprep comparison with ICU (stringprep_icu_test)."""
    source = (ROOT / "tests/unit/stringprep_icu_test.cpp").read_text()
    block = source[source.index("const CodePoints strings[] = {"):]
    block = block[:block.index("};")]
    return [u(*(int(x, 16) for x in re.findall(r"0x([0-9A-Fa-f]+)", m.group(1))))
            for m in re.finditer(r"\{([^{}]*)\}", block)]


def u(*cps):
    return "".join(chr(c) for c in cps).encode("utf-8", "surrogatepass")


# Code points from 0x80000000 up, in the escape the targets read: 0xFE and four bytes.
def big(value):
    return b"\xfe" + value.to_bytes(4, "big")


INVALID_UTF8 = [b"\xc0\x80", b"\xe0\x80\x80", b"\xed\xa0\x80", b"\xf4\x90\x80\x80",
                b"\xf5\x80\x80\x80", b"\x80", b"\xe2\x82", b"\xfe", b"\xff", b"a\xc3",
                b"\xfc\x84\x80\x80\x80\x80", b"\xf8\x88\x80\x80\x80"]
UNICODE_EDGES = [b"", b"A", u(0x41, 0x30A), u(0x212B), u(0xFB01), u(0xA8), u(0x3300),
                 u(0x1E9B, 0x323), u(0x61, 0x327, 0x301, 0x323), u(0x41, 0x315, 0x300, 0x5AE),
                 u(0x41, 0x301, 0x301), u(0x301, 0x41), u(0x1100, 0x1161, 0x11A8),
                 u(0xAC00, 0x11A8), u(0x1112, 0x1175, 0x11C2), u(0x110C, 0x325, 0x1170),
                 u(0x958), u(0x1D15E), u(0xF951), u(0x2F868), u(0xFDFA), u(0x10FFFF),
                 b"A\x00B", big(0x80000000), big(0xFFFFFFFF), u(0x9C7, 0x334, 0x9BE),
                 u(0xAC00, 0x301, 0x11A8), u(0xD46, 0xE4B, 0xD3E), u(0xCCA, 0x300, 0xCD5)]
PREP_EDGES = [u(0xDF), u(0x61, 0xAD, 0x62), u(0x221), u(0x5D0, 0x31), u(0x627, 0x31, 0x628),
              u(0x5D0, 0x61), u(0x200E), u(0xA0), u(0x1680), u(0x2003), u(0x3000), u(0x200B),
              u(0x37A), u(0x33C6), b"@ /:", u(0x3002), u(0x7), u(0xE000), u(0x2FF0), b"ss"]


def write(target, seeds):
    directory = CORPUS / target
    directory.mkdir(parents=True, exist_ok=True)
    for seed in seeds:
        name = "seed-" + hashlib.sha1(seed).hexdigest()[:16]
        (directory / name).write_bytes(seed)


def main():
    labels, aces = idna_vectors()
    nfkc = nfkc_vectors()
    names = tld_names()
    if len(labels) != 22 or len(nfkc) != 8 or not names:
        sys.exit("the self-test vectors were not found where expected")
    texts = labels + aces + nfkc + names + UNICODE_EDGES + PREP_EDGES + INVALID_UTF8

    write("utf8", [bytes([m]) + t for t in texts for m in (0, 1)])
    write("nfkc", [bytes([m]) + t for t in texts for m in (0, 1)])
    # Each named profile with flags 0 and STRINGPREP_NO_UNASSIGNED, then two step lists of
    # their own: mapping B.2, NFKC, prohibiting C.3 and a BIDI step with its tables; and
    # a BIDI step without them.
    custom = [bytes([9, 4, 1, 7, 3, 0, 2, 1, 0, 0, 5, 0, 8, 2, 0, 0, 6, 1, 13, 7, 0, 15, 8, 0, 16,
                     4, 2, 0]),
              bytes([9, 0, 0, 2, 2, 0, 0, 9, 0, 0])]
    write("stringprep", [bytes([i % 9, 4 * (i // 9 % 2), 4]) + t for i, t in enumerate(texts)]
          + [bytes([p, f, 4]) + t for t in labels[:3] + PREP_EDGES for p in range(9) for f in (0, 4)]
          + [c + t for c in custom for t in texts])
    write("punycode", [bytes([m, 0x5A, 40]) + t for t in texts + [b"egbpdaj6bu4bxfgehfvwxn",
          b"abc-", b"tda", b"-a", b"ab.c", b"99999999", b"a-b-c", b"9z902716a"] for m in (0, 1)])
    write("idna_label", [bytes([i % 4, 64]) + t for i, t in enumerate(texts)])
    domains = [b"".join([t, b".", a]) for t, a in zip(labels, aces)] + [
        b"", b".", u(0x3002), b"a..b", b".a", b"a.", b"0" * 64, b"xn--egbpdaj6bu4bxfgehfvwxn.com",
        u(0x65, 0xFF0E, 0x66, 0xFF61, 0x67)]
    write("idna_domain", [bytes([i % 4]) + t for i, t in enumerate(texts + domains)])
    tld = names + [b"foo.bar.baz.sjd.se", b".se", b"se", b"example.fr.", b"example.f2",
                   b"EXAMPLE.fr", u(0xAA) + b"example.fr", u(0xE0, 0xE2, 0xE6), u(0x65, 0x3002, 0x66, 0x72),
                   u(0xE6, 0xF8, 0x2E, 0x6E, 0x6F), b"example.com"]
    write("tld", [bytes([0, 0]) + t for t in tld + texts] +
          [bytes([1, 2, 0xE0, 2, 0x10, 1]) + t for t in tld])
    write("pr29", texts)
    pairs = [(0, 2), (2, 0), (0, 3), (3, 0), (0, 5), (5, 0), (0, 7), (0, 9), (9, 0), (0, 10),
             (10, 0), (0, 13), (0, 16), (16, 0), (1, 0)]
    # Flag bytes: every check (as IdnaTestV2.txt runs them), that and Transitional, the URL
    # Standard's, none, and every check with IgnoreInvalidPunycode.
    uts46_flags = [0x3E, 0x3F, 0x0C, 0x00, 0x7E]
    uts46 = uts46_sources() + [
        b"", b".", b"..", b"a..b", b".a", b"a.", b"xn--", b"xn---", b"xn--ASCII-", b"xn--ab-!",
        u(0x78, 0x6E, 0x2D, 0x2D, 0x61, 0x2D, 0xE4), b"xn--xn--a--gua.pt", b"xn--u-ccb",
        b"a" * 63 + b".b", b"a" * 64, (b"a" * 63 + b".") * 4, b"a" * 253, b"a" * 254,
        b"a" * 252 + b".", u(0xFDFA) * 8, u(0x61, 0x94D, 0x200C, 0x62), u(0x200D),
        u(0x628, 0x308, 0x200C, 0x308, 0x628), u(0x30, 0xE0, 0x2E, 0x5D0), u(0xFF1D, 0x338),
        u(0x2477, 0x2E) + b"four", u(0x1E9E) + b".de", b"Fa" + u(0xDF) + b".de", b"a\x00b",
        u(0x3002, 0xFF0E, 0xFF61)] + INVALID_UTF8
    write("uts46", [bytes([uts46_flags[i % 5]]) + t for i, t in enumerate(uts46)] +
          [bytes([0x3E]) + t for t in uts46[::5]])
    # The choice byte of the ICU target: flags in bits 0 and 1; bits 2 and 3 pick ToASCII,
    # ToUnicode after "xn--", ToUnicode, or a profile (bits 4 to 7 below 12) with bit 0
    # rejecting unassigned code points, or NFKC (bits 4 to 7 at 12 or more).
    acronyms = [a[4:] for a in aces if a.lower().startswith(b"xn--")]
    write("icu", [bytes([f]) + t for t in labels + PREP_EDGES + UNICODE_EDGES[:12] for f in range(4)]
          + [bytes([4 | f]) + t for t in acronyms for f in range(4)]
          + [bytes([8 | f]) + t for t in aces for f in range(4)]
          + [bytes([12 | p << 4 | m]) + t for t in stringprep_icu_strings() + PREP_EDGES
             for p in range(6) for m in (0, 1)]
          + [bytes([0xCC]) + t for t in nfkc + UNICODE_EDGES + PREP_EDGES])
    # The ICU UTS #46 target: bit 0 picks ToASCII, bits 1 and up the strict, Transitional or
    # WHATWG options.
    write("icu_uts46", [bytes([i % 6]) + t for i, t in enumerate(uts46)])
    write("charset", [bytes(p) + t for p in pairs for t in labels[:6] + INVALID_UTF8[:4] + [b"foo"]])


if __name__ == "__main__":
    main()
