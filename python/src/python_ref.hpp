// SPDX-License-Identifier: MIT
// Ownership helpers over the CPython C API: a strong reference released when it goes out of
// scope, and a scope in which the GIL is released (and taken back when it ends, even
// through an exception).
#ifndef XNPREP_PYTHON_PYTHON_REF_HPP
#define XNPREP_PYTHON_PYTHON_REF_HPP

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <memory>

namespace xnprep::python {

struct DecRef {
  void operator()(PyObject *object) const noexcept { Py_DECREF(object); }
};

// A strong reference, or null.
using Ref = std::unique_ptr<PyObject, DecRef>;

class ReleasedGil {
 public:
  ReleasedGil() noexcept : state_(PyEval_SaveThread()) {}
  ~ReleasedGil() { PyEval_RestoreThread(state_); }
  ReleasedGil(const ReleasedGil &) = delete;
  ReleasedGil &operator=(const ReleasedGil &) = delete;

 private:
  PyThreadState *state_;
};

}  // namespace xnprep::python

#endif  // XNPREP_PYTHON_PYTHON_REF_HPP
