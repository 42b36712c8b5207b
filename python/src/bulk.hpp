// SPDX-License-Identifier: MIT
// The bulk functions: one operation over every str of an iterable, converted in chunks
// with the GIL released, the results in a list in the order of the items.
#ifndef XNPREP_PYTHON_BULK_HPP
#define XNPREP_PYTHON_BULK_HPP

#include "python_ref.hpp"

#include "module_state.hpp"
#include "operations.hpp"

namespace xnprep::python {

// What stands in the list for an item that fails: None, the exception object, or nothing
// (the call raises the first item's exception).
enum class FailedItems { none, returned, raised };

// Reads the errors= argument ("none", "return" or "raise"); false with ValueError or
// TypeError set for anything else.
bool parse_failed_items(PyObject *errors, FailedItems &mode);

// The list of results of operation over items, or null with an exception set.  An item
// that is not a str raises TypeError; one with a lone surrogate fails like an item the
// operation refuses, with its UnicodeEncodeError.
PyObject *convert_many(const ModuleState &state, PyObject *items, Operation operation,
                       const Settings &settings, FailedItems mode);

}  // namespace xnprep::python

#endif  // XNPREP_PYTHON_BULK_HPP
