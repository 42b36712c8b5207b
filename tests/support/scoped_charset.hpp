// SPDX-License-Identifier: MIT
// Sets CHARSET, which names the locale's charset to the library, for one scope (nullopt
// removes it) and puts back what was there before.
#ifndef XNPREP_TESTS_SUPPORT_SCOPED_CHARSET_HPP
#define XNPREP_TESTS_SUPPORT_SCOPED_CHARSET_HPP

#include <cstdlib>
#include <optional>
#include <string>

namespace xnprep_test {

class ScopedCharset {
 public:
  explicit ScopedCharset(const std::optional<std::string> &value) {
    if (const char *old = std::getenv("CHARSET")) saved_ = old;
    apply(value);
  }
  ~ScopedCharset() { apply(saved_); }
  ScopedCharset(const ScopedCharset &) = delete;
  ScopedCharset &operator=(const ScopedCharset &) = delete;

 private:
  static void apply(const std::optional<std::string> &value) {
    if (value)
      setenv("CHARSET", value->c_str(), 1);
    else
      unsetenv("CHARSET");
  }
  std::optional<std::string> saved_;
};

}  // namespace xnprep_test

#endif  // XNPREP_TESTS_SUPPORT_SCOPED_CHARSET_HPP
