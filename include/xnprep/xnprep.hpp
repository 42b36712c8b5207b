// SPDX-License-Identifier: MIT
// xnprep for C++: the C interface behind std::string and std::u32string, with results that
// hold either the value or the error (its family, code and message), and RAII ownership of
// every block the C functions allocate.  Header-only; needs C++17.  Nothing here throws
// except std::bad_alloc from the standard strings and result::value() on an error, which a
// caller can always avoid by testing the result first.  UTS #46 processing lives in
// namespace xnprep::uts46 (its options default to XNPREP_UTS46_STRICT), the IDNA2008
// registration checks in xnprep::idna2008.
#ifndef XNPREP_XNPREP_HPP
#define XNPREP_XNPREP_HPP

// The standard this header needs, checked first, so that an older one stops here with this
// message instead of failing inside <variant>.  MSVC reports its standard in _MSVC_LANG
// (its __cplusplus stays 199711L unless /Zc:__cplusplus is given).
#if !defined(__cplusplus) || (defined(_MSVC_LANG) ? _MSVC_LANG : __cplusplus) < 201703L
#error "<xnprep/xnprep.hpp> needs C++17 or later; from C or older C++ include <xnprep/xnprep.h>"
#else

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <xnprep/xnprep.h>

namespace xnprep {

// ---- Errors -------------------------------------------------------------------------

// The family whose result code an error carries.  The Unicode core and the charset layer
// report through the Stringprep family, whose header they share.
enum class family { idna, stringprep, punycode, tld, pr29, uts46, idna2008 };

constexpr const char *family_name(family f) noexcept {
  switch (f) {
    case family::idna:
      return "idna";
    case family::stringprep:
      return "stringprep";
    case family::punycode:
      return "punycode";
    case family::tld:
      return "tld";
    case family::pr29:
      return "pr29";
    case family::uts46:
      return "uts46";
    case family::idna2008:
      return "idna2008";
  }
  return "unknown";
}

// The symbolic name of a family's code ("IDNA_INVALID_LENGTH"), or null for a value the
// family does not define.  Built from the code lists beside each family's enum.
constexpr const char *code_name(family f, int code) noexcept {
#define XNPREP_NAME_OF(code, text) \
  case code:                       \
    return #code;
  switch (f) {
    case family::idna:
      switch (code) { XNPREP_IDNA_CODES(XNPREP_NAME_OF) }
      break;
    case family::stringprep:
      switch (code) { XNPREP_STRINGPREP_CODES(XNPREP_NAME_OF) }
      break;
    case family::punycode:
      switch (code) { XNPREP_PUNYCODE_CODES(XNPREP_NAME_OF) }
      break;
    case family::tld:
      switch (code) { XNPREP_TLD_CODES(XNPREP_NAME_OF) }
      break;
    case family::pr29:
      switch (code) { XNPREP_PR29_CODES(XNPREP_NAME_OF) }
      break;
    case family::uts46:
      switch (code) { XNPREP_UTS46_CODES(XNPREP_NAME_OF) }
      break;
    case family::idna2008:
      switch (code) { XNPREP_IDNA2008_CODES(XNPREP_NAME_OF) }
      break;
  }
#undef XNPREP_NAME_OF
  return nullptr;
}

// The library's English message for a family's code; never null.
inline const char *code_message(family f, int code) noexcept {
  switch (f) {
    case family::idna:
      return ::idna_strerror(code);
    case family::stringprep:
      return ::stringprep_strerror(code);
    case family::punycode:
      return ::punycode_strerror(code);
    case family::tld:
      return ::tld_strerror(code);
    case family::pr29:
      return ::pr29_strerror(code);
    case family::uts46:
      return ::xnprep_uts46_strerror(code);
    case family::idna2008:
      return ::xnprep_idna2008_strerror(code);
  }
  return "Unknown error";
}

namespace uts46 {

// A status code of UTS #46 processing, named as in IdnaTestV2.txt; its value is its bit
// number in an error set.
enum class code : unsigned {
#define XNPREP_CODE_ENUMERATOR(name, bit) name = bit,
  XNPREP_UTS46_STATUS_CODES(XNPREP_CODE_ENUMERATOR)
#undef XNPREP_CODE_ENUMERATOR
};

// "B5" for code::B5: the library's name of the code (xnprep_uts46_error_name).
inline const char *name(code c) noexcept {
  return ::xnprep_uts46_error_name(std::uint64_t{1} << static_cast<unsigned>(c));
}

// The set of status codes that processing recorded: test it per code, iterate over its
// codes in bit order, or print it as "[B5, B6]" ("[]" when empty).
class errors {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = code;
    using difference_type = std::ptrdiff_t;
    using pointer = const code *;
    using reference = code;

