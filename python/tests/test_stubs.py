# SPDX-License-Identifier: MIT
"""The installed type stubs and docstrings describe the functions the module has: the same
names, and for each the parameters of its signature, of the same kinds, in order."""
import ast
import inspect
import os
import unittest

import xnprep
from xnprep import _xnprep

STUB = os.path.join(os.path.dirname(_xnprep.__file__), "_xnprep.pyi")


def stub_functions():
    with open(STUB, encoding="utf-8") as f:
        tree = ast.parse(f.read())
    return {node.name: node.args for node in tree.body if isinstance(node, ast.FunctionDef)}


def stub_parameters(args):
    return ([(a.arg, inspect.Parameter.POSITIONAL_ONLY) for a in args.posonlyargs]
            + [(a.arg, inspect.Parameter.POSITIONAL_OR_KEYWORD) for a in args.args]
            + [(a.arg, inspect.Parameter.KEYWORD_ONLY) for a in args.kwonlyargs])


class Stubs(unittest.TestCase):
    def test_stubs_match_the_module(self):
        functions = {name: value for name, value in vars(_xnprep).items()
                     if callable(value) and not name.startswith("_")}
        stubs = stub_functions()
        self.assertEqual(sorted(stubs), sorted(functions))
        for name, function in functions.items():
            with self.subTest(function=name):
                signature = inspect.signature(function)
                self.assertEqual([(p.name, p.kind) for p in signature.parameters.values()],
                                 stub_parameters(stubs[name]))
                self.assertTrue(function.__doc__)

    def test_package_exports_every_function(self):
        for name in stub_functions():
            with self.subTest(function=name):
                self.assertIs(getattr(xnprep, name), getattr(_xnprep, name))
                self.assertIn(name, xnprep.__all__)

    def test_marked_as_typed(self):
        self.assertTrue(os.path.isfile(os.path.join(os.path.dirname(STUB), "py.typed")))


if __name__ == "__main__":
    unittest.main()
