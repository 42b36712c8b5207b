// SPDX-License-Identifier: MIT
#include "input_check.hpp"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "unicode/utf8.hpp"

namespace xnprep::cli {

namespace {

constexpr std::uint64_t ones = 0x0101010101010101;
constexpr std::uint64_t high_bits = 0x8080808080808080;

// Whether any byte of the word is zero (the classic test: only a zero byte borrows into
// its own high bit while that bit was clear).
constexpr bool has_zero_byte(std::uint64_t word) {
  return ((word - ones) & ~word & high_bits) != 0;
}

// Whether every byte is ASCII other than zero and the line feed: the common case, tested
// eight bytes at a time so that the check costs next to nothing beside the conversion.
bool plain_ascii(const char *text, std::size_t size) {
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text + i, sizeof word);
    if ((word & high_bits) != 0 || has_zero_byte(word) || has_zero_byte(word ^ (ones * '\n')))
      return false;
  }
  for (; i < size; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b == 0 || b == '\n' || b >= 0x80) return false;
  }
  return true;
}

bool refuse(Outcome &outcome, const char *tool_code, const char *message, const char *at,
            Item item) {
  std::snprintf(outcome.detail, sizeof outcome.detail, "at byte %td", at - item.text + 1);
  return tool_failure(outcome, tool_code, message);
}

}  // namespace

bool check_item(Item item, bool utf8, Outcome &outcome) {
  if (plain_ascii(item.text, item.size)) return true;
  if (const void *zero = std::memchr(item.text, '\0', item.size))
    return refuse(outcome, "XNPREP_TOOL_ZERO_BYTE", "the item holds a zero byte",
                  static_cast<const char *>(zero), item);
  if (const void *line_end = std::memchr(item.text, '\n', item.size))
    return refuse(outcome, "XNPREP_TOOL_LINE_BREAK", "the item holds a line break",
                  static_cast<const char *>(line_end), item);
  if (utf8) {
    if (const char *invalid = utf8_find_invalid(item.text, item.size))
      return refuse(outcome, "XNPREP_TOOL_INVALID_UTF8", "the item is not valid UTF-8", invalid,
                    item);
  }
  return true;
}

}  // namespace xnprep::cli