    constexpr code operator*() const noexcept { return static_cast<code>(lowest_bit(rest_)); }
    constexpr iterator &operator++() noexcept {
      rest_ &= rest_ - 1;
      return *this;
    }
    constexpr iterator operator++(int) noexcept {
      iterator before = *this;
      ++*this;
      return before;
    }
    friend constexpr bool operator==(iterator a, iterator b) noexcept { return a.rest_ == b.rest_; }
    friend constexpr bool operator!=(iterator a, iterator b) noexcept { return !(a == b); }

   private:
    friend class errors;
    constexpr explicit iterator(std::uint64_t rest) noexcept : rest_(rest) {}
    static constexpr unsigned lowest_bit(std::uint64_t bits) noexcept {
      unsigned bit = 0;
      while ((bits & 1) == 0) {
        bits >>= 1;
        ++bit;
      }
      return bit;
    }
    std::uint64_t rest_;  // the codes not yet visited
  };

  constexpr errors() noexcept = default;
  // The set the C functions give; bits that no code has are dropped.
  constexpr explicit errors(std::uint64_t bits) noexcept : bits_(bits & every_code) {}

  constexpr std::uint64_t bits() const noexcept { return bits_; }
  constexpr bool empty() const noexcept { return bits_ == 0; }
  constexpr bool contains(code c) const noexcept {
    return ((bits_ >> static_cast<unsigned>(c)) & 1) != 0;
  }
  constexpr std::size_t size() const noexcept {
    std::size_t count = 0;
    for (std::uint64_t rest = bits_; rest != 0; rest &= rest - 1) ++count;
    return count;
  }
  constexpr iterator begin() const noexcept { return iterator(bits_); }
  constexpr iterator end() const noexcept { return iterator(0); }

  std::string to_string() const {
    std::string text = "[";
    for (const code c : *this) {
      if (text.size() > 1) text += ", ";
      text += name(c);
    }
    return text + "]";
  }

  friend constexpr bool operator==(errors a, errors b) noexcept { return a.bits_ == b.bits_; }
  friend constexpr bool operator!=(errors a, errors b) noexcept { return !(a == b); }
  friend std::ostream &operator<<(std::ostream &out, errors e) { return out << e.to_string(); }

 private:
#define XNPREP_CODE_BIT(name, bit) | std::uint64_t{1} << (bit)
  static constexpr std::uint64_t every_code = 0 XNPREP_UTS46_STATUS_CODES(XNPREP_CODE_BIT);
#undef XNPREP_CODE_BIT

  std::uint64_t bits_ = 0;
};

}  // namespace uts46

// A failed operation: the family and its code; for the TLD and IDNA2008 checks the index of
// the offending code point; for UTS #46 ToASCII the status codes processing recorded.
class error {
 public:
  static constexpr std::size_t no_position = static_cast<std::size_t>(-1);

  constexpr error(xnprep::family f, int code, std::size_t position = no_position) noexcept
      : family_(f), code_(code), position_(position) {}
  constexpr error(xnprep::family f, int code, uts46::errors recorded) noexcept
      : family_(f), code_(code), position_(no_position), uts46_errors_(recorded) {}

  constexpr xnprep::family family() const noexcept { return family_; }
  constexpr int code() const noexcept { return code_; }
  // Index in code points of the offending character, or no_position.
  constexpr std::size_t position() const noexcept { return position_; }
  // The UTS #46 status codes behind XNPREP_UTS46_ERRORS_RECORDED; empty otherwise.
  constexpr uts46::errors uts46_errors() const noexcept { return uts46_errors_; }
  // "IDNA_INVALID_LENGTH"; null for a code the family does not define.
  constexpr const char *name() const noexcept { return code_name(family_, code_); }
  const char *message() const noexcept { return code_message(family_, code_); }

  friend constexpr bool operator==(const error &a, const error &b) noexcept {
    return a.family_ == b.family_ && a.code_ == b.code_ && a.position_ == b.position_ &&
           a.uts46_errors_ == b.uts46_errors_;
  }
  friend constexpr bool operator!=(const error &a, const error &b) noexcept { return !(a == b); }

