// SPDX-License-Identifier: MIT
// Between Python objects and the operations: str arguments read as UTF-8, outcomes made
// into results or exceptions.
#ifndef XNPREP_PYTHON_PYTHON_VALUES_HPP
#define XNPREP_PYTHON_PYTHON_VALUES_HPP

#include "python_ref.hpp"

#include <optional>
#include <string_view>

#include "module_state.hpp"
#include "operations.hpp"

namespace xnprep::python {

// The UTF-8 form of a str, valid while the str lives and zero-terminated at its size; with a Python
// exception set, nothing: TypeError for an object that is not a str, UnicodeEncodeError for a str
// holding a lone surrogate (as str.encode("utf-8") raises it).
std::optional<std::string_view> utf8_of(PyObject *text, const char *what);

// The result of a successful outcome: None, or a str.
Ref value_of(const Outcome &outcome);

// The exception object of a failed outcome, an instance of its family's class.
Ref exception_of(const ModuleState &state, const Outcome &outcome);

// The result of an outcome, or null with its exception raised.
PyObject *result_of(const ModuleState &state, const Outcome &outcome);

}  // namespace xnprep::python

#endif  // XNPREP_PYTHON_PYTHON_VALUES_HPP
