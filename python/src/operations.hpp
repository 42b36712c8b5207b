// SPDX-License-Identifier: MIT
// The conversions and checks that the Python functions offer, on UTF-8 text and without
// Python objects, so that the bulk functions can run them while the GIL is released.
#ifndef XNPREP_PYTHON_OPERATIONS_HPP
#define XNPREP_PYTHON_OPERATIONS_HPP

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <xnprep/xnprep.hpp>

namespace xnprep::python {

// The options of a call: idna_flags or stringprep_flags, the Stringprep profile's name,
// the UTS #46 options.
struct Settings {
  int flags = 0;
  std::string profile;
  uts46::options uts46;
};

// What one call gave.  On success, value: nothing (the checks), text in UTF-8, or code
// points (what Punycode and one label decode to, which may hold surrogates).  On failure,
// the library's error, with what explains it where that applies: the label of a name that
// ToASCII refused and Nameprep's reason for refusing it, and the name UTS #46 ToUnicode produced
// beside its status codes.
struct Outcome {
  using Value = std::variant<std::monostate, std::string, std::u32string, unique_block<char>>;

  bool ok = true;
  Value value;
  error failure{family::idna, 0};
  std::optional<std::size_t> label_index;
  int stringprep_code = STRINGPREP_OK;
  std::optional<std::string> output;
};

// Every operation takes UTF-8 that is zero-terminated at utf8[utf8.size()], as the UTF-8
// of a Python str is, so that it reaches the library's zero-terminated functions as it is.
using Operation = Outcome (*)(std::string_view utf8, const Settings &settings);

Outcome to_ascii(std::string_view utf8, const Settings &settings);
Outcome to_unicode(std::string_view utf8, const Settings &settings);
Outcome label_to_ascii(std::string_view utf8, const Settings &settings);
Outcome label_to_unicode(std::string_view utf8, const Settings &settings);
Outcome prepare(std::string_view utf8, const Settings &settings);
Outcome nfkc(std::string_view utf8, const Settings &settings);
Outcome punycode_encode(std::string_view utf8, const Settings &settings);
Outcome punycode_decode(std::string_view utf8, const Settings &settings);
Outcome tld_get(std::string_view utf8, const Settings &settings);
Outcome tld_check(std::string_view utf8, const Settings &settings);
Outcome pr29_check(std::string_view utf8, const Settings &settings);
Outcome uts46_to_ascii(std::string_view utf8, const Settings &settings);
Outcome uts46_to_unicode(std::string_view utf8, const Settings &settings);
Outcome idna2008_check(std::string_view utf8, const Settings &settings);

}  // namespace xnprep::python

#endif  // XNPREP_PYTHON_OPERATIONS_HPP
