# SPDX-License-Identifier: MIT
"""The two-stage lookup that generated tables use to give every code point its value.

Stage 1 maps each block of 2**shift code points to a block of stage 2 (identical blocks are
stored once, in order of first use); stage 2 holds the value of each code point of a
block.  smallest_two_stages picks the block size that makes the two stages smallest (the
smaller shift on a tie).
"""


def two_stages(stage, shift):
    """(stage 1 index, stage 2 blocks) of the values `stage`, one per code point."""
    size = 1 << shift
    block_of, blocks, index = {}, [], []
    for start in range(0, len(stage), size):
        block = tuple(stage[start:start + size])
        if block not in block_of:
            block_of[block] = len(blocks)
            blocks.append(block)
        index.append(block_of[block])
    return index, blocks


def smallest_two_stages(stage, index_bytes, value_bytes, shifts=range(4, 11)):
    """(shift, index, blocks) of the smallest two stages, given the bytes of an index entry
    and of a value."""
    best = None
    for shift in shifts:
        index, blocks = two_stages(stage, shift)
        size = index_bytes * len(index) + value_bytes * len(blocks) * (1 << shift)
        if best is None or size < best[0]:
            best = (size, shift, index, blocks)
    return best[1:]


def array_lines(values, per_line, form="%d"):
    """The lines of an array's initializer: `per_line` values a line, each in `form`."""
    return ["    " + ", ".join(form % v for v in values[i:i + per_line]) + ","
            for i in range(0, len(values), per_line)]


def render_two_stages(names, types, shift, index, blocks, per_line=16, form="%d"):
    """The C++ definitions of the two stages: names and types are pairs for stage 1 and
    stage 2; a stage-2 block's values are written per_line a line, each in `form`."""
    index_name, blocks_name = names
    index_type, value_type = types
    out = ["// Stage 1: the stage-2 block of each block of %d code points." % (1 << shift),
           "constexpr %s %s[] = {" % (index_type, index_name)]
    out += array_lines(index, 16)
    out += ["};", "", "// Stage 2: the value of each code point of a block.",
            "constexpr %s %s[][%d] = {" % (value_type, blocks_name, 1 << shift)]
    for block in blocks:
        out += ["    {"] + ["    " + line for line in array_lines(block, per_line, form)] + ["    },"]
    return out + ["};"]
