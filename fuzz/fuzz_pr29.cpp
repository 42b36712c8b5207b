// SPDX-License-Identifier: MIT
// The PR#29 check against a search over every triple of positions, in its three forms.
#include <cstdint>
#include <cstdlib>

#include <xnprep/pr29.h>
#include <xnprep/stringprep.h>

#include "fuzz_support.hpp"
#include "pr29_reference.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::string text = input.rest();
  const xnprep_test::CodePoints cps = fuzz::lenient_code_points_of(text);
  const pr29_rc rc = pr29_4(cps.data(), cps.size());
  // The reference is cubic; longer inputs are left to the other properties.
  if (cps.size() <= 200) FUZZ_CHECK(rc == reference::pr29_4(cps.data(), cps.size()));

  const xnprep_test::CodePoints name = xnprep_test::up_to_zero(cps);
  xnprep_test::CodePoints terminated = name;
  terminated.push_back(0);
  const pr29_rc rc_4z = pr29_4z(terminated.data());
  FUZZ_CHECK(rc_4z == pr29_4(name.data(), name.size()));

  const std::string utf8(text.c_str());
  std::uint32_t *decoded = stringprep_utf8_to_ucs4(utf8.c_str(), -1, nullptr);
  const pr29_rc rc_8z = pr29_8z(utf8.c_str());
  if (decoded == nullptr) {
    FUZZ_CHECK(rc_8z == PR29_STRINGPREP_ERROR);
  } else {
    FUZZ_CHECK(rc_8z == pr29_4z(decoded));
    std::free(decoded);
  }
  return 0;
}
