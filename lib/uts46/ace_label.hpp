// SPDX-License-Identifier: MIT
// The Punycode of an "xn--" label's rest, both ways, as UTS #46 processing, its ToASCII and
// the IDNA2008 checks of A-labels read and write it.
#ifndef XNPREP_LIB_ACE_LABEL_HPP
#define XNPREP_LIB_ACE_LABEL_HPP

#include <cstdint>
#include <span>
#include <string_view>

#include "support/small_buffer.hpp"

namespace xnprep::uts46 {

// The rest of an "xn--" label (the code points after the prefix) decoded into `out`:
// invalid when it is not valid Punycode, that is a digit other than a-z, A-Z and 0-9, an
// overflow, or a code point that is not a Unicode scalar value; ascii when it decodes to
// ASCII only (or to nothing), which no A-label may.  Every code point of `rest` must be
// below 0x80 (bytes or code points).
enum class Decoded { ok, ascii, invalid, no_memory };

Decoded decode_punycode(std::span<const std::uint32_t> rest, CodePointBuffer &out) noexcept;
Decoded decode_punycode(std::string_view rest, CodePointBuffer &out) noexcept;

// Appends "xn--" and the Punycode of a label: failed when the encoder refuses it (a delta
// beyond 32 bits), and then nothing is appended.
enum class Encoded { ok, failed, no_memory };

Encoded append_ace_label(std::span<const std::uint32_t> label, ByteBuffer &out) noexcept;

}  // namespace xnprep::uts46

#endif  // XNPREP_LIB_ACE_LABEL_HPP