 private:
  xnprep::family family_;
  int code_;
  std::size_t position_;
  uts46::errors uts46_errors_;
};

// Thrown only by result::value() when the result holds an error.
class bad_result_access : public std::exception {
 public:
  explicit bad_result_access(const error &e) noexcept : error_(e) {}
  const char *what() const noexcept override { return error_.message(); }
  const xnprep::error &error() const noexcept { return error_; }

 private:
  xnprep::error error_;
};

// Either a value or an error.  Test it (has_value(), or as a bool) before reading it with
// * or ->; value() checks and throws bad_result_access instead.
template <typename T>
class result {
 public:
  result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  result(xnprep::error e) : state_(std::in_place_index<1>, e) {}

  bool has_value() const noexcept { return state_.index() == 0; }
  explicit operator bool() const noexcept { return has_value(); }

  T &operator*() &noexcept { return *std::get_if<0>(&state_); }
  const T &operator*() const &noexcept { return *std::get_if<0>(&state_); }
  T &&operator*() &&noexcept { return std::move(*std::get_if<0>(&state_)); }
  T *operator->() noexcept { return std::get_if<0>(&state_); }
  const T *operator->() const noexcept { return std::get_if<0>(&state_); }

  T &value() & {
    check();
    return **this;
  }
  const T &value() const & {
    check();
    return **this;
  }
  T &&value() && {
    check();
    return std::move(**this);
  }

  template <typename U>
  T value_or(U &&fallback) const & {
    return has_value() ? **this : static_cast<T>(std::forward<U>(fallback));
  }

  // The error; only when has_value() is false.
  const xnprep::error &error() const noexcept { return *std::get_if<1>(&state_); }

 private:
  void check() const {
    if (!has_value()) throw bad_result_access(error());
  }

  std::variant<T, xnprep::error> state_;
};

// Success, or an error.
template <>
class result<void> {
 public:
  result() noexcept = default;
  result(xnprep::error e) noexcept : error_(e), failed_(true) {}

  bool has_value() const noexcept { return !failed_; }
  explicit operator bool() const noexcept { return has_value(); }
  void value() const {
    if (failed_) throw bad_result_access(error_);
  }
  // The error; only when has_value() is false.
  const xnprep::error &error() const noexcept { return error_; }

 private:
  xnprep::error error_{family::idna, 0};
  bool failed_ = false;
};

// ---- Ownership of the C functions' results -------------------------------------------

struct free_block {
  void operator()(void *block) const noexcept { ::idna_free(block); }
};

// Owner of a block that a C function allocated; releases it with idna_free.
template <typename T>
using unique_block = std::unique_ptr<T, free_block>;

namespace detail {

// The C functions that take text without a length, and those of one label, read it up to
// its first zero, so text holding one would be cut short there: every wrapper of such a
// function refuses it instead, as text that does not convert (zero_in_text gives the
// error of the function's family, IDNA or Stringprep).
inline bool holds_zero(std::string_view text) noexcept {
  return text.find('\0') != std::string_view::npos;
}

inline bool holds_zero(std::u32string_view text) noexcept {
  return text.find(U'\0') != std::u32string_view::npos;
}

constexpr error zero_in_text(family f) noexcept {
  return error(f, f == family::idna ? int{IDNA_ICONV_ERROR} : int{STRINGPREP_ICONV_ERROR});
}

// An IDNA2008 check's result: a rule failure carries the position of the offending code
// point; text that is not UTF-8 and a lack of memory have none.
inline result<void> idna2008_result(int rc, std::size_t position) {
  if (rc == XNPREP_IDNA2008_SUCCESS) return {};
  if (rc == XNPREP_IDNA2008_INVALID_UTF8 || rc == XNPREP_IDNA2008_MALLOC_ERROR)
    return error(family::idna2008, rc);
  return error(family::idna2008, rc, position);
}

// The code points of text followed by a zero, so that the array is never empty and suits
// the zero-terminated functions as well as those that take a length.
inline std::vector<std::uint32_t> code_points(std::u32string_view text) {
  std::vector<std::uint32_t> points(text.begin(), text.end());
  points.push_back(0);
  return points;
}

inline std::u32string to_u32string(const std::uint32_t *points, std::size_t length) {
  return std::u32string(points, points + length);
}

// Takes over a zero-terminated block of text.
inline std::string take(char *block) {
  unique_block<char> owner(block);
  return std::string(block);
}

inline std::u32string take(std::uint32_t *block) {
  unique_block<std::uint32_t> owner(block);
  std::size_t length = 0;
  while (block[length] != 0) ++length;
  return to_u32string(block, length);
}

// Text in the zero-terminated form that the C functions read.
inline std::string terminated(std::string_view text) {
  return std::string(text);
}

inline std::vector<std::uint32_t> terminated(std::u32string_view text) {
  return code_points(text);
}

// A domain-name function of the C interface (idna_to_ascii_8z, ...) on text, which may
// not hold a zero; the block of its result is taken over.
template <typename Text, typename In, typename Out>
auto convert_name(Text text, idna_rc (*function)(const In *, Out **, int), int flags)
    -> result<decltype(take(std::declval<Out *>()))> {
  if (holds_zero(text)) return zero_in_text(family::idna);
  Out *out = nullptr;
  const int rc = function(terminated(text).data(), &out, flags);
  if (rc != IDNA_SUCCESS) return error(family::idna, rc);
  return take(out);
}

}  // namespace detail

