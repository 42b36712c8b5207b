// SPDX-License-Identifier: MIT
// Text as the tests, fuzz targets and benchmarks handle it: code points, their UTF-8
// (encoded and decoded here, not by the library, so that the library is checked against
// them), the malloc'ed results of the library taken into values, the labels of a name,
// and renderings for failure messages.
#ifndef XNPREP_TESTS_SUPPORT_TEXT_HPP
#define XNPREP_TESTS_SUPPORT_TEXT_HPP

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xnprep_test {

using CodePoints = std::vector<std::uint32_t>;

// Each value in the first form of UTF-8 (RFC 2279): for Unicode scalar values the form of
// RFC 3629, and five or six bytes up to 0x7FFFFFFF.  Zero gives a zero byte.  Values from
// 0x80000000 up have no form: std::invalid_argument.
std::string utf8_of(const CodePoints &text);

// The code points of well-formed UTF-8 (RFC 3629), zero bytes included; nullopt when any
// of the text is not well formed.
std::optional<CodePoints> well_formed_code_points(std::string_view utf8);

// The same, with no code points at all for text that is not well formed.
CodePoints code_points_of(std::string_view utf8);

// The code points before the first zero.
CodePoints up_to_zero(const CodePoints &text);

// The code points of a zero-terminated array (none for a null pointer).
CodePoints copy_terminated(const std::uint32_t *text);

// Take a malloc'ed, zero-terminated result of the library and free it: its code points
// (none for a null pointer), its text ("(null)" for a null pointer).
CodePoints take_code_points(std::uint32_t *block);
std::string take_string(char *block);

// The four full stops of IDNA (RFC 3490 section 3.1), and the labels they separate: one
// more label than separators, empty ones included.
constexpr bool is_label_separator(std::uint32_t c) {
  return c == 0x002E || c == 0x3002 || c == 0xFF0E || c == 0xFF61;
}
std::vector<CodePoints> labels_of(const CodePoints &name);

// "U+0041 U+00E9" for failure messages.
std::string describe(const CodePoints &text);

// Printable ASCII as it is, every other byte as \xHH, for failure messages.
std::string escaped(std::string_view bytes);

// `piece` written `times` times over.
std::string repeated(std::string_view piece, std::size_t times);

}  // namespace xnprep_test

#endif  // XNPREP_TESTS_SUPPORT_TEXT_HPP
