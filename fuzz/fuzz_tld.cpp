// SPDX-License-Identifier: MIT
// TLD extraction and checks: the extraction against a scan written here, the UCS-4,
// zero-terminated, byte, UTF-8 and locale forms against one another, and error positions
// that point at the first prohibited code point, with caller tables chosen by the fuzzer.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <xnprep/stringprep.h>
#include <xnprep/tld.h>

#include "fuzz_support.hpp"

namespace {

using xnprep_test::CodePoints;

constexpr bool is_letter(std::uint32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

struct Extracted {
  tld_rc rc;
  std::string tld;
};

Extracted expected_tld(const CodePoints &name) {
  if (name.empty()) return {TLD_NODATA, {}};
  std::size_t start = name.size();
  while (start > 0 && is_letter(name[start - 1])) --start;
  if (start == name.size() || start == 0 || !xnprep_test::is_label_separator(name[start - 1]))
    return {TLD_NO_TLD, {}};
  std::string tld;
  for (std::size_t i = start; i < name.size(); ++i)
    tld.push_back(static_cast<char>(name[i] | 0x20));
  return {TLD_SUCCESS, tld};
}

// Runs one extraction, which stores its result through the pointer it is given.
template <typename Get>
Extracted extract(Get get) {
  char *out = reinterpret_cast<char *>(&out);
  const tld_rc rc = get(&out);
  if (rc != TLD_SUCCESS) {
    FUZZ_CHECK(out == nullptr);
    return {rc, {}};
  }
  return {rc, xnprep_test::take_string(out)};
}

bool operator==(const Extracted &a, const Extracted &b) {
  return a.rc == b.rc && a.tld == b.tld;
}

struct Checked {
  tld_rc rc;
  std::size_t errpos;
};

bool operator==(const Checked &a, const Checked &b) {
  return a.rc == b.rc && a.errpos == b.errpos;
}

// A caller's table list with one table built from the fuzzer's bytes: a name (one that
// overrides a built-in table, or another) and sorted, disjoint ranges.
struct CallerTables {
  std::vector<tld_range> ranges;
  tld_table table{};
  const tld_table *list[2]{};

  explicit CallerTables(fuzz::Input &input) {
    static const char *const names[] = {"fr", "no", "se", "com", "x"};
    const std::uint8_t shape = input.byte();
    std::uint32_t next = 0;
    for (std::size_t i = 0; i < shape % 6; ++i) {
      const std::uint32_t first = next + input.byte() * (shape & 0x40 ? 1u : 37u);
      const std::uint32_t last = first + input.byte() % 8;
      ranges.push_back({first, last});
      next = last + 1;
    }
    table = {names[shape / 8 % std::size(names)], "0", ranges.size(),
             ranges.empty() ? nullptr : ranges.data()};
    list[0] = &table;
  }
};

Checked check_4(const CodePoints &name, const tld_table **tables) {
  std::size_t errpos = 99999;
  const tld_rc rc = tld_check_4(name.data(), name.size(), &errpos, tables);
  return {rc, errpos};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Input input(data, size);
  const bool with_tables = (input.byte() & 1) != 0;
  CallerTables caller(input);
  const tld_table **tables = with_tables ? caller.list : nullptr;
  const std::string text = input.rest();
  const CodePoints cps = fuzz::lenient_code_points_of(text);
  const CodePoints name = xnprep_test::up_to_zero(cps);

  // Extraction in its three forms.
  FUZZ_CHECK(extract([&](char **out) { return tld_get_4(cps.data(), cps.size(), out); }) ==
             expected_tld(cps));
  CodePoints terminated = name;
  terminated.push_back(0);
  FUZZ_CHECK(extract([&](char **out) { return tld_get_4z(terminated.data(), out); }) ==
             expected_tld(name));
  const std::string bytes(text.c_str());
  FUZZ_CHECK(extract([&](char **out) { return tld_get_z(bytes.c_str(), out); }) ==
             expected_tld(
                 CodePoints(reinterpret_cast<const unsigned char *>(bytes.data()),
                            reinterpret_cast<const unsigned char *>(bytes.data()) + bytes.size())));

  // The whole-name check is the check against the table of the extracted TLD.
  const Checked checked = check_4(cps, tables);
  const Extracted tld = expected_tld(cps);
  if (tld.rc == TLD_NODATA) {
    FUZZ_CHECK(checked.rc == TLD_NODATA && checked.errpos == 0);
  } else {
    const tld_table *table =
        tld.rc == TLD_SUCCESS ? tld_default_table(tld.tld.c_str(), tables) : nullptr;
    std::size_t errpos = 77777;
    const tld_rc rc = tld_check_4t(cps.data(), cps.size(), &errpos, table);
    FUZZ_CHECK(checked.rc == rc);
    FUZZ_CHECK(checked.errpos == (rc == TLD_INVALID ? errpos : 0));
    if (rc == TLD_INVALID) {
      // The position holds a prohibited code point and everything before it passes.
      FUZZ_CHECK(errpos < cps.size());
      FUZZ_CHECK(tld_check_4t(&cps[errpos], 1, nullptr, table) == TLD_INVALID);
      FUZZ_CHECK(tld_check_4t(cps.data(), errpos, nullptr, table) == TLD_SUCCESS);
    } else {
      FUZZ_CHECK(errpos == 77777);
    }
  }

  // The zero-terminated, UTF-8 and locale forms agree with the counted one.
  std::size_t errpos = 99999;
  const tld_rc rc_4z = tld_check_4z(terminated.data(), &errpos, tables);
  FUZZ_CHECK((Checked{rc_4z, errpos} == check_4(name, tables)));
  char *utf8 =
      stringprep_ucs4_to_utf8(name.data(), static_cast<ssize_t>(name.size()), nullptr, nullptr);
  if (utf8 != nullptr) {
    std::size_t pos_8z = 99999, pos_lz = 99999;
    const tld_rc rc_8z = tld_check_8z(utf8, &pos_8z, tables);
    setenv("CHARSET", "UTF-8", 1);
    const tld_rc rc_lz = tld_check_lz(utf8, &pos_lz, tables);
    std::uint32_t *decoded = stringprep_utf8_to_ucs4(utf8, -1, nullptr);
    const bool decodable = decoded != nullptr;
    std::free(decoded);
    std::free(utf8);
    if (decodable) {
      FUZZ_CHECK((Checked{rc_8z, pos_8z} == check_4(name, tables)));
    } else {
      // Invalid UTF-8 (surrogates, values beyond U+10FFFF) is reported as no memory.
      FUZZ_CHECK(rc_8z == TLD_MALLOC_ERROR);
    }
    FUZZ_CHECK(rc_lz == rc_8z && pos_lz == pos_8z);
  }
  return 0;
}
