#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the name lists of the IDNA comparison benchmark, the same every time (fixed seed).

    ascii.txt   host names of ASCII labels
    idn.txt     internationalized names: labels of many scripts beside ASCII labels
    mix.txt     nine ASCII names to one internationalized name, shuffled
    ace.txt     the ASCII-compatible forms of idn.txt
    labels.txt  the non-ASCII labels of idn.txt, one to a line

One name per line, in UTF-8.  Every internationalized label is accepted by Python's IDNA
2003 codec (encodings.idna), which also gives the ACE forms, and holds no code point
unassigned in Unicode 3.2.

usage: gen_names.py OUTPUT_DIRECTORY [--count N] [--seed S]
"""
import argparse
import encodings.idna
import os
import random
import stringprep

# Letters of each script as ranges of code points; the codec drops what Unicode 3.2 lacks.
SCRIPTS = {
    "latin": [(0x61, 0x7A), (0xE0, 0xF6), (0xF8, 0xFF), (0x101, 0x17F)],
    "latin-upper": [(0x41, 0x5A), (0xC0, 0xD6), (0xD8, 0xDE)],
    "greek": [(0x3AC, 0x3CE)],
    "cyrillic": [(0x430, 0x45F)],
    "armenian": [(0x561, 0x586)],
    "hebrew": [(0x5D0, 0x5EA)],
    "arabic": [(0x621, 0x63A), (0x641, 0x64A)],
    "devanagari": [(0x915, 0x939), (0x93E, 0x940), (0x94D, 0x94D)],
    "bengali": [(0x995, 0x9B9), (0x9BE, 0x9C0)],
    "tamil": [(0xB95, 0xBB9), (0xBBE, 0xBBF)],
    "thai": [(0xE01, 0xE2E), (0xE30, 0xE30), (0xE32, 0xE33), (0xE40, 0xE44)],
    "georgian": [(0x10D0, 0x10F6)],
    "ethiopic": [(0x1200, 0x1246)],
    "hangul": [(0xAC00, 0xD7A3)],
    "hiragana": [(0x3041, 0x3093)],
    "katakana": [(0x30A1, 0x30F6)],
    "han": [(0x4E00, 0x9FA5)],
}

SYLLABLES = ("ex am ple web mail shop news blog cloud data net host link info "
             "mar ket store media photo video travel music game city bank "
             "al be co de fi go ho in jo ka lu mo nu po ra si ta vi wo zu").split()
TLDS = ["com", "net", "org", "de", "fr", "uk", "jp", "cn", "ru", "br", "info", "io", "eu"]


def ascii_label(rng):
    label = "".join(rng.choice(SYLLABLES) for _ in range(rng.randint(1, 3)))
    if rng.random() < 0.2:
        label += str(rng.randint(0, 999))
    if rng.random() < 0.1:
        label = label[: len(label) // 2] + "-" + label[len(label) // 2 :]
    if rng.random() < 0.05:
        label = label.upper()
    return label


def ascii_name(rng):
    labels = [ascii_label(rng) for _ in range(rng.randint(1, 3))]
    if rng.random() < 0.5:
        labels.insert(0, "www")
    return ".".join(labels + [rng.choice(TLDS)])


def script_label(rng, ranges):
    weights = [high - low + 1 for low, high in ranges]
    chars = []
    for _ in range(rng.randint(3, 12)):
        low, high = rng.choices(ranges, weights)[0]
        chars.append(chr(rng.randint(low, high)))
    return "".join(chars)


def idn_label(rng):
    while True:
        script = rng.choice(sorted(SCRIPTS))
        label = script_label(rng, SCRIPTS[script])
        if script.startswith("latin") and rng.random() < 0.5:
            label = ascii_label(rng)[:4] + label
        # The codec allows unassigned code points (queries); stored names may not have them.
        if label.isascii() or any(stringprep.in_table_a1(c) for c in label):
            continue
        try:
            encodings.idna.ToASCII(label)
        except UnicodeError:
            continue  # unassigned, prohibited, bidi or too long
        return label


def idn_name(rng):
    labels = [idn_label(rng) for _ in range(rng.choice([1, 1, 1, 2]))]
    if rng.random() < 0.3:
        labels.insert(0, "www")
    return ".".join(labels + [rng.choice(TLDS)])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output")
    parser.add_argument("--count", type=int, default=10000)
    parser.add_argument("--seed", type=int, default=3490)
    args = parser.parse_args()
    rng = random.Random(args.seed)

    ascii_names = [ascii_name(rng) for _ in range(args.count)]
    idn_names = [idn_name(rng) for _ in range(args.count)]
    ace_names = [name.encode("idna").decode("ascii") for name in idn_names]
    labels = [label for name in idn_names for label in name.split(".") if not label.isascii()]
    mix = ascii_names[: args.count * 9 // 10] + idn_names[: args.count - args.count * 9 // 10]
    rng.shuffle(mix)

    os.makedirs(args.output, exist_ok=True)
    lists = {"ascii": ascii_names, "idn": idn_names, "mix": mix, "ace": ace_names,
             "labels": labels}
    for name, lines in lists.items():
        with open(os.path.join(args.output, name + ".txt"), "w", encoding="utf-8") as f:
            f.write("".join(line + "\n" for line in lines))


if __name__ == "__main__":
    main()
