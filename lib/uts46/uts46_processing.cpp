// UTS #46 processing, section 4 of the standard, step by step.
#include "uts46/uts46_processing.hpp"

#include <algorithm>

#include "unicode/current_unicode.hpp"
#include "uts46/ace_label.hpp"
#include "uts46/idna_mapping.hpp"
#include "uts46/label_criteria.hpp"
#include "uts46/label_rules.hpp"

namespace xnprep::uts46 {

namespace {

constexpr std::uint32_t full_stop = '.';

bool has(int flags, int flag) {
  return (flags & flag) != 0;
}

bool is_ascii(std::span<const std::uint32_t> text) {
  return std::all_of(text.begin(), text.end(), [](std::uint32_t c) { return c < 0x80; });
}

// Step 1: each code point by its status.  In Transitional processing a deviation takes
// its mapping, and so does a code point mapped to a deviation (U+1E9E, through U+00DF).
bool map_name(std::span<const std::uint32_t> name, bool transitional, CodePointBuffer &out) {
  out.clear();
  for (const std::uint32_t c : name) {
    const IdnaEntry entry = idna_entry(c);
    switch (entry.status()) {
      case IdnaStatus::ignored:
        break;
      case IdnaStatus::mapped: {
        std::span<const std::uint32_t> mapping = entry.mapping();
        if (transitional && mapping.size() == 1 &&
            idna_entry(mapping[0]).status() == IdnaStatus::deviation)
          mapping = idna_entry(mapping[0]).mapping();
        if (!out.append(mapping.data(), mapping.size())) return false;
        break;
      }
      case IdnaStatus::deviation:
        if (transitional) {
          if (!out.append(entry.mapping().data(), entry.mapping().size())) return false;
          break;
        }
        [[fallthrough]];
      case IdnaStatus::valid:
      case IdnaStatus::disallowed:
        if (!out.push_back(c)) return false;
        break;
    }
  }
  return true;
}

// Section 4.1, criteria 1 to 8, on a non-empty label; false when memory runs out.
// Criterion 9, the Bidi rule, needs the whole name.
bool validate(std::span<const std::uint32_t> label, bool decoded, bool transitional, int flags,
              ErrorSet &errors) {
  if (decoded) {
    CodePointBuffer normalized;
    if (!current_unicode::nfc(label, normalized)) return false;
    if (!std::equal(label.begin(), label.end(), normalized.begin(), normalized.end()))
      errors |= XNPREP_UTS46_ERROR_V1;
    // Only a decoded label can start with the ACE prefix; with CheckHyphens it also breaks
    // criterion 2, and both are recorded, as the conformance data does.
    if (starts_with_ace_prefix(label)) errors |= XNPREP_UTS46_ERROR_V4;
  }
  if (has(flags, XNPREP_UTS46_CHECK_HYPHENS)) errors |= hyphen_errors(label);
  if (current_unicode::is_mark(current_unicode::properties(label[0])))
    errors |= XNPREP_UTS46_ERROR_V6;
  const bool std3 = has(flags, XNPREP_UTS46_USE_STD3_ASCII_RULES);
  for (const std::uint32_t c : label) {
    const IdnaStatus status = idna_entry(c).status();
    if (status != IdnaStatus::valid && (transitional || status != IdnaStatus::deviation))
      errors |= XNPREP_UTS46_ERROR_V7;
    // The mapping table lists U+0000 as valid, but a zero-terminated result cannot carry
    // it: a name holding it would come back as a different, shorter name.
    if (c == 0) errors |= XNPREP_UTS46_ERROR_V7;
    if (std3 && c < 0x80 && !is_std3_character(c)) errors |= XNPREP_UTS46_ERROR_U1;
  }
  if (has(flags, XNPREP_UTS46_CHECK_JOINERS))
    check_joiners(label, [&errors](std::size_t, bool joiner) {
      errors |= joiner ? XNPREP_UTS46_ERROR_C2 : XNPREP_UTS46_ERROR_C1;
    });
  return true;
}

// Step 4 on one label: appends the converted label to out.text and validates it.
bool convert_label(std::span<const std::uint32_t> label, int flags, ProcessedName &out) {
  const bool transitional = has(flags, XNPREP_UTS46_TRANSITIONAL);
  if (!starts_with_ace_prefix(label)) {
    if (!out.text.append(label.data(), label.size())) return false;
    return label.empty() || validate(label, false, transitional, flags, out.errors);
  }
  CodePointBuffer decoded;
  const Decoded result =
      is_ascii(label) ? decode_punycode(label.subspan(4), decoded) : Decoded::invalid;
  if (result == Decoded::no_memory) return false;
  if (result == Decoded::invalid) {
    if (!is_ascii(label) || !has(flags, XNPREP_UTS46_IGNORE_INVALID_PUNYCODE))
      out.errors |= XNPREP_UTS46_ERROR_P4;
    return out.text.append(label.data(), label.size());
  }
  if (decoded.empty() || is_ascii({decoded.data(), decoded.size()}))
    out.errors |= XNPREP_UTS46_ERROR_P4;
  if (!out.text.append(decoded.data(), decoded.size())) return false;
  return decoded.empty() ||
         validate({decoded.data(), decoded.size()}, true, false, flags, out.errors);
}

std::span<const std::uint32_t> label_text(const ProcessedName &name, const ConvertedLabel &label) {
  return {name.text.data() + label.begin, label.end - label.begin};
}

// Section 4.1 criterion 9 over the whole name: when some label is right-to-left, every
// non-empty label must meet the Bidi rule.
void check_bidi(ProcessedName &name) {
  const auto rtl = [&name](const ConvertedLabel &label) {
    return has_right_to_left(label_text(name, label));
  };
  if (std::none_of(name.labels.begin(), name.labels.end(), rtl)) return;
  for (const ConvertedLabel &label : name.labels) {
    if (label.begin == label.end) continue;
    const unsigned failures = bidi_rule_failures(label_text(name, label));
    for (int n = 0; n < 6; ++n)
      if ((failures & 1u << n) != 0) name.errors |= ErrorSet{XNPREP_UTS46_ERROR_B1} << n;
  }
}

}  // namespace

bool process(std::span<const std::uint32_t> name, int flags, ProcessedName &out) noexcept {
  CodePointBuffer mapped, normalized;
  if (!map_name(name, has(flags, XNPREP_UTS46_TRANSITIONAL), mapped) ||
      !current_unicode::nfc({mapped.data(), mapped.size()}, normalized))
    return false;
  out.text.clear();
  out.labels.clear();
  out.errors = 0;
  const std::span<const std::uint32_t> text{normalized.data(), normalized.size()};
  std::size_t start = 0;
  for (;;) {
    const std::size_t stop = static_cast<std::size_t>(
        std::find(text.begin() + start, text.end(), full_stop) - text.begin());
    const std::size_t begin = out.text.size();
    if (!convert_label(text.subspan(start, stop - start), flags, out) ||
        !out.labels.push_back({begin, out.text.size()}))
      return false;
    if (stop == text.size()) break;
    if (!out.text.push_back(full_stop)) return false;
    start = stop + 1;
  }
  // An empty label is an error, unless it is the root label: the last of two or more.
  for (std::size_t i = 0; i < out.labels.size(); ++i)
    if (out.labels[i].begin == out.labels[i].end && (i + 1 < out.labels.size() || i == 0))
      out.errors |= XNPREP_UTS46_ERROR_X4_2;
  if (has(flags, XNPREP_UTS46_CHECK_BIDI)) check_bidi(out);
  return true;
}

}  // namespace xnprep::uts46
