// SPDX-License-Identifier: MIT
// The strerror functions of the families read their messages from the lists of codes and
// messages beside the enums of the public headers (XNPREP_IDNA_CODES and the like):
//
//   switch (rc) { XNPREP_IDNA_CODES(XNPREP_MESSAGE_CASE) }
//   return unknown_code_message;
#ifndef XNPREP_LIB_SUPPORT_CODE_MESSAGES_HPP
#define XNPREP_LIB_SUPPORT_CODE_MESSAGES_HPP

#define XNPREP_MESSAGE_CASE(code, message) \
  case code:                               \
    return message;

namespace xnprep {

// The message of every value that is not a code of the family.
inline constexpr const char unknown_code_message[] = "Unknown error";

}  // namespace xnprep

#endif  // XNPREP_LIB_SUPPORT_CODE_MESSAGES_HPP
