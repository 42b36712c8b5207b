"""Readers of the Unicode 3.2.0 character database files, shared by the generators."""


def read_unicode_data(path):
    """Returns {code point: non-zero combining class} and
    {code point: (is_compatibility, [code points of its decomposition mapping])}."""
    classes, mappings = {}, {}
    with open(path, encoding="ascii") as f:
        for line in f:
            fields = line.rstrip("\n").split(";")
            cp = int(fields[0], 16)
            if int(fields[3]) != 0:
                classes[cp] = int(fields[3])
            if fields[5]:
                parts = fields[5].split()
                compatibility = parts[0].startswith("<")
                if compatibility:
                    parts = parts[1:]
                mappings[cp] = (compatibility, [int(p, 16) for p in parts])
    return classes, mappings


def read_exclusions(path):
    """Returns the set of code points that CompositionExclusions.txt lists."""
    excluded = set()
    with open(path, encoding="ascii") as f:
        for line in f:
            text = line.split("#")[0].strip()
            if text:
                excluded.add(int(text, 16))
    return excluded
