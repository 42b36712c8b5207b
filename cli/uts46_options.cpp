// SPDX-License-Identifier: MIT
#include "uts46_options.hpp"

#include <xnprep/uts46.h>

namespace xnprep::cli {

namespace {

// A processing choice: the option that names it and the xnprep_uts46 flags it starts from.
struct Base {
  const char *option;
  int flags;
};

constexpr Base bases[] = {
    {"--uts46", XNPREP_UTS46_STRICT},
    {"--whatwg", XNPREP_UTS46_WHATWG},
};

// An option that sets or clears one flag of the processing chosen.
struct Adjustment {
  const char *option;
  int flag;
  bool sets;
};

// Entries with sets true add their flag, and the others clear theirs from whatever the base gives.
// flags() applies clearing last, so a cleared flag stays off.
constexpr Adjustment adjustments[] = {
    {"--transitional", XNPREP_UTS46_TRANSITIONAL, true},
    {"--no-check-hyphens", XNPREP_UTS46_CHECK_HYPHENS, false},
    {"--no-check-bidi", XNPREP_UTS46_CHECK_BIDI, false},
    {"--no-check-joiners", XNPREP_UTS46_CHECK_JOINERS, false},
    {"--no-std3-rules", XNPREP_UTS46_USE_STD3_ASCII_RULES, false},
    {"--no-verify-dns-length", XNPREP_UTS46_VERIFY_DNS_LENGTH, false},
    {"--ignore-invalid-punycode", XNPREP_UTS46_IGNORE_INVALID_PUNYCODE, true},
};

}  // namespace

// --no-verify-dns-length is left out when dns_length_allowed is false, which matches what read()
// accepts.
void Uts46Options::add_names(std::vector<std::string_view> &names, bool dns_length_allowed) {
  for (const Base &base : bases) names.push_back(base.option);
  for (const Adjustment &adjustment : adjustments)
    if (adjustment.flag != XNPREP_UTS46_VERIFY_DNS_LENGTH || dns_length_allowed)
      names.push_back(adjustment.option);
}

bool Uts46Options::read(std::string_view arg, bool dns_length_allowed) {
  for (const Base &base : bases) {
    if (arg != base.option) continue;
    // The first base given is kept. Repeating it changes nothing, while a base with different
    // flags sets both_bases_ for problem() to report.
    if (base_option_ == nullptr) {
      base_option_ = base.option;
      base_flags_ = base.flags;
    } else if (base_flags_ != base.flags) {
      both_bases_ = true;
    }
    return true;
  }
  for (const Adjustment &adjustment : adjustments) {
    if (arg != adjustment.option) continue;
    // Returning false leaves the option unread, so without dns_length_allowed it is handled like
    // any option read() does not know.
    if (adjustment.flag == XNPREP_UTS46_VERIFY_DNS_LENGTH && !dns_length_allowed) return false;
    (adjustment.sets ? set_ : cleared_) |= adjustment.flag;
    if (adjustment_ == nullptr) adjustment_ = adjustment.option;
    return true;
  }
  return false;
}

std::string Uts46Options::problem() const {
  // Only the first problem found is reported, in this order: both bases, then an adjustment
  // without a base, then an IDNA2003 option together with a base.
  if (both_bases_) return "options '--uts46' and '--whatwg' exclude each other";
  if (base_option_ == nullptr && adjustment_ != nullptr)
    return "option '" + std::string(adjustment_) + "' needs '--uts46' or '--whatwg'";
  if (base_option_ != nullptr && idna2003_option_ != nullptr)
    return "option '" + std::string(idna2003_option_) + "' is for IDNA2003 and cannot go with '" +
           base_option_ + "'";
  return "";
}

}  // namespace xnprep::cli
