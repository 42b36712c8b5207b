# SPDX-License-Identifier: MIT
"""Builds the xnprep package: the extension module xnprep._xnprep, compiled from the
sources of the binding (src/), the library's sources as lib/CMakeLists.txt lists them, and
the one file of the tool the binding shares (cli/idna_label_failure.cpp), all from the
checkout this folder belongs to.  No CMake step comes first; the sources compile in
parallel, one job per available core."""
import glob
import os
import re
from concurrent.futures import ThreadPoolExecutor

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def read(*path):
    with open(os.path.join(ROOT, *path), encoding="utf-8") as f:
        return f.read()


def library_version():
    """STRINGPREP_VERSION, the version's one home (see the top-level CMakeLists.txt)."""
    found = re.search(r'^#define STRINGPREP_VERSION "(\d+\.\d+)"$',
                      read("include", "xnprep", "stringprep.h"), re.M)
    if not found:
        raise SystemExit("no STRINGPREP_VERSION in include/xnprep/stringprep.h")
    return found.group(1)


def library_sources():
    """The sources of the library's object library in lib/CMakeLists.txt."""
    found = re.search(r"add_library\(xnprep_objects OBJECT\s+([^)]*)\)",
                      read("lib", "CMakeLists.txt"))
    if not found:
        raise SystemExit("no add_library(xnprep_objects OBJECT ...) in lib/CMakeLists.txt")
    return [os.path.join(ROOT, "lib", name) for name in found.group(1).split()]


def headers():
    """Every header the sources read, so that a changed one rebuilds the extension."""
    patterns = ["include/xnprep/*", "lib/**/*.hpp", "cli/idna_label_failure.hpp",
                "python/src/*.hpp"]
    return sorted(path for pattern in patterns
                  for path in glob.glob(os.path.join(ROOT, pattern), recursive=True))


def binding_sources():
    src = os.path.join(HERE, "src")
    return sorted(os.path.join(src, name) for name in os.listdir(src) if name.endswith(".cpp"))


class ParallelBuildExt(build_ext):
    """build_ext whose compiler runs one job per available core over an extension's
    sources (setuptools compiles them one after the other)."""

    def build_extensions(self):
        compiler = self.compiler
        jobs = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else 1

        def compile_sources(sources, output_dir=None, macros=None, include_dirs=None,
                            debug=0, extra_preargs=None, extra_postargs=None, depends=None):
            macros, objects, extra_postargs, pp_opts, build = compiler._setup_compile(
                output_dir, macros, include_dirs, sources, depends, extra_postargs)
            cc_args = compiler._get_cc_args(pp_opts, debug, extra_preargs)

            def compile_one(obj):
                src, ext = build[obj]
                compiler._compile(obj, src, ext, cc_args, extra_postargs, pp_opts)

            with ThreadPoolExecutor(max_workers=jobs) as pool:
                list(pool.map(compile_one, [obj for obj in objects if obj in build]))
            return objects

        compiler.compile = compile_sources
        super().build_extensions()


if not os.path.isfile(os.path.join(ROOT, "lib", "CMakeLists.txt")):
    raise SystemExit("setup.py builds from an xnprep checkout: lib/ and include/ must be "
                     "beside this python/ folder")

extension = Extension(
    "xnprep._xnprep",
    sources=binding_sources() + library_sources()
    + [os.path.join(ROOT, "cli", "idna_label_failure.cpp")],
    include_dirs=[os.path.join(ROOT, "include"), os.path.join(ROOT, "lib"),
                  os.path.join(ROOT, "cli")],
    depends=headers(),
    language="c++",
    extra_compile_args=["-std=c++20", "-fvisibility=hidden"],
)

setup(
    name="xnprep",
    version=library_version(),
    description="IDNA2003, UTS #46, IDNA2008 checks, Punycode, Stringprep, NFKC, TLD and "
                "PR#29 checks at C speed, with bulk forms that release the GIL",
    license="MIT",
    packages=["xnprep"],
    package_data={"xnprep": ["py.typed", "*.pyi"]},
    ext_modules=[extension],
    cmdclass={"build_ext": ParallelBuildExt},
    python_requires=">=3.8",
)
