#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Compares the Punycode codec with Python's encodings.punycode, an independent RFC 3492
implementation, on random strings and random byte strings, through the driver program
given as the only argument.

Known, intended differences, which are classified and checked rather than compared:
- Python reads only letters and digits as digit characters; our decoder also reads the
  bytes 0x16 to 0x2F (controls, blank, "!" to "/") as the digit values 0 to 25.  Such
  inputs are compared after rewriting those bytes as the letters of the same values.
- A hyphen-minus that is the input's first byte and its only one is a delimiter with
  nothing before it for Python; for us it is not a delimiter but the digit 23 ("x"), and
  it is rewritten likewise.
- Python encodes and decodes the high surrogates U+D800 to U+DBFF; we refuse them (the
  low surrogates pass in both): our result must then be PUNYCODE_BAD_INPUT.
"""
import random
import subprocess
import sys

driver = sys.argv[1]
rng = random.Random(3492)

RANGES = [(0x00, 0x7F), (0x80, 0x24F), (0x370, 0x4FF), (0x3040, 0x30FF), (0x4E00, 0x9FFF),
          (0xAC00, 0xD7A3), (0xDC00, 0xDFFF), (0xE000, 0x10FFFF)]
HIGH_SURROGATES = range(0xD800, 0xDC00)


def random_text():
    # A few alphabets per string, so that code points repeat as in real labels.
    alphabets = rng.sample(RANGES, rng.randint(1, 3))
    return "".join(chr(rng.randint(*rng.choice(alphabets))) for _ in range(rng.randint(0, 40)))


def random_bytes():
    alphabet = b"abcdefghijklmnopqrstuvwxyz0123456789ABCXYZ---"
    odd = b"\x00\x15\x16\x1f .!/:@[`{\x7f\x80\xff"
    return bytes(rng.choice(odd) if rng.random() < 0.03 else rng.choice(alphabet)
                 for _ in range(rng.randint(0, 14)))


def python_decode(data):
    try:
        return data.decode("punycode")
    except UnicodeError:
        return None


texts = [random_text() for _ in range(4000)]
texts += ["", "abc", "\xfc", "\udc00", "\U0010ffff", "-> $1.00 <-", "a" * 63, "\u00e4" * 63]
surrogate_texts = [t[:5] + chr(rng.choice(HIGH_SURROGATES)) + t[5:] for t in texts[:200]]
byte_inputs = [random_bytes() for _ in range(20000)]
byte_inputs += [python_encoded for t in texts for python_encoded in [t.encode("punycode")]]

requests = ["e " + " ".join("%x" % ord(c) for c in t) for t in texts + surrogate_texts]
requests += ["d " + " ".join("%x" % b for b in data) for data in byte_inputs]
run = subprocess.run([driver], input="\n".join(requests) + "\n", capture_output=True,
                     text=True, check=True)
answers = run.stdout.splitlines()
assert len(answers) == len(requests), (len(answers), len(requests))

encode_count = len(texts) + len(surrogate_texts)
encode_answers, decode_answers = answers[:encode_count], answers[encode_count:]
failures = []

for text, ans in zip(texts, encode_answers):
    expected = "ok" + "".join(" %x" % b for b in text.encode("punycode"))
    if ans != expected:
        failures.append(f"encode {text!r}: ours {ans!r}, Python {expected!r}")
for text, ans in zip(surrogate_texts, encode_answers[len(texts):]):
    if ans != "err 1":  # PUNYCODE_BAD_INPUT
        failures.append(f"encode with a high surrogate {text!r}: ours {ans!r}")


def as_letters(data):
    """The same input for a decoder that reads only letters and digits: the bytes that we
    read as digit values 0 to 25 become the letters of those values.  A hyphen-minus at
    position 0 that is the only one is such a digit; the last one elsewhere delimits."""
    last = data.rfind(b"-")
    start = last + 1 if last > 0 else 0
    return data[:start] + bytes(b - 0x16 + ord("a") if 0x16 <= b <= 0x2F else b
                                for b in data[start:])


counts = {"compared": 0, "rewritten in letters": 0, "high surrogate refused": 0}
for data, ans in zip(byte_inputs, decode_answers):
    ours = None if ans.startswith("err") else "".join(chr(int(v, 16)) for v in ans.split()[1:])
    letters = as_letters(data)
    if letters != data:
        counts["rewritten in letters"] += 1
    theirs = python_decode(letters)
    if theirs is not None and any(0xD800 <= ord(c) <= 0xDBFF for c in theirs):
        counts["high surrogate refused"] += 1
        if ans != "err 1":
            failures.append(f"decode {data!r}: ours {ans!r} for a high surrogate")
        continue
    counts["compared"] += 1
    if ours != theirs:
        failures.append(f"decode {data!r} (as {letters!r}): ours {ours!r}, Python {theirs!r}")

for line in failures[:20]:
    print(line[:300])
print(f"{len(texts)} strings encoded, {len(surrogate_texts)} with a high surrogate refused;",
      ", ".join(f"{k}: {v}" for k, v in counts.items()))
sys.exit(1 if failures else 0)
