#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fails unless every public C header (a) compiles alone as C89 and as C++98 with -pedantic
-Werror, and (b) gives every public name it declares (functions, exported tables, enum
constants, macros, typedef names) a comment: on a line above it in the same paragraph
(the lines since the last blank one), so that one comment may cover a group such as an
enum or a run of declarations.

usage: check_public_headers.py C_COMPILER CXX_COMPILER INCLUDE_DIR"""
import pathlib
import re
import subprocess
import sys

STANDARDS = [("c", "-std=c89"), ("c++", "-std=c++98")]


def compile_errors(compiler, language, standard, include_root, header):
    command = [compiler, standard, "-pedantic", "-Werror", "-Wall", "-Wextra", "-fsyntax-only",
               "-x", language, "-I", str(include_root), str(header)]
    run = subprocess.run(command, capture_output=True, text=True)
    return None if run.returncode == 0 else run.stderr.strip()


def split_comments(lines):
    """Each line's code without comments, and whether the line holds comment text."""
    code, commented, in_comment = [], [], False
    for line in lines:
        text, has_comment, i = "", in_comment, 0
        while i < len(line):
            if in_comment:
                end = line.find("*/", i)
                if end < 0:
                    i = len(line)
                else:
                    in_comment, i = False, end + 2
            elif line.startswith("/*", i):
                in_comment = has_comment = True
                i += 2
            elif line.startswith("//", i):
                has_comment = True
                break
            else:
                text += line[i]
                i += 1
        code.append(text)
        commented.append(has_comment)
    return code, commented


def declared_names(code):
    """(line index, name) of every public name declared at file scope or in an enum."""
    names, depth, enum_depth, continued, in_declaration = [], 0, None, False, False
    for i, text in enumerate(code):
        stripped = text.strip()
        macro_continuation = continued
        continued = stripped.endswith("\\")
        if macro_continuation:
            continue
        define = re.match(r"#\s*define\s+(\w+)", stripped)
        if define:
            if not define.group(1).endswith("_H"):  # the include guard
                names.append((i, define.group(1)))
            continue
        if stripped.startswith("#") or stripped.startswith('extern "C"') or stripped == "}":
            continue
        if re.match(r"(typedef\s+)?enum\b", stripped):
            enum_depth = depth + 1
            inside = stripped[stripped.find("{") + 1:]
            names += [(i, n) for n in re.findall(r"\b([A-Z][A-Z0-9_]*)\s*=", inside)]
        elif enum_depth is not None and depth >= enum_depth:
            constant = re.match(r"([A-Z][A-Z0-9_]*)\s*(=|,|$)", stripped)
            if constant:
                names.append((i, constant.group(1)))
        elif depth == 0 and not in_declaration:
            table = re.match(r"extern\s+const\s+\w+\s+(\w+)\s*\[", stripped)
            function = re.match(r"[A-Za-z_][\w\s\*]*?\b(\w+)\s*\(", stripped)
            if table:
                names.append((i, table.group(1)))
            elif function and not stripped.startswith("typedef"):
                names.append((i, function.group(1)))
        typedef_end = re.match(r"}\s*(\w+)\s*;", stripped)
        if typedef_end:
            names.append((i, typedef_end.group(1)))
        depth += text.count("{") - text.count("}")
        if enum_depth is not None and depth < enum_depth:
            enum_depth = None
        if depth == 0 and stripped:
            in_declaration = not stripped.endswith(";") and not stripped.endswith("}")
    return names


def undocumented(lines):
    code, commented = split_comments(lines)
    missing = []
    for i, name in declared_names(code):
        j = i - 1
        while j >= 0 and lines[j].strip() and not commented[j]:
            j -= 1
        if j < 0 or not commented[j]:
            missing.append((i + 1, name))
    return missing


def main():
    c_compiler, cxx_compiler, include_dir = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
    headers = sorted(include_dir.glob("*.h"))
    failures = 0
    for header in headers:
        for compiler, (language, standard) in zip((c_compiler, cxx_compiler), STANDARDS):
            errors = compile_errors(compiler, language, standard, include_dir.parent, header)
            if errors:
                print(f"{header.name} does not compile alone with {standard}:\n{errors}")
                failures += 1
        for line, name in undocumented(header.read_text().split("\n")):
            print(f"{header.name}:{line}: {name} has no comment above it")
            failures += 1
    print(f"{len(headers)} headers checked, {failures} problems")
    return 1 if failures or not headers else 0


if __name__ == "__main__":
    sys.exit(main())