// ---- IDNA: whole domain names (labels separated by any of the four full stops) --------

// ToASCII of every label of a UTF-8 name; flags are idna_flags bits.
inline result<std::string> to_ascii(std::string_view utf8_name, int flags = 0) {
  return detail::convert_name(utf8_name, ::idna_to_ascii_8z, flags);
}

inline result<std::string> to_ascii(std::u32string_view name, int flags = 0) {
  return detail::convert_name(name, ::idna_to_ascii_4z, flags);
}

// ToUnicode of every label; a label that does not convert is kept as it was, so this
// fails only for text that cannot be converted or when memory runs out.
inline result<std::string> to_unicode(std::string_view utf8_name, int flags = 0) {
  return detail::convert_name(utf8_name, ::idna_to_unicode_8z8z, flags);
}

inline result<std::u32string> to_unicode(std::u32string_view name, int flags = 0) {
  return detail::convert_name(name, ::idna_to_unicode_4z4z, flags);
}

// The same for text in the locale's charset (the environment variable CHARSET).
inline result<std::string> to_ascii_locale(std::string_view name, int flags = 0) {
  return detail::convert_name(name, ::idna_to_ascii_lz, flags);
}

inline result<std::string> to_unicode_locale(std::string_view name, int flags = 0) {
  return detail::convert_name(name, ::idna_to_unicode_lzlz, flags);
}

// ---- IDNA: one label -----------------------------------------------------------------

inline result<std::string> label_to_ascii(std::u32string_view label, int flags = 0) {
  if (detail::holds_zero(label)) return detail::zero_in_text(family::idna);
  char out[64];
  const auto points = detail::code_points(label);
  const int rc = ::idna_to_ascii_4i(points.data(), label.size(), out, flags);
  if (rc != IDNA_SUCCESS) return error(family::idna, rc);
  return std::string(out);
}

inline result<std::u32string> label_to_unicode(std::u32string_view label, int flags = 0) {
  if (detail::holds_zero(label)) return detail::zero_in_text(family::idna);
  // A label that converts has at most 63 code points; the room also takes the terminator,
  // and never less than the domain-name functions give a label of this length.
  std::vector<std::uint32_t> out(std::max<std::size_t>(label.size(), 63) + 1);
  std::size_t length = out.size();
  const auto points = detail::code_points(label);
  const int rc = ::idna_to_unicode_44i(points.data(), label.size(), out.data(), &length, flags);
  if (rc != IDNA_SUCCESS) return error(family::idna, rc);
  return detail::to_u32string(out.data(), length);
}

// ---- Stringprep ----------------------------------------------------------------------

// Prepares UTF-8 text with a named profile ("Nameprep", "SASLprep", ...); flags are
// stringprep_flags bits.
inline result<std::string> prepare(std::string_view utf8, const char *profile_name, int flags = 0) {
  if (detail::holds_zero(utf8)) return detail::zero_in_text(family::stringprep);
  char *out = nullptr;
  const int rc = ::stringprep_profile(std::string(utf8).c_str(), &out, profile_name, flags);
  if (rc != STRINGPREP_OK) return error(family::stringprep, rc);
  return detail::take(out);
}

