// SPDX-License-Identifier: MIT
#include "python_values.hpp"

#include <cstring>
#include <string>
#include <variant>

namespace xnprep::python {

namespace {

// Decoding is strict, so bytes that are not well-formed UTF-8 give null with UnicodeDecodeError
// set, and the caller's null check covers that case.
Ref str_of(const std::string &utf8) {
  return Ref(PyUnicode_DecodeUTF8(utf8.data(), static_cast<Py_ssize_t>(utf8.size()), "strict"));
}

// Each element is taken as one code point of the 4-byte kind, and the size passed is the element
// count, not a byte count.
Ref str_of(const std::u32string &points) {
  return Ref(PyUnicode_FromKindAndData(PyUnicode_4BYTE_KIND, points.data(),
                                       static_cast<Py_ssize_t>(points.size())));
}

// Sets key in kwargs to value, which may be null after a failure; false then.
bool set_item(PyObject *kwargs, const char *key, Ref value) {
  // The dict keeps a reference of its own, so the Ref passed in is released on return either way.
  // A null value means its maker has already set the Python error.
  return value != nullptr && PyDict_SetItemString(kwargs, key, value.get()) == 0;
}

// The recorded codes become one name str each, added to a frozenset that is filled in place before
// any other code sees it. If any step fails, the result is null with the error set, and the
// partial set is dropped.
Ref uts46_codes(uts46::errors recorded) {
  Ref codes(PyFrozenSet_New(nullptr));
  if (codes == nullptr) return nullptr;
  for (const uts46::code c : recorded) {
    Ref name(PyUnicode_FromString(uts46::name(c)));
    if (name == nullptr || PySet_Add(codes.get(), name.get()) != 0) return nullptr;
  }
  return codes;
}

// The keyword arguments that explain a failure beyond its code and message.
Ref details_of(const Outcome &outcome) {
  // Only the details an outcome carries become keys, so a failure with none of them gets an empty
  // dict. Each failed insert returns null at once, and the partial dict is released.
  Ref kwargs(PyDict_New());
  if (kwargs == nullptr) return nullptr;
  const error &e = outcome.failure;
  if (outcome.label_index &&
      !set_item(kwargs.get(), "label_index", Ref(PyLong_FromSize_t(*outcome.label_index))))
    return nullptr;
  if (outcome.stringprep_code != STRINGPREP_OK &&
      !set_item(kwargs.get(), "stringprep_code",
                Ref(PyUnicode_FromString(code_name(family::stringprep, outcome.stringprep_code)))))
    return nullptr;
  // A position equal to error::no_position means the error has none, so the key is left out rather
  // than passed as that sentinel.
  if (e.position() != error::no_position &&
      !set_item(kwargs.get(), "position", Ref(PyLong_FromSize_t(e.position()))))
    return nullptr;
  if (!e.uts46_errors().empty() &&
      !set_item(kwargs.get(), "uts46_errors", uts46_codes(e.uts46_errors())))
    return nullptr;
  if (outcome.output && !set_item(kwargs.get(), "output", str_of(*outcome.output))) return nullptr;
  return kwargs;
}

}  // namespace

std::optional<std::string_view> utf8_of(PyObject *text, const char *what) {
  if (!PyUnicode_Check(text)) {
    PyErr_Format(PyExc_TypeError, "%s must be str, not %.200s", what, Py_TYPE(text)->tp_name);
    return std::nullopt;
  }
  Py_ssize_t size = 0;
  // The buffer is cached in the str itself, so nothing is copied or freed here.
  const char *utf8 = PyUnicode_AsUTF8AndSize(text, &size);
  if (utf8 == nullptr) return std::nullopt;
  return std::string_view(utf8, static_cast<std::size_t>(size));
}

Ref value_of(const Outcome &outcome) {
  // The alternatives are tried in turn. The block alternative is read as a zero-terminated C
  // string, its length taken from strlen.
  if (const auto *utf8 = std::get_if<std::string>(&outcome.value)) return str_of(*utf8);
  if (const auto *points = std::get_if<std::u32string>(&outcome.value)) return str_of(*points);
  if (const auto *block = std::get_if<unique_block<char>>(&outcome.value))
    return Ref(PyUnicode_DecodeUTF8(block->get(),
                                    static_cast<Py_ssize_t>(std::strlen(block->get())), "strict"));
  // Any other alternative gives None. Its count is raised first because the Ref will lower it.
  Py_INCREF(Py_None);
  return Ref(Py_None);
}

Ref exception_of(const ModuleState &state, const Outcome &outcome) {
  const error &e = outcome.failure;
  const char *name = e.name();
  // A failure without a name is sent as UNKNOWN so the s format code never gets null. Both args
  // and kwargs are built before the check, so a failure in either returns null with that call's
  // error set.
  Ref args(Py_BuildValue("(ss)", name != nullptr ? name : "UNKNOWN", e.message()));
  Ref kwargs = details_of(outcome);
  if (args == nullptr || kwargs == nullptr) return nullptr;
  // The family's class is called with code and message as positional arguments and the details as
  // keywords, which makes the instance.
  return Ref(PyObject_Call(state.error_class(e.family()), args.get(), kwargs.get()));
}

PyObject *result_of(const ModuleState &state, const Outcome &outcome) {
  // release hands the new reference over to the caller.
  if (outcome.ok) return value_of(outcome).release();
  Ref exception = exception_of(state, outcome);
  // The raised type is taken from the instance. If building the exception failed, the error left
  // by that failure is what the caller sees, and null is returned all the same.
  if (exception != nullptr)
    PyErr_SetObject(reinterpret_cast<PyObject *>(Py_TYPE(exception.get())), exception.get());
  return nullptr;
}

}  // namespace xnprep::python
