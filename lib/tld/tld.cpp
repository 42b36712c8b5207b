// SPDX-License-Identifier: MIT
// TLD extraction and the check of domain names against the table of their TLD.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <xnprep/stringprep.h>
#include <xnprep/tld.h>

#include "support/code_messages.hpp"
#include "support/support.hpp"
#include "tld/tld_tables.hpp"
#include "unicode/utf8.hpp"

namespace xnprep {

bool tld_table_contains(const tld_table &table, std::uint32_t c) noexcept {
  const tld_range *low = table.ranges;
  const tld_range *high = table.ranges + table.range_count;
  while (low < high) {
    const tld_range *middle = low + (high - low) / 2;
    if (c < middle->first) {
      high = middle;
    } else if (c > middle->last) {
      low = middle + 1;
    } else {
      return true;
    }
  }
  return false;
}

namespace {

constexpr bool is_ascii_letter(std::uint32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Permitted under every TLD: ASCII small letters, digits, hyphen-minus and full stops.
// Capital letters are not, since the names checked are expected to be prepared already.
constexpr bool is_always_permitted(std::uint32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || is_label_separator(c);
}

// TLD_SUCCESS when c may appear in a name checked against `table` (null: no restriction).
tld_rc tld_check_code_point(std::uint32_t c, const tld_table *table) {
  if (table == nullptr || is_always_permitted(c) || tld_table_contains(*table, c))
    return TLD_SUCCESS;
  return TLD_INVALID;
}

const tld_table *find_table(const char *tld, const tld_table *const *tables) {
  for (; *tables != nullptr; ++tables)
    if (std::strcmp((*tables)->name, tld) == 0) return *tables;
  return nullptr;
}

// The TLD is the trailing run of ASCII letters, provided a label separator stands right in
// front of it; it is stored lower-cased in a new block.  `Unit` is a code point, or a byte
// taken as the code point of the same value.
template <typename Unit>
tld_rc extract_tld(const Unit *in, std::size_t inlen, char **out) {
  *out = nullptr;
  if (in == nullptr || inlen == 0) return TLD_NODATA;

  std::size_t start = inlen;
  while (start > 0 && is_ascii_letter(in[start - 1])) --start;
  const std::size_t letters = inlen - start;
  if (letters == 0 || start == 0 || !is_label_separator(in[start - 1])) return TLD_NO_TLD;

  auto tld = static_cast<char *>(std::malloc(letters + 1));
  if (tld == nullptr) return TLD_MALLOC_ERROR;
  for (std::size_t i = 0; i < letters; ++i) {
    const auto c = static_cast<char>(in[start + i]);
    tld[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  tld[letters] = '\0';
  *out = tld;
  return TLD_SUCCESS;
}

std::size_t ucs4_length(const std::uint32_t *in) {
  std::size_t n = 0;
  while (in[n] != 0) ++n;
  return n;
}

}  // namespace

}  // namespace xnprep

using namespace xnprep;

extern "C" {

const tld_table *tld_get_table(const char *tld, const tld_table **tables) {
  if (tld == nullptr || tables == nullptr) return nullptr;
  return find_table(tld, tables);
}

const tld_table *tld_default_table(const char *tld, const tld_table **overrides) {
  if (tld == nullptr) return nullptr;
  const tld_table *table = overrides != nullptr ? find_table(tld, overrides) : nullptr;
  return table != nullptr ? table : find_table(tld, tld_builtin_tables);
}

tld_rc tld_get_4(const std::uint32_t *in, size_t inlen, char **out) {
  return extract_tld(in, inlen, out);
}

// A null input is missing data, like an empty one, and leaves *out null.
tld_rc tld_get_4z(const std::uint32_t *in, char **out) {
  return tld_get_4(in, in != nullptr ? ucs4_length(in) : 0, out);
}

tld_rc tld_get_z(const char *in, char **out) {
  // Each byte stands for the code point of the same value; no UTF-8 decoding.
  return extract_tld(reinterpret_cast<const unsigned char *>(in),
                     in != nullptr ? std::strlen(in) : 0, out);
}

tld_rc tld_check_4t(const std::uint32_t *in, size_t inlen, size_t *errpos, const tld_table *tld) {
  if (tld == nullptr) return TLD_SUCCESS;  // the input is not read
  if (in == nullptr && inlen != 0) return TLD_NODATA;
  for (std::size_t i = 0; i < inlen; ++i) {
    const tld_rc rc = tld_check_code_point(in[i], tld);
    if (rc != TLD_SUCCESS) {
      if (errpos != nullptr) *errpos = i;
      return rc;
    }
  }
  return TLD_SUCCESS;
}

tld_rc tld_check_4tz(const std::uint32_t *in, size_t *errpos, const tld_table *tld) {
  if (in == nullptr) return TLD_NODATA;
  return tld_check_4t(in, ucs4_length(in), errpos, tld);
}

tld_rc tld_check_4(const std::uint32_t *in, size_t inlen, size_t *errpos,
                   const tld_table **overrides) {
  if (errpos != nullptr) *errpos = 0;

  char *extracted;
  const tld_rc rc = tld_get_4(in, inlen, &extracted);
  // A name without a TLD is not restricted.
  if (rc == TLD_NO_TLD) return TLD_SUCCESS;
  if (rc != TLD_SUCCESS) return rc;
  const MallocPtr<char> tld(extracted);

  // Every label is checked, separators and the TLD included.
  return tld_check_4t(in, inlen, errpos, tld_default_table(tld.get(), overrides));
}

tld_rc tld_check_4z(const std::uint32_t *in, size_t *errpos, const tld_table **overrides) {
  if (in == nullptr) return TLD_NODATA;
  return tld_check_4(in, ucs4_length(in), errpos, overrides);
}

tld_rc tld_check_8z(const char *in, size_t *errpos, const tld_table **overrides) {
  if (in == nullptr) return TLD_NODATA;
  std::size_t count;
  // Invalid UTF-8 and exhausted memory both leave the conversion without a result.
  const MallocPtr<std::uint32_t> ucs4(stringprep_utf8_to_ucs4(in, -1, &count));
  if (ucs4 == nullptr) return TLD_MALLOC_ERROR;
  return tld_check_4(ucs4.get(), count, errpos, overrides);
}

tld_rc tld_check_lz(const char *in, size_t *errpos, const tld_table **overrides) {
  if (in == nullptr) return TLD_NODATA;
  const MallocPtr<char> utf8(stringprep_locale_to_utf8(in));
  if (utf8 == nullptr) return TLD_ICONV_ERROR;
  return tld_check_8z(utf8.get(), errpos, overrides);
}

const char *tld_strerror(int rc) {
  switch (rc) { XNPREP_TLD_CODES(XNPREP_MESSAGE_CASE) }
  return xnprep::unknown_code_message;
}

}  // extern "C"