// Prepares code points with a step list (stringprep_nameprep, ...), growing the room
// until the prepared text fits.
inline result<std::u32string> prepare(std::u32string_view text,
                                      const stringprep_profile_step *profile, int flags = 0) {
  if (detail::holds_zero(text)) return detail::zero_in_text(family::stringprep);
  std::size_t room = text.size() + text.size() / 8 + 16;
  for (;;) {
    auto points = detail::code_points(text);
    points.resize(room);
    std::size_t length = text.size();
    const int rc = ::stringprep_4i(points.data(), &length, points.size(), flags, profile);
    if (rc == STRINGPREP_OK) return detail::to_u32string(points.data(), length);
    if (rc != STRINGPREP_TOO_SMALL_BUFFER) return error(family::stringprep, rc);
    room *= 2;
  }
}

// ---- Unicode core and charsets -------------------------------------------------------
// Text that does not convert (invalid UTF-8, a character the target charset lacks, a zero
// inside the text) fails with STRINGPREP_ICONV_ERROR, NFKC with STRINGPREP_NFKC_FAILED.

inline result<std::u32string> utf8_to_ucs4(std::string_view utf8) {
  if (detail::holds_zero(utf8)) return detail::zero_in_text(family::stringprep);
  const std::string text(utf8);
  std::size_t length = 0;
  std::uint32_t *out = ::stringprep_utf8_to_ucs4(text.c_str(), -1, &length);
  if (out == nullptr) return error(family::stringprep, STRINGPREP_ICONV_ERROR);
  unique_block<std::uint32_t> owner(out);
  return detail::to_u32string(out, length);
}

inline result<std::string> ucs4_to_utf8(std::u32string_view text) {
  if (detail::holds_zero(text)) return detail::zero_in_text(family::stringprep);
  const auto points = detail::code_points(text);
  std::size_t written = 0;
  char *out = ::stringprep_ucs4_to_utf8(points.data(), -1, nullptr, &written);
  if (out == nullptr) return error(family::stringprep, STRINGPREP_ICONV_ERROR);
  unique_block<char> owner(out);
  return std::string(out, written);
}

// NFKC with the Unicode 3.2.0 data.
inline result<std::string> nfkc(std::string_view utf8) {
  if (detail::holds_zero(utf8)) return detail::zero_in_text(family::stringprep);
  char *out = ::stringprep_utf8_nfkc_normalize(std::string(utf8).c_str(), -1);
  if (out == nullptr) return error(family::stringprep, STRINGPREP_NFKC_FAILED);
  return detail::take(out);
}

inline result<std::u32string> nfkc(std::u32string_view text) {
  if (detail::holds_zero(text)) return detail::zero_in_text(family::stringprep);
  std::uint32_t *out = ::stringprep_ucs4_nfkc_normalize(detail::code_points(text).data(), -1);
  if (out == nullptr) return error(family::stringprep, STRINGPREP_NFKC_FAILED);
  return detail::take(out);
}

// The locale's charset: CHARSET, or "ASCII" when it is unset or empty.
inline std::string locale_charset() {
  return ::stringprep_locale_charset();
}

inline result<std::string> convert_charset(std::string_view text, const char *to_codeset,
                                           const char *from_codeset) {
  if (detail::holds_zero(text)) return detail::zero_in_text(family::stringprep);
  char *out = ::stringprep_convert(std::string(text).c_str(), to_codeset, from_codeset);
  if (out == nullptr) return error(family::stringprep, STRINGPREP_ICONV_ERROR);
  return detail::take(out);
}

inline result<std::string> locale_to_utf8(std::string_view text) {
  return convert_charset(text, "UTF-8", ::stringprep_locale_charset());
}

inline result<std::string> utf8_to_locale(std::string_view utf8) {
  return convert_charset(utf8, ::stringprep_locale_charset(), "UTF-8");
}

// ---- Punycode ------------------------------------------------------------------------

// Punycode of `count` code points in the form the C functions take them.
inline result<std::string> punycode_encode(const std::uint32_t *code_points, std::size_t count) {
  // Most text needs less than two bytes per code point; the room grows when it does not.
  std::string out(count * 2 + 16, '\0');
  for (;;) {
    std::size_t length = out.size();
    const int rc = ::punycode_encode(count, code_points, nullptr, &length, &out[0]);
    if (rc == PUNYCODE_SUCCESS) {
      out.resize(length);
      return out;
    }
    if (rc != PUNYCODE_BIG_OUTPUT) return error(family::punycode, rc);
    out.resize(out.size() * 2);
  }
}

