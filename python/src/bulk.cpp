// SPDX-License-Identifier: MIT
#include "bulk.hpp"

#include <new>
#include <string_view>
#include <vector>

#include "python_values.hpp"

namespace xnprep::python {

namespace {

// Items converted per release of the GIL: enough that handing the GIL between threads is
// rare beside the work, few enough that a generator's items are not held long.
constexpr std::size_t chunk_size = 2048;

// One chunk of items: the strs (owned), their UTF-8 text, and per item either an outcome
// or the UnicodeEncodeError its text raised.
struct Chunk {
  std::vector<Ref> items;
  std::vector<std::string_view> texts;
  std::vector<Ref> unreadable;
  std::vector<Outcome> outcomes;
};

// The exception that the last failed call raised, taken over (cleared).
Ref take_raised_exception() {
  PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
  PyErr_Fetch(&type, &value, &traceback);
  PyErr_NormalizeException(&type, &value, &traceback);
  if (traceback != nullptr) PyException_SetTraceback(value, traceback);
  Py_XDECREF(type);
  Py_XDECREF(traceback);
  return Ref(value);
}

// Fills the chunk from the iterator; false with an exception set.
bool read_chunk(PyObject *iterator, Chunk &chunk) {
  chunk.items.reserve(chunk_size);
  chunk.texts.reserve(chunk_size);
  chunk.unreadable.reserve(chunk_size);
  while (chunk.items.size() < chunk_size) {
    Ref item(PyIter_Next(iterator));
    if (item == nullptr) return PyErr_Occurred() == nullptr;
    const auto text = utf8_of(item.get(), "every item");
    if (!text && !PyErr_ExceptionMatches(PyExc_UnicodeEncodeError)) return false;
    chunk.texts.push_back(text.value_or(std::string_view()));
    chunk.unreadable.push_back(text ? nullptr : take_raised_exception());
    chunk.items.push_back(std::move(item));
  }
  return true;
}

// The result of item i of the chunk, or null with an exception set.
Ref result_for(const ModuleState &state, Chunk &chunk, std::size_t i, FailedItems mode) {
  const bool readable = chunk.unreadable[i] == nullptr;
  if (readable && chunk.outcomes[i].ok) return value_of(chunk.outcomes[i]);
  if (mode == FailedItems::none) {
    Py_INCREF(Py_None);
    return Ref(Py_None);
  }
  Ref exception =
      readable ? exception_of(state, chunk.outcomes[i]) : std::move(chunk.unreadable[i]);
  if (exception == nullptr || mode == FailedItems::returned) return exception;
  PyErr_SetObject(reinterpret_cast<PyObject *>(Py_TYPE(exception.get())), exception.get());
  return nullptr;
}

bool append_results(const ModuleState &state, Chunk &chunk, FailedItems mode, PyObject *list) {
  for (std::size_t i = 0; i < chunk.items.size(); ++i) {
    const Ref result = result_for(state, chunk, i, mode);
    if (result == nullptr || PyList_Append(list, result.get()) != 0) return false;
  }
  return true;
}

}  // namespace

bool parse_failed_items(PyObject *errors, FailedItems &mode) {
  if (errors == nullptr) {
    mode = FailedItems::none;
    return true;
  }
  const auto text = utf8_of(errors, "errors");
  if (!text) return false;
  if (*text == "none")
    mode = FailedItems::none;
  else if (*text == "return")
    mode = FailedItems::returned;
  else if (*text == "raise")
    mode = FailedItems::raised;
  else {
    PyErr_Format(PyExc_ValueError, "errors must be 'none', 'return' or 'raise', not %R", errors);
    return false;
  }
  return true;
}

PyObject *convert_many(const ModuleState &state, PyObject *items, Operation operation,
                       const Settings &settings, FailedItems mode) {
  Ref iterator(PyObject_GetIter(items));
  if (iterator == nullptr) return nullptr;
  Ref list(PyList_New(0));
  if (list == nullptr) return nullptr;
  for (;;) {
    Chunk chunk;
    if (!read_chunk(iterator.get(), chunk)) return nullptr;
    if (chunk.items.empty()) break;
    chunk.outcomes.resize(chunk.items.size());
    bool out_of_memory = false;
    {
      ReleasedGil released;
      try {
        for (std::size_t i = 0; i < chunk.items.size(); ++i)
          if (chunk.unreadable[i] == nullptr)
            chunk.outcomes[i] = operation(chunk.texts[i], settings);
      } catch (const std::bad_alloc &) {
        out_of_memory = true;
      }
    }
    if (out_of_memory) return PyErr_NoMemory();
    if (!append_results(state, chunk, mode, list.get())) return nullptr;
  }
  return list.release();
}

}  // namespace xnprep::python
