// SPDX-License-Identifier: MIT
// What the module keeps per interpreter (there is no global state): the exception classes
// of xnprep._errors, one per family of the library.
#ifndef XNPREP_PYTHON_MODULE_STATE_HPP
#define XNPREP_PYTHON_MODULE_STATE_HPP

#include "python_ref.hpp"

#include <xnprep/xnprep.hpp>

namespace xnprep::python {

struct ModuleState {
  PyObject *idna_error;
  PyObject *stringprep_error;
  PyObject *punycode_error;
  PyObject *tld_error;
  PyObject *pr29_error;
  PyObject *uts46_error;
  PyObject *idna2008_error;

  // The exception class of a family (borrowed).
  PyObject *error_class(family f) const noexcept;
};

inline ModuleState *state_of(PyObject *module) {
  return static_cast<ModuleState *>(PyModule_GetState(module));
}

}  // namespace xnprep::python

#endif  // XNPREP_PYTHON_MODULE_STATE_HPP
