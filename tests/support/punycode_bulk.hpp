// SPDX-License-Identifier: MIT
// The Punycode codec's bulk method, which the public functions use for long inputs only,
// with the signatures of punycode_encode and punycode_decode, so that tests and fuzz
// targets can run it on every input beside the public functions.
#ifndef XNPREP_TESTS_SUPPORT_PUNYCODE_BULK_HPP
#define XNPREP_TESTS_SUPPORT_PUNYCODE_BULK_HPP

#include <cstddef>
#include <cstdint>

#include "punycode/punycode_methods.hpp"

inline punycode_status bulk_encode(std::size_t n, const std::uint32_t *in,
                                   const unsigned char *flags, std::size_t *length, char *out) {
  return xnprep::punycode_encode_by(xnprep::PunycodeMethod::bulk, n, in, flags, length, out);
}

inline punycode_status bulk_decode(std::size_t n, const char *in, std::size_t *length,
                                   std::uint32_t *out, unsigned char *flags) {
  return xnprep::punycode_decode_by(xnprep::PunycodeMethod::bulk, n, in, length, out, flags);
}

#endif  // XNPREP_TESTS_SUPPORT_PUNYCODE_BULK_HPP
