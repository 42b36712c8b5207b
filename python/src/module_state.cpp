// SPDX-License-Identifier: MIT
#include "module_state.hpp"

namespace xnprep::python {

// The switch maps each library family to the class loaded for it in load_error_classes. The caller
// does not own the reference.
PyObject *ModuleState::error_class(family f) const noexcept {
  switch (f) {
    case family::idna:
      return idna_error;
    case family::stringprep:
      return stringprep_error;
    case family::punycode:
      return punycode_error;
    case family::tld:
      return tld_error;
    case family::pr29:
      return pr29_error;
    case family::uts46:
      return uts46_error;
    case family::idna2008:
      return idna2008_error;
  }
  // This is reached only for a value outside the listed enumerators, which falls back to the IDNA
  // class.
  return idna_error;
}

}  // namespace xnprep::python
