// SPDX-License-Identifier: MIT
// Reads requests line by line from standard input and answers each on standard output,
// so that a script can compare the codec with another implementation:
//   "e <code point> ..." (hexadecimal)  ->  "ok <byte> ..." or "err <status>"
//   "d <byte> ..." (hexadecimal)        ->  "ok <code point> ..." or "err <status>"
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include <xnprep/punycode.h>

namespace {

std::vector<std::uint32_t> read_hex(std::istringstream &in) {
  std::vector<std::uint32_t> values;
  for (std::uint32_t v; in >> std::hex >> v;) values.push_back(v);
  return values;
}

template <typename T>
void answer(punycode_status rc, const std::vector<T> &values, std::size_t length) {
  if (rc != PUNYCODE_SUCCESS) {
    std::printf("err %d\n", rc);
    return;
  }
  std::printf("ok");
  for (std::size_t j = 0; j < length; ++j)
    std::printf(" %x", static_cast<unsigned>(static_cast<std::make_unsigned_t<T>>(values[j])));
  std::printf("\n");
}

}  // namespace

int main() {
  for (std::string line; std::getline(std::cin, line);) {
    std::istringstream in(line);
    char request = 0;
    in >> request;
    const auto values = read_hex(in);
    if (request == 'e') {
      std::vector<char> output(4 * values.size() + 16);
      std::size_t length = output.size();
      const auto rc =
          punycode_encode(values.size(), values.data(), nullptr, &length, output.data());
      answer(rc, output, length);
    } else {
      const std::string input(values.begin(), values.end());
      std::vector<std::uint32_t> output(input.size() + 1);
      std::size_t length = output.size();
      const auto rc = punycode_decode(input.size(), input.data(), &length, output.data(), nullptr);
      answer(rc, output, length);
    }
  }
  return 0;
}
