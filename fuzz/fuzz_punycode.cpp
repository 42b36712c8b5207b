// SPDX-License-Identifier: MIT
// Punycode: the codec against the step-by-step transcription of RFC 3492 (status, output
// and case flags alike, at the capacity the fuzzer picks), failures that leave the length
// alone, exact capacities, and decode(encode(x)) = x.
#include <cstdint>
#include <vector>

#include <xnprep/punycode.h>

#include "fuzz_support.hpp"
#include "punycode_bulk.hpp"
#include "punycode_reference.hpp"

namespace {

using xnprep_test::CodePoints;
using Flags = std::vector<unsigned char>;

struct Encoded {
  punycode_status status;
  std::string text;
};

template <typename Encode>
Encoded encode_with(Encode encode, const CodePoints &cps, const Flags *flags,
                    std::size_t capacity) {
  std::vector<char> output(capacity);
  std::size_t length = capacity;
  const punycode_status status =
      encode(cps.size(), cps.data(), flags ? flags->data() : nullptr, &length, output.data());
  if (status != PUNYCODE_SUCCESS) {
    FUZZ_CHECK(length == capacity);
    return {status, {}};
  }
  FUZZ_CHECK(length <= capacity);
  return {status, std::string(output.data(), length)};
}

struct Decoded {
  punycode_status status;
  CodePoints cps;
  Flags flags;
};

template <typename Decode>
Decoded decode_with(Decode decode, const std::string &text, bool with_flags, std::size_t capacity) {
  CodePoints output(capacity);
  Flags flags(capacity);
  std::size_t length = capacity;
  const punycode_status status =
      decode(text.size(), text.data(), &length, output.data(), with_flags ? flags.data() : nullptr);
  if (status != PUNYCODE_SUCCESS) {
    FUZZ_CHECK(length == capacity);
    return {status, {}, {}};
  }
  FUZZ_CHECK(length <= capacity);
  output.resize(length);
  flags.resize(with_flags ? length : 0);
  return {status, output, flags};
}

bool equal(const Encoded &a, const Encoded &b) {
  return a.status == b.status && a.text == b.text;
}

bool equal(const Decoded &a, const Decoded &b) {
  return a.status == b.status && a.cps == b.cps && a.flags == b.flags;
}

constexpr bool is_letter(std::uint32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The public function and the bulk method give what the written-out method gives, with
// ample room and with `capacity`; `run(method, room)` runs one.  Returns the public
// function's result with ample room.
template <typename Run, typename Public, typename Bulk, typename Reference>
auto check_methods(Run run, Public public_method, Bulk bulk_method, Reference reference_method,
                   std::size_t ample, std::size_t capacity) {
  const auto full = run(public_method, ample);
  FUZZ_CHECK(equal(full, run(reference_method, ample)));
  const auto expected = run(reference_method, capacity);
  FUZZ_CHECK(equal(run(public_method, capacity), expected));
  FUZZ_CHECK(equal(run(bulk_method, ample), full));
  FUZZ_CHECK(equal(run(bulk_method, capacity), expected));
  return full;
}

// Exactly the room the result takes suffices; one element less does not.
template <typename Run, typename Result>
void check_exact_room(Run run, const Result &full, std::size_t room) {
  FUZZ_CHECK(equal(run(room), full));
  if (room > 0) FUZZ_CHECK(run(room - 1).status == PUNYCODE_BIG_OUTPUT);
}

void check_encode(const CodePoints &cps, const Flags *flags, std::size_t slack) {
  const auto encode = [&](auto method, std::size_t room) {
    return encode_with(method, cps, flags, room);
  };
  const Encoded full =
      check_methods(encode, punycode_encode, bulk_encode, reference::punycode_encode,
                    8 * cps.size() + 8, slack % (cps.size() + 2));
  if (full.status != PUNYCODE_SUCCESS) return;
  check_exact_room([&](std::size_t room) { return encode(punycode_encode, room); }, full,
                   full.text.size());

  // Decoding gives the code points back; with case flags, basic letters come back in the
  // case their flag asked for, and the flags come back for letters.
  const Decoded back = decode_with(punycode_decode, full.text, flags != nullptr, cps.size());
  FUZZ_CHECK(back.status == PUNYCODE_SUCCESS);
  FUZZ_CHECK(back.cps.size() == cps.size());
  for (std::size_t j = 0; j < cps.size(); ++j) {
    if (flags == nullptr || cps[j] >= 0x80 || !is_letter(cps[j])) {
      FUZZ_CHECK(back.cps[j] == cps[j]);
    } else {
      FUZZ_CHECK((back.cps[j] | 0x20) == (cps[j] | 0x20));
      FUZZ_CHECK(back.flags[j] == ((*flags)[j] != 0));
      FUZZ_CHECK((back.cps[j] < 'a') == ((*flags)[j] != 0));
    }
  }
}

void check_decode(const std::string &text, bool with_flags, std::size_t slack) {
  const auto decode = [&](auto method, std::size_t room) {
    return decode_with(method, text, with_flags, room);
  };
  const Decoded full =
      check_methods(decode, punycode_decode, bulk_decode, reference::punycode_decode,
                    text.size() + 1, slack % (text.size() + 2));
  if (full.status != PUNYCODE_SUCCESS) return;
  check_exact_room([&](std::size_t room) { return decode(punycode_decode, room); }, full,
                   full.cps.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::uint8_t mode = input.byte();
  const std::uint8_t flag_pattern = input.byte();
  const std::size_t slack = input.byte();
  const std::string text = input.rest();
  const bool with_flags = (mode & 1) != 0;

  const CodePoints cps = fuzz::lenient_code_points_of(text);
  Flags flags(cps.size());
  for (std::size_t j = 0; j < cps.size(); ++j) flags[j] = flag_pattern >> (j % 8) & 1;
  check_encode(cps, with_flags ? &flags : nullptr, slack);
  check_decode(text, with_flags, slack);
  return 0;
}
