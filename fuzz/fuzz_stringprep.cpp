// SPDX-License-Identifier: MIT
// Stringprep: every named profile and step lists that the fuzzer builds from the public
// tables, through the three in-place entry points and preparation by name.  The results
// must agree across entry points and capacities, and failures must leave what the
// interface promises: the length of stringprep_4i, the whole buffer of stringprep, the
// result pointer of stringprep_profile.
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include <xnprep/stringprep.h>

#include "fuzz_support.hpp"
#include "public_tables.hpp"
#include "stringprep_reference.hpp"
#include "unicode/utf8.hpp"

namespace {

using xnprep_test::CodePoints;
using xnprep_test::utf8_of;

// A step list of up to 15 steps chosen by the fuzzer: any kind (including 0, which ends
// the list early, and invalid kinds), one of the masks that matter, any table.
std::vector<stringprep_profile_step> chosen_steps(fuzz::Input &input) {
  std::vector<stringprep_profile_step> steps;
  const std::size_t count = input.byte() % 16;
  for (std::size_t i = 0; i < count; ++i) {
    const auto kind = static_cast<stringprep_step_kind>(input.byte() % 10);
    const std::uint8_t mask_choice = input.byte();
    static constexpr std::uint32_t masks[] = {0, 0xFFFFFFFD, 0xFFFFFFFB};
    const std::uint32_t mask =
        mask_choice % 4 < 3 ? masks[mask_choice % 4] : 1u << (mask_choice >> 2 & 3);
    const NamedTable &table =
        public_stringprep_tables[input.byte() % std::size(public_stringprep_tables)];
    const bool tableless = kind == STRINGPREP_NFKC || kind == STRINGPREP_BIDI;
    steps.push_back(
        {kind, mask, tableless ? nullptr : table.rows, tableless ? 0 : table.row_count});
  }
  steps.push_back({static_cast<stringprep_step_kind>(0), 0, nullptr, 0});
  return steps;
}

struct Prepared {
  stringprep_rc rc;
  CodePoints text;
};

// stringprep_4i in a buffer of exactly `capacity` code points.
Prepared prepare_4i(const CodePoints &cps, std::size_t capacity, int flags,
                    const stringprep_profile_step *profile) {
  CodePoints buffer(cps);
  buffer.resize(capacity);
  std::size_t length = cps.size();
  const stringprep_rc rc = stringprep_4i(buffer.data(), &length, capacity, flags, profile);
  if (rc != STRINGPREP_OK) {
    FUZZ_CHECK(length == cps.size());
    return {rc, {}};
  }
  FUZZ_CHECK(length <= capacity);
  buffer.resize(length);
  return {rc, buffer};
}

// stringprep_4i with as much room as it needs: the outcome that no capacity limits.
Prepared prepare_ample(const CodePoints &cps, int flags, const stringprep_profile_step *profile) {
  for (std::size_t capacity = 4 * cps.size() + 8;; capacity *= 4) {
    Prepared prepared = prepare_4i(cps, capacity, flags, profile);
    if (prepared.rc != STRINGPREP_TOO_SMALL_BUFFER) return prepared;
  }
}

void check_4zi(const CodePoints &cps, std::size_t capacity, int flags,
               const stringprep_profile_step *profile, const Prepared &by_4i) {
  CodePoints buffer(cps);
  buffer.push_back(0);
  buffer.resize(capacity);
  const stringprep_rc rc = stringprep_4zi(buffer.data(), capacity, flags, profile);
  if (by_4i.rc != STRINGPREP_OK) {
    FUZZ_CHECK(rc == by_4i.rc);
  } else if (by_4i.text.size() >= capacity) {
    FUZZ_CHECK(rc == STRINGPREP_TOO_SMALL_BUFFER);
  } else {
    FUZZ_CHECK(rc == STRINGPREP_OK);
    FUZZ_CHECK(buffer[by_4i.text.size()] == 0);
    buffer.resize(by_4i.text.size());
    FUZZ_CHECK(buffer == by_4i.text);
  }
}

// stringprep on UTF-8 with a capacity of `maxlen` bytes, in a buffer of exactly the size
// the input or the capacity needs; a failure must leave the buffer as it was.
stringprep_rc prepare_utf8(const std::string &text, std::size_t maxlen, int flags,
                           const stringprep_profile_step *profile, std::string *out) {
  std::vector<char> buffer(std::max(text.size() + 1, maxlen));
  std::memcpy(buffer.data(), text.c_str(), text.size() + 1);
  const std::vector<char> before = buffer;
  const stringprep_rc rc = stringprep(buffer.data(), maxlen, flags, profile);
  // The same as retrying with more and more room.
  std::vector<char> retried = before;
  FUZZ_CHECK(reference::stringprep(retried.data(), maxlen, flags, profile) == rc);
  FUZZ_CHECK(retried == buffer);
  if (rc != STRINGPREP_OK) {
    FUZZ_CHECK(buffer == before);
    return rc;
  }
  const std::size_t length = std::strlen(buffer.data());
  FUZZ_CHECK(length < maxlen);
  *out = std::string(buffer.data(), length);
  return rc;
}

void check_utf8(const std::string &text, int flags, const stringprep_profile_step *profile,
                std::size_t slack, const char *profile_name) {
  std::string prepared;
  const std::size_t maxlen = text.size() + 1 + slack;
  const stringprep_rc rc = prepare_utf8(text, maxlen, flags, profile, &prepared);
  std::size_t count = 0;
  std::uint32_t *decoded = stringprep_utf8_to_ucs4(text.c_str(), -1, &count);
  if (decoded == nullptr) {
    FUZZ_CHECK(rc == STRINGPREP_ICONV_ERROR);
    return;
  }
  const CodePoints cps = xnprep_test::take_code_points(decoded);

  // The same preparation in UCS-4 with ample room decides the outcome.
  const Prepared ample = prepare_ample(cps, flags, profile);
  if (ample.rc != STRINGPREP_OK) {
    FUZZ_CHECK(rc == ample.rc);
  } else {
    const std::string expected = utf8_of(ample.text);
    if (expected.size() >= maxlen) {
      FUZZ_CHECK(rc == STRINGPREP_TOO_SMALL_BUFFER);
    } else {
      FUZZ_CHECK(rc == STRINGPREP_OK && prepared == expected);
    }
    // Exactly the prepared length is one byte too little; one more suffices.
    std::string exact;
    FUZZ_CHECK(prepare_utf8(text, expected.size(), flags, profile, &exact) ==
               STRINGPREP_TOO_SMALL_BUFFER);
    FUZZ_CHECK(prepare_utf8(text, expected.size() + 1, flags, profile, &exact) == STRINGPREP_OK);
    FUZZ_CHECK(exact == expected);
  }

  if (profile_name != nullptr) {
    char *result = reinterpret_cast<char *>(&prepared);  // null after a failure
    const stringprep_rc by_name = stringprep_profile(text.c_str(), &result, profile_name, flags);
    FUZZ_CHECK(by_name == ample.rc);
    char *retried = nullptr;
    FUZZ_CHECK(reference::stringprep_profile(text.c_str(), &retried, profile_name, flags) ==
               by_name);
    if (by_name != STRINGPREP_OK) {
      FUZZ_CHECK(result == nullptr);
    } else {
      FUZZ_CHECK(xnprep_test::take_string(result) == utf8_of(ample.text));
      FUZZ_CHECK(xnprep_test::take_string(retried) == utf8_of(ample.text));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::uint8_t choice = input.byte();
  const int flags = input.byte() & 0x0F;
  const std::size_t slack = input.byte() % 24;

  const stringprep_profile_step *profile;
  const char *profile_name = nullptr;
  std::vector<stringprep_profile_step> custom;
  constexpr std::size_t named = 9;
  if (choice % (named + 1) < named) {
    profile = stringprep_profiles[choice % (named + 1)].steps;
    profile_name = stringprep_profiles[choice % (named + 1)].name;
  } else {
    custom = chosen_steps(input);
    profile = custom.data();
  }
  const std::string text = input.rest();
  const CodePoints cps = fuzz::lenient_code_points_of(text);

  const std::size_t capacity = cps.size() + slack;
  const Prepared small = prepare_4i(cps, capacity, flags, profile);
  const Prepared ample = prepare_ample(cps, flags, profile);
  if (small.rc != STRINGPREP_TOO_SMALL_BUFFER) {
    FUZZ_CHECK(small.rc == ample.rc);
    FUZZ_CHECK(small.text == ample.text);
  }
  check_4zi(xnprep_test::up_to_zero(cps), capacity + 1, flags, profile,
            prepare_4i(xnprep_test::up_to_zero(cps), capacity + 1, flags, profile));
  check_utf8(std::string(text.c_str()), flags, profile, slack, profile_name);
  return 0;
}
