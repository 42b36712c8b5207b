// SPDX-License-Identifier: MIT
// The extension module xnprep._xnprep: argument parsing of every function, the method
// table, and the module's per-interpreter state (multi-phase initialization, no global
// state).  The package xnprep re-exports it beside its exception classes and the codec.
#include "python_ref.hpp"

#include <new>
#include <string_view>

#include "bulk.hpp"
#include "docstrings.hpp"
#include "module_state.hpp"
#include "operations.hpp"
#include "python_values.hpp"

namespace xnprep::python {

namespace {

// IDNA2003 and UTS #46 ToASCII and ToUnicode, with the keywords of IDNA or of UTS #46.
enum class Keywords { idna, uts46_to_ascii, uts46_to_unicode };

// Runs an operation on one str, or over an iterable of them when errors is given (the bulk
// functions always give it, None standing for its default).
PyObject *run(PyObject *module, PyObject *subject, Operation operation, const Settings &settings,
              bool bulk, PyObject *errors) {
  // The state holds the exception classes that both result paths need to raise errors. It is read
  // once here, outside the try block.
  const ModuleState &state = *state_of(module);
  // The C++ code underneath can throw std::bad_alloc. This block turns it into MemoryError, so
  // that no C++ exception escapes into the interpreter.
  try {
    if (bulk) {
      FailedItems mode;
      // On failure, parse_failed_items has already set ValueError or TypeError, so returning null
      // is enough.
      if (!parse_failed_items(errors, mode)) return nullptr;
      return convert_many(state, subject, operation, settings, mode);
    }
    // An empty result means the argument could not be read as UTF-8 text. The call then ends with
    // null, the Python error signal.
    const auto text = utf8_of(subject, "the argument");
    if (!text) return nullptr;
    // result_of receives the state so that a failed Outcome can be raised with its family's class.
    return result_of(state, operation(*text, settings));
  } catch (const std::bad_alloc &) {
    // PyErr_NoMemory sets MemoryError and returns null, which is the function's own error result.
    return PyErr_NoMemory();
  }
}

// The keyword lists (positional-only subject first), with "errors" last for the bulk
// functions: the single function's list is the bulk list without its last name.
const char *const idna_keywords[] = {"", "allow_unassigned", "use_std3_ascii_rules", "errors",
                                     nullptr};
// Every list pairs its names with format units by position. So these names must keep the order of
// the pointers passed in uts46_function.
const char *const uts46_ascii_keywords[] = {"",
                                            "transitional",
                                            "check_hyphens",
                                            "check_bidi",
                                            "check_joiners",
                                            "use_std3_ascii_rules",
                                            "verify_dns_length",
                                            "ignore_invalid_punycode",
                                            "errors",
                                            nullptr};
// This list is the ASCII list without verify_dns_length, because ToUnicode has no such keyword.
const char *const uts46_unicode_keywords[] = {"",
                                              "transitional",
                                              "check_hyphens",
                                              "check_bidi",
                                              "check_joiners",
                                              "use_std3_ascii_rules",
                                              "ignore_invalid_punycode",
                                              "errors",
                                              nullptr};
// There are two empty names because text and profile are both positional-only, matching the "OO"
// at the start of prepare_function's format.
const char *const prepare_keywords[] = {"", "", "allow_unassigned", "errors", nullptr};

// The keyword list for PyArg_ParseTupleAndKeywords, which takes it as char ** before
// Python 3.13; `copy` has room for the longest list.
char **keyword_list(const char *const *names, bool bulk, const char *(&copy)[10]) {
  // The loop counts the names up to the null terminator. For idna_keywords the count is 4.
  std::size_t count = 0;
  while (names[count] != nullptr) ++count;
  // A single function must drop "errors", so its format string has one O less. For idna_keywords
  // the count becomes 3, so copy holds "", "allow_unassigned", "use_std3_ascii_rules" and then
  // null.
  if (!bulk) --count;  // no "errors"
  // The names are copied into the caller's buffer because the shared const arrays cannot be
  // shortened in place. Ten slots fit the longest list, uts46_ascii_keywords, which has nine names
  // plus null.
  for (std::size_t i = 0; i < count; ++i) copy[i] = names[i];
  copy[count] = nullptr;
  // The cast only adapts the type to the char ** parameter of older Python versions.
  return const_cast<char **>(copy);
}

// operation and bulk are template arguments, so each entry of the methods table is its own
// function with a fixed format string. In "O|$ppO", O is the subject, '|' makes the rest optional,
// '$' makes it keyword-only, and each 'p' stores a truth value as an int.
template <Operation operation, bool bulk>
PyObject *idna_function(PyObject *module, PyObject *args, PyObject *kwargs) {
  PyObject *subject = nullptr, *errors = nullptr;
  // Both flags default to off, matching the False defaults in the docstrings. An omitted errors
  // argument stays null.
  int allow_unassigned = 0, std3 = 0;
  const char *keywords[10];
  if (!PyArg_ParseTupleAndKeywords(args, kwargs, bulk ? "O|$ppO" : "O|$pp",
                                   keyword_list(idna_keywords, bulk, keywords), &subject,
                                   &allow_unassigned, &std3, &errors))
    return nullptr;
  Settings settings;
  // Each keyword sets one IDNA flag bit. For example, allow_unassigned=True with
  // use_std3_ascii_rules left at False gives only IDNA_ALLOW_UNASSIGNED.
  settings.flags =
      (allow_unassigned ? IDNA_ALLOW_UNASSIGNED : 0) | (std3 ? IDNA_USE_STD3_ASCII_RULES : 0);
  return run(module, subject, operation, settings, bulk, errors);
}

template <Operation operation, bool bulk, bool to_ascii>
PyObject *uts46_function(PyObject *module, PyObject *args, PyObject *kwargs) {
  PyObject *subject = nullptr, *errors = nullptr;
  uts46::options o;  // XNPREP_UTS46_STRICT
  // Each int starts from the library's option value, so a keyword that is left out keeps its
  // default; 'p' only overwrites the keywords that are given.
  int transitional = o.transitional, hyphens = o.check_hyphens, bidi = o.check_bidi,
      joiners = o.check_joiners, std3 = o.use_std3_ascii_rules, dns_length = o.verify_dns_length,
      ignore_punycode = o.ignore_invalid_punycode;
  const char *keywords[10];
  // The ToUnicode branch has no verify_dns_length, so dns_length keeps its default and is still
  // copied into the settings below, where uts46_to_unicode does not read it.
  const bool parsed =
      to_ascii ? PyArg_ParseTupleAndKeywords(args, kwargs, bulk ? "O|$pppppppO" : "O|$ppppppp",
                                             keyword_list(uts46_ascii_keywords, bulk, keywords),
                                             &subject, &transitional, &hyphens, &bidi, &joiners,
                                             &std3, &dns_length, &ignore_punycode, &errors)
               : PyArg_ParseTupleAndKeywords(args, kwargs, bulk ? "O|$ppppppO" : "O|$pppppp",
                                             keyword_list(uts46_unicode_keywords, bulk, keywords),
                                             &subject, &transitional, &hyphens, &bidi, &joiners,
                                             &std3, &ignore_punycode, &errors);
  if (!parsed) return nullptr;
  // Only settings.uts46 is used by the UTS #46 operations; flags and profile keep their defaults.
  Settings settings;
  settings.uts46.transitional = transitional;
  settings.uts46.check_hyphens = hyphens;
  settings.uts46.check_bidi = bidi;
  settings.uts46.check_joiners = joiners;
  settings.uts46.use_std3_ascii_rules = std3;
  settings.uts46.verify_dns_length = dns_length;
  settings.uts46.ignore_invalid_punycode = ignore_punycode;
  return run(module, subject, operation, settings, bulk, errors);
}

// Whether name is one of the shipped profiles' names.
bool known_profile(std::string_view name) {
  // ::stringprep_profiles ends with an entry whose name is null. The comparison is exact and
  // case-sensitive.
  for (const stringprep_profile_entry *entry = ::stringprep_profiles; entry->name != nullptr;
       ++entry)
    if (name == entry->name) return true;
  return false;
}

template <bool bulk>
PyObject *prepare_function(PyObject *module, PyObject *args, PyObject *kwargs) {
  PyObject *subject = nullptr, *profile_object = nullptr, *errors = nullptr;
  int allow_unassigned = 0;
  const char *keywords[10];
  if (!PyArg_ParseTupleAndKeywords(args, kwargs, bulk ? "OO|$pO" : "OO|$p",
                                   keyword_list(prepare_keywords, bulk, keywords), &subject,
                                   &profile_object, &allow_unassigned, &errors))
    return nullptr;
  // The profile is read before the subject, so a profile that is not a str fails even for an empty
  // iterable.
  const auto profile = utf8_of(profile_object, "the profile");
  if (!profile) return nullptr;
  // Refused before the items are read, so that no bulk call fails item by item for it.
  if (!known_profile(*profile)) {
    // The failed Outcome is built by hand, so the unknown profile reaches Python through result_of
    // like any other STRINGPREP_UNKNOWN_PROFILE failure.
    Outcome unknown;
    unknown.ok = false;
    unknown.failure = error(family::stringprep, STRINGPREP_UNKNOWN_PROFILE);
    return result_of(*state_of(module), unknown);
  }
  Settings settings;
  // Settings owns its copy of the profile name. prepare in operations.cpp passes it on with c_str
  // for every item.
  settings.profile = *profile;
  // This inverts the keyword. The default allow_unassigned=False sets STRINGPREP_NO_UNASSIGNED,
  // and True sets no flag.
  settings.flags = allow_unassigned ? 0 : STRINGPREP_NO_UNASSIGNED;
  return run(module, subject, python::prepare, settings, bulk, errors);
}

// This wrapper is used for METH_O functions, where subject is the one positional argument. These
// functions take no options and are never bulk, so errors is null.
template <Operation operation>
PyObject *plain_function(PyObject *module, PyObject *subject) {
  return run(module, subject, operation, Settings{}, false, nullptr);
}

// A function with three parameters does not have the PyCFunction type, so it is cast through a
// plain function pointer type. METH_KEYWORDS makes Python pass the kwargs to it. docs::name
// requires a docstring with the method's own name.
#define XNPREP_KEYWORD_METHOD(name, function)                                        \
  {                                                                                  \
#name, reinterpret_cast < PyCFunction>(reinterpret_cast <void (*)()>(function)), \
        METH_VARARGS | METH_KEYWORDS, docs::name                                     \
  }
// python::name selects the operation with the same name as the method, so each plain method needs
// both an operation and a docstring of that name.
#define XNPREP_PLAIN_METHOD(name) \
  { #name, plain_function < python::name>, METH_O, docs::name }

// Each bulk function reuses its single function's template with bulk set to true. The table ends
// with the all-null entry that Python expects.
PyMethodDef methods[] = {
    XNPREP_KEYWORD_METHOD(to_ascii, (idna_function<to_ascii, false>)),
    XNPREP_KEYWORD_METHOD(to_unicode, (idna_function<to_unicode, false>)),
    XNPREP_KEYWORD_METHOD(label_to_ascii, (idna_function<label_to_ascii, false>)),
    XNPREP_KEYWORD_METHOD(label_to_unicode, (idna_function<label_to_unicode, false>)),
    XNPREP_KEYWORD_METHOD(prepare, prepare_function<false>),
    XNPREP_PLAIN_METHOD(nfkc),
    XNPREP_PLAIN_METHOD(punycode_encode),
    XNPREP_PLAIN_METHOD(punycode_decode),
    XNPREP_PLAIN_METHOD(tld_get),
    XNPREP_PLAIN_METHOD(tld_check),
    XNPREP_PLAIN_METHOD(pr29_check),
    XNPREP_KEYWORD_METHOD(uts46_to_ascii, (uts46_function<uts46_to_ascii, false, true>)),
    XNPREP_KEYWORD_METHOD(uts46_to_unicode, (uts46_function<uts46_to_unicode, false, false>)),
    XNPREP_PLAIN_METHOD(idna2008_check),
    XNPREP_KEYWORD_METHOD(to_ascii_many, (idna_function<to_ascii, true>)),
    XNPREP_KEYWORD_METHOD(to_unicode_many, (idna_function<to_unicode, true>)),
    XNPREP_KEYWORD_METHOD(prepare_many, prepare_function<true>),
    XNPREP_KEYWORD_METHOD(uts46_to_ascii_many, (uts46_function<uts46_to_ascii, true, true>)),
    XNPREP_KEYWORD_METHOD(uts46_to_unicode_many, (uts46_function<uts46_to_unicode, true, false>)),
    {nullptr, nullptr, 0, nullptr}};

#undef XNPREP_KEYWORD_METHOD
#undef XNPREP_PLAIN_METHOD

// ---- Module state and initialization ---------------------------------------------------

// Every exception class of the state, for traverse and clear.
template <typename Visit>
void for_each_class(ModuleState &state, Visit visit) {
  visit(state.idna_error);
  visit(state.stringprep_error);
  visit(state.punycode_error);
  visit(state.tld_error);
  visit(state.pr29_error);
  visit(state.uts46_error);
  visit(state.idna2008_error);
}

// The garbage collector is shown each exception class that the state holds a reference to. Null
// entries are skipped so that a state whose loading stopped part way can still be traversed, and
// the first non-zero result from visit ends the walk.
int traverse(PyObject *module, visitproc visit, void *arg) {
  int failed = 0;
  for_each_class(*state_of(module), [&](PyObject *cls) {
    if (failed == 0 && cls != nullptr) failed = visit(cls, arg);
  });
  return failed;
}

// Py_CLEAR drops each reference and nulls the pointer, so a second call, such as free_module after
// clear, does nothing.
int clear(PyObject *module) {
  for_each_class(*state_of(module), [](PyObject *&cls) { Py_CLEAR(cls); });
  return 0;
}

// m_free receives the module as void *, so it is cast back and cleared.
void free_module(void *module) {
  clear(static_cast<PyObject *>(module));
}

bool load_error_classes(ModuleState &state) {
  // The classes are defined in Python, in xnprep._errors, and are imported each time a module is
  // executed. Ref drops the reference to that module on return, while the state keeps new
  // references to its classes.
  Ref errors(PyImport_ImportModule("xnprep._errors"));
  if (errors == nullptr) return false;
  const auto load = [&](PyObject *&cls, const char *name) {
    cls = PyObject_GetAttrString(errors.get(), name);
    return cls != nullptr;
  };
  // The && chain stops at the first missing class, leaving its exception set. Classes loaded
  // before it stay in the state and are released by clear.
  return load(state.idna_error, "IDNAError") && load(state.stringprep_error, "StringprepError") &&
         load(state.punycode_error, "PunycodeError") && load(state.tld_error, "TLDError") &&
         load(state.pr29_error, "PR29Error") && load(state.uts46_error, "UTS46Error") &&
         load(state.idna2008_error, "IDNA2008Error");
}

// The names are collected in table order in a list and then turned into a tuple. Any failure
// returns null with the exception set, and Ref releases the partial list.
Ref profile_names() {
  Ref names(PyList_New(0));
  if (names == nullptr) return nullptr;
  for (const stringprep_profile_entry *entry = ::stringprep_profiles; entry->name != nullptr;
       ++entry) {
    Ref name(PyUnicode_FromString(entry->name));
    if (name == nullptr || PyList_Append(names.get(), name.get()) != 0) return nullptr;
  }
  return Ref(PyList_AsTuple(names.get()));
}

// RFC 3454 and RFC 3491 fix IDNA2003, Stringprep, NFKC and PR#29 to Unicode 3.2.0.
Ref unicode_versions() {
  // "{ssss}" builds a dict from two key and value pairs of C strings. Only the UTS #46 version
  // comes from the library; the IDNA2003 version is fixed by the RFCs named above.
  return Ref(Py_BuildValue("{ssss}", "idna2003", "3.2.0", "uts46", uts46::unicode_version()));
}

// This is called once for each module object. The classes are loaded first, so a failure there
// returns -1 before any attribute is added.
int exec_module(PyObject *module) {
  if (!load_error_classes(*state_of(module))) return -1;
  // PyModule_AddObject takes over the reference only when it succeeds, so value is released only
  // after it returns 0. On failure the Ref still owns the value and drops it.
  const auto add = [&](const char *name, Ref value) {
    return value != nullptr && PyModule_AddObject(module, name, value.get()) == 0 &&
           (value.release(), true);
  };
  // The first failing addition makes exec return -1 with the exception set, and the import fails.
  return add("__version__", Ref(PyUnicode_FromString(version()))) &&
                 add("unicode_versions", unicode_versions()) && add("profiles", profile_names())
             ? 0
             : -1;
}

// This single exec slot makes the initialization multi-phase. Python creates the module and its
// state, then calls exec_module.
PyModuleDef_Slot slots[] = {{Py_mod_exec, reinterpret_cast<void *>(exec_module)}, {0, nullptr}};

// With m_size set to sizeof(ModuleState), each module object gets its own state. traverse, clear
// and free_module manage the references held there.
PyModuleDef definition = {PyModuleDef_HEAD_INIT,
                          "xnprep._xnprep",
                          docs::module,
                          sizeof(ModuleState),
                          methods,
                          slots,
                          traverse,
                          clear,
                          free_module};

}  // namespace

}  // namespace xnprep::python

// PyModuleDef_Init returns the definition rather than a module; the interpreter builds the module
// from it.
PyMODINIT_FUNC PyInit__xnprep(void) {
  return PyModuleDef_Init(&xnprep::python::definition);
}
