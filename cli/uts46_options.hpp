// SPDX-License-Identifier: MIT
// The UTS #46 options of to-ascii and to-unicode: the processing chosen (--uts46,
// --whatwg), the options that adjust it, and whether they fit together.
#ifndef XNPREP_CLI_UTS46_OPTIONS_HPP
#define XNPREP_CLI_UTS46_OPTIONS_HPP

#include <string>
#include <string_view>
#include <vector>

namespace xnprep::cli {

class Uts46Options {
 public:
  // Appends the names of the options that read() takes.
  static void add_names(std::vector<std::string_view> &names, bool dns_length_allowed);

  // Takes arg when it is one of the options; --no-verify-dns-length only when
  // dns_length_allowed (ToUnicode has no length check).  False for any other arg.
  bool read(std::string_view arg, bool dns_length_allowed);

  // Notes an IDNA2003 option (--allow-unassigned, ...), which UTS #46 processing lacks.
  void note_idna2003_option(const char *option) {
    if (idna2003_option_ == nullptr) idna2003_option_ = option;
  }

  // What is wrong with the options given together, or "" when nothing is.
  std::string problem() const;

  // Whether UTS #46 processing was chosen, and its xnprep_uts46 flags.
  bool chosen() const { return base_option_ != nullptr; }
  int flags() const { return (base_flags_ | set_) & ~cleared_; }

 private:
  const char *base_option_ = nullptr;  // "--uts46" or "--whatwg", the first given
  int base_flags_ = 0;
  bool both_bases_ = false;
  int set_ = 0;
  int cleared_ = 0;
  const char *adjustment_ = nullptr;       // the first adjusting option given
  const char *idna2003_option_ = nullptr;  // the first IDNA2003 option given
};

}  // namespace xnprep::cli

#endif  // XNPREP_CLI_UTS46_OPTIONS_HPP