inline result<std::string> punycode_encode(std::u32string_view text) {
  return punycode_encode(detail::code_points(text).data(), text.size());
}

inline result<std::u32string> punycode_decode(std::string_view ascii) {
  // Every decoded code point consumes at least one input byte.
  std::vector<std::uint32_t> out(ascii.size() + 1);
  std::size_t length = out.size();
  const int rc = ::punycode_decode(ascii.size(), ascii.data(), &length, out.data(), nullptr);
  if (rc != PUNYCODE_SUCCESS) return error(family::punycode, rc);
  return detail::to_u32string(out.data(), length);
}

// ---- TLD -----------------------------------------------------------------------------

// The lower-cased top-level domain of a name; TLD_NO_TLD when its last label is not all
// ASCII letters after a separator.
inline result<std::string> tld_get(std::u32string_view name) {
  const auto points = detail::code_points(name);
  char *out = nullptr;
  const int rc = ::tld_get_4(points.data(), name.size(), &out);
  if (rc != TLD_SUCCESS) return error(family::tld, rc);
  return detail::take(out);
}

inline result<std::string> tld_get(std::string_view utf8_name) {
  const auto name = utf8_to_ucs4(utf8_name);
  if (!name) return error(family::tld, TLD_ICONV_ERROR);
  return tld_get(*name);
}

// Checks every code point of a name against the table of its TLD (overrides first, then
// the built-in tables); TLD_INVALID carries the position of the first prohibited one.
inline result<void> tld_check(std::u32string_view name, const tld_table **overrides = nullptr) {
  const auto points = detail::code_points(name);
  std::size_t position = 0;
  const int rc = ::tld_check_4(points.data(), name.size(), &position, overrides);
  if (rc == TLD_INVALID) return error(family::tld, rc, position);
  if (rc != TLD_SUCCESS) return error(family::tld, rc);
  return {};
}

inline result<void> tld_check(std::string_view utf8_name, const tld_table **overrides = nullptr) {
  const auto name = utf8_to_ucs4(utf8_name);
  if (!name) return error(family::tld, TLD_ICONV_ERROR);
  return tld_check(*name, overrides);
}

// ---- PR#29 ---------------------------------------------------------------------------

// PR29_PROBLEM when the text holds a sequence whose Unicode 3.2 NFKC is not stable.
inline result<void> pr29_check(std::u32string_view text) {
  const auto points = detail::code_points(text);
  const int rc = ::pr29_4(points.data(), text.size());
  if (rc != PR29_SUCCESS) return error(family::pr29, rc);
  return {};
}

inline result<void> pr29_check(std::string_view utf8) {
  const auto text = utf8_to_ucs4(utf8);
  if (!text) return error(family::pr29, PR29_STRINGPREP_ERROR);
  return pr29_check(*text);
}

// ---- UTS #46 processing --------------------------------------------------------------

namespace uts46 {

// The processing options, one per flag of the C interface.  The defaults are
// XNPREP_UTS46_STRICT, the settings of the conformance file: every check, Nontransitional.
struct options {
  bool transitional = false;
  bool check_hyphens = true;
  bool check_bidi = true;
  bool check_joiners = true;
  bool use_std3_ascii_rules = true;
  bool verify_dns_length = true;  // ToASCII only
  bool ignore_invalid_punycode = false;

  // XNPREP_UTS46_WHATWG: the URL Standard's "domain to ASCII" with beStrict false.
  static constexpr options whatwg() noexcept { return from_flags(XNPREP_UTS46_WHATWG); }

  static constexpr options from_flags(int flags) noexcept {
    options o;
    o.transitional = (flags & XNPREP_UTS46_TRANSITIONAL) != 0;
    o.check_hyphens = (flags & XNPREP_UTS46_CHECK_HYPHENS) != 0;
    o.check_bidi = (flags & XNPREP_UTS46_CHECK_BIDI) != 0;
    o.check_joiners = (flags & XNPREP_UTS46_CHECK_JOINERS) != 0;
    o.use_std3_ascii_rules = (flags & XNPREP_UTS46_USE_STD3_ASCII_RULES) != 0;
    o.verify_dns_length = (flags & XNPREP_UTS46_VERIFY_DNS_LENGTH) != 0;
    o.ignore_invalid_punycode = (flags & XNPREP_UTS46_IGNORE_INVALID_PUNYCODE) != 0;
    return o;
  }

