// SPDX-License-Identifier: MIT
// Detection of the sequences of Unicode PR#29: a starter, later a combining mark, later a
// character that composes canonically with that starter.  Unicode 3.2 NFKC does not
// normalize such strings stably.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include <xnprep/pr29.h>
#include <xnprep/stringprep.h>

#include "pr29/tables/pr29_tables.hpp"
#include "support/code_messages.hpp"
#include "support/support.hpp"

namespace xnprep {

namespace {

// What one code point can be in a sequence: a starter of some rows, a final character of
// some rows (one bit per row of pr29_pairs), a combining mark.
struct Role {
  std::uint32_t c;
  std::uint16_t starter_rows;
  std::uint16_t final_rows;
  bool mark;
};

constexpr std::size_t list_length(const std::uint32_t *list) {
  std::size_t n = 0;
  while (list[n] != 0) ++n;
  return n;
}

// The last row only ends the table.
constexpr std::size_t row_count = std::size(pr29_pairs) - 1;
static_assert(row_count <= 16, "one bit per row in a Role");

constexpr std::size_t entry_count = [] {
  std::size_t n = list_length(pr29_marks);
  for (std::size_t r = 0; r < row_count; ++r)
    n += list_length(pr29_pairs[r].first) + list_length(pr29_pairs[r].last);
  return n;
}();

// One entry per list position, sorted by code point; a code point may appear more than once.
constexpr std::array<Role, entry_count> sorted_entries() {
  std::array<Role, entry_count> entries{};
  std::size_t n = 0;
  for (std::size_t r = 0; r < row_count; ++r) {
    const auto bit = static_cast<std::uint16_t>(1u << r);
    for (const std::uint32_t *p = pr29_pairs[r].first; *p != 0; ++p)
      entries[n++] = {*p, bit, 0, false};
    for (const std::uint32_t *p = pr29_pairs[r].last; *p != 0; ++p)
      entries[n++] = {*p, 0, bit, false};
  }
  for (const std::uint32_t *p = pr29_marks; *p != 0; ++p) entries[n++] = {*p, 0, 0, true};
  std::sort(entries.begin(), entries.end(), [](const Role &a, const Role &b) { return a.c < b.c; });
  return entries;
}

constexpr std::size_t distinct_count = [] {
  const auto entries = sorted_entries();
  std::size_t n = 0;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (i == 0 || entries[i].c != entries[i - 1].c) ++n;
  return n;
}();

// Every code point that takes part in some sequence, once, with all its roles merged.
constexpr std::array<Role, distinct_count> roles = [] {
  const auto entries = sorted_entries();
  std::array<Role, distinct_count> merged{};
  std::size_t n = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i == 0 || entries[i].c != entries[i - 1].c) {
      merged[n++] = entries[i];
    } else {
      Role &role = merged[n - 1];
      role.starter_rows |= entries[i].starter_rows;
      role.final_rows |= entries[i].final_rows;
      role.mark = role.mark || entries[i].mark;
    }
  }
  return merged;
}();

const Role *find_role(std::uint32_t c) {
  if (c < roles.front().c || c > roles.back().c) return nullptr;
  const auto it = std::lower_bound(roles.begin(), roles.end(), c,
                                   [](const Role &role, std::uint32_t v) { return role.c < v; });
  return it != roles.end() && it->c == c ? &*it : nullptr;
}

}  // namespace

}  // namespace xnprep

using namespace xnprep;

extern "C" {

// One pass instead of trying every triple of positions: for each row it remembers whether
// a starter has been seen, and whether a mark has been seen after such a starter; a final
// character of a row in the second state completes a sequence.
pr29_rc pr29_4(const std::uint32_t *in, size_t len) {
  std::uint16_t started = 0;
  std::uint16_t marked = 0;
  for (std::size_t k = 0; k < len; ++k) {
    const Role *role = find_role(in[k]);
    if (role == nullptr) continue;
    if ((role->final_rows & marked) != 0) return PR29_PROBLEM;
    if (role->mark) marked |= started;
    started |= role->starter_rows;
  }
  return PR29_SUCCESS;
}

pr29_rc pr29_4z(const std::uint32_t *in) {
  std::size_t len = 0;
  while (in[len] != 0) ++len;
  return pr29_4(in, len);
}

pr29_rc pr29_8z(const char *in) {
  if (in == nullptr) return PR29_STRINGPREP_ERROR;
  std::size_t count;
  const MallocPtr<std::uint32_t> ucs4(stringprep_utf8_to_ucs4(in, -1, &count));
  if (ucs4 == nullptr) return PR29_STRINGPREP_ERROR;
  return pr29_4(ucs4.get(), count);
}

const char *pr29_strerror(int rc) {
  switch (rc) { XNPREP_PR29_CODES(XNPREP_MESSAGE_CASE) }
  return xnprep::unknown_code_message;
}

}  // extern "C"