  // The flags of the C interface.
  constexpr int flags() const noexcept {
    return (transitional ? XNPREP_UTS46_TRANSITIONAL : 0) |
           (check_hyphens ? XNPREP_UTS46_CHECK_HYPHENS : 0) |
           (check_bidi ? XNPREP_UTS46_CHECK_BIDI : 0) |
           (check_joiners ? XNPREP_UTS46_CHECK_JOINERS : 0) |
           (use_std3_ascii_rules ? XNPREP_UTS46_USE_STD3_ASCII_RULES : 0) |
           (verify_dns_length ? XNPREP_UTS46_VERIFY_DNS_LENGTH : 0) |
           (ignore_invalid_punycode ? XNPREP_UTS46_IGNORE_INVALID_PUNYCODE : 0);
  }
};

// What ToUnicode gives: the processed name, always, and the status codes recorded on the
// way; the name passes when none was.
struct processed_name {
  std::string value;
  uts46::errors errors;

  bool passed() const noexcept { return errors.empty(); }
};

// UTS #46 ToASCII (section 4.2) of a UTF-8 name.  Fails with XNPREP_UTS46_ERRORS_RECORDED,
// whose error().uts46_errors() holds the status codes, when processing recorded any (V7
// for a U+0000); with XNPREP_UTS46_INVALID_UTF8 for text that is not UTF-8.
inline result<std::string> to_ascii(std::string_view utf8_name, const options &opts = {}) {
  char *out = nullptr;
  std::uint64_t recorded = 0;
  const int rc =
      ::xnprep_uts46_to_ascii(utf8_name.data(), utf8_name.size(), &out, opts.flags(), &recorded);
  if (rc != XNPREP_UTS46_SUCCESS) return error(family::uts46, rc, errors(recorded));
  return detail::take(out);
}

// UTS #46 ToUnicode (section 4.3) of a UTF-8 name: the processed name with the status
// codes recorded, which do not make it fail.  Fails only with XNPREP_UTS46_INVALID_UTF8
// and XNPREP_UTS46_MALLOC_ERROR.  A U+0000 records V7, and the value ends before it, as
// the C function's zero-terminated output does.
inline result<processed_name> to_unicode(std::string_view utf8_name, const options &opts = {}) {
  char *out = nullptr;
  std::uint64_t recorded = 0;
  const int rc =
      ::xnprep_uts46_to_unicode(utf8_name.data(), utf8_name.size(), &out, opts.flags(), &recorded);
  if (rc != XNPREP_UTS46_SUCCESS && rc != XNPREP_UTS46_ERRORS_RECORDED)
    return error(family::uts46, rc);
  return processed_name{detail::take(out), errors(recorded)};
}

// The version of the Unicode and IDNA data behind UTS #46 and IDNA2008 ("17.0.0").
inline const char *unicode_version() noexcept {
  return ::xnprep_uts46_unicode_version();
}

}  // namespace uts46

// ---- IDNA2008 registration checks ----------------------------------------------------

namespace idna2008 {

// Checks one U-label or A-label against the IDNA2008 registration rules (RFC 5891
// section 4), with no mapping; a failure gives the rule and the offset in code points of
// the offending code point (0 for rules about the whole label).
inline result<void> check_label(std::string_view utf8_label) {
  std::size_t position = 0;
  const int rc = ::xnprep_idna2008_check_label(utf8_label.data(), utf8_label.size(), &position);
  return detail::idna2008_result(rc, position);
}

// Checks a domain name label by label (split at "." only; one final "." allowed); the
// position counts code points from the start of the name.
inline result<void> check(std::string_view utf8_name) {
  std::size_t position = 0;
  const int rc = ::xnprep_idna2008_check_name(utf8_name.data(), utf8_name.size(), &position);
  return detail::idna2008_result(rc, position);
}

}  // namespace idna2008

// ---- Version -------------------------------------------------------------------------

// The library's version text ("1.38").
inline const char *version() noexcept {
  return ::stringprep_check_version(nullptr);
}

// Whether the library is at least the required version.
inline bool version_at_least(const char *required) noexcept {
  return ::stringprep_check_version(required) != nullptr;
}

}  // namespace xnprep

#endif  // C++17 or later
#endif  // XNPREP_XNPREP_HPP
