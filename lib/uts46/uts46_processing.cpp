// SPDX-License-Identifier: MIT
// UTS #46 processing, section 4 of the standard, step by step.
#include "uts46/uts46_processing.hpp"

#include <algorithm>

#include "unicode/current_unicode.hpp"
#include "unicode/utf8.hpp"
#include "unicode/utf8_buffer.hpp"
#include "uts46/ace_label.hpp"
#include "uts46/ascii_names.hpp"
#include "uts46/idna_mapping.hpp"
#include "uts46/label_criteria.hpp"
#include "uts46/label_rules.hpp"
#include "uts46/label_validity.hpp"

namespace xnprep::uts46 {

namespace {

constexpr std::uint32_t full_stop = '.';

// Step 1: each code point by its status.  In Transitional processing a deviation takes
// its mapping, and so does a code point mapped to a deviation (U+1E9E, through U+00DF).
class Mapper {
 public:
  Mapper(bool transitional, CodePointBuffer &out) : transitional_(transitional), out_(out) {}

  // Maps the code points of UTF-8 text as it decodes them.  A code point takes no more
  // places than its UTF-8 has bytes, unless its mapping is longer: the room is counted
  // only then, and the loop over the others writes without a test.
  Utf8Result map(std::string_view name) {
    bytes_ = name.size();
    if (!out_.resize(bytes_)) return Utf8Result::no_memory;
    places_ = out_.data();
    const Utf8Result result = decode_each(name, [this](std::uint32_t c) { return map(c); });
    out_.resize(written_);
    return result;
  }

  // What the mapped text holds.
  const TextSummary &summary() const { return summary_; }

 private:
  bool map(std::uint32_t c) {
    if (c < 0x80) return map_ascii_code_point(static_cast<char>(c));
    const IdnaEntry entry = idna_entry(c);
    switch (entry.status()) {
      case IdnaStatus::ignored:
        return true;
      case IdnaStatus::mapped: {
        std::span<const std::uint32_t> mapping = entry.mapping();
        if (transitional_ && mapping.size() == 1 &&
            idna_entry(mapping[0]).status() == IdnaStatus::deviation)
          mapping = idna_entry(mapping[0]).mapping();
        return append(c, mapping);
      }
      case IdnaStatus::deviation:
        if (transitional_) return append(c, entry.mapping());
        [[fallthrough]];
      case IdnaStatus::valid:
      case IdnaStatus::disallowed:
        summary_.add(entry);
        places_[written_++] = c;
        return true;
    }
    return true;  // not reached: the switch names every status, but compilers want a return
  }

  // ASCII as the ASCII fast path maps it, upper case to lower case; the entry of what it
  // maps to tells whether the STD3 rules refuse it, or criterion 7 (U+0000).
  bool map_ascii_code_point(char c) {
    const auto mapped = static_cast<unsigned char>(map_ascii(c));
    summary_.add(idna_entry(mapped));
    places_[written_++] = mapped;
    return true;
  }

  // The mapping of c, mostly one code point: written one by one, not by a call.
  bool append(std::uint32_t c, std::span<const std::uint32_t> mapping) {
    const std::size_t own = utf8_form_length(c);
    if (mapping.size() > own) {
      beyond_ += mapping.size() - own;
      if (!out_.resize(bytes_ + beyond_)) return false;
      places_ = out_.data();
    }
    for (const std::uint32_t m : mapping) {
      summary_.add(idna_entry(m));
      places_[written_++] = m;
    }
    return true;
  }

  bool transitional_;
  CodePointBuffer &out_;
  // Room for a place per byte of the name, and for what the mappings took beyond theirs.
  std::size_t bytes_ = 0, beyond_ = 0, written_ = 0;
  std::uint32_t *places_ = nullptr;
  TextSummary summary_;
};

// Step 4 on the label text[start, stop) of out.text, all ASCII or not: validates it, or
// decodes it when it has the ACE prefix, and moves the result to text[written, ...), noting
// it in out.labels.  A decoded label is shorter than its ACE form, so text only ever moves
// towards the start, over labels already converted.
bool convert_label(std::size_t start, std::size_t stop, bool ascii, std::size_t &written, int flags,
                   bool statuses_known, ProcessedName &out, TextSummary &summary) {
  const std::span<const std::uint32_t> label{out.text.data() + start, stop - start};
  const auto place = [&](std::span<const std::uint32_t> text, bool text_ascii) {
    if (text.data() != out.text.data() + written)
      std::copy(text.begin(), text.end(), out.text.begin() + written);
    const std::size_t begin = written;
    written += text.size();
    return out.labels.push_back({begin, written, text_ascii});
  };
  if (!starts_with_ace_prefix(label))
    return (label.empty() ||
            validate(label, {false, statuses_known}, has(flags, XNPREP_UTS46_TRANSITIONAL), flags,
                     out.errors, summary)) &&
           place(label, ascii);
  CodePointBuffer decoded;
  const AceConversion conversion = convert_ace_label(label, flags, decoded, out.errors, summary);
  if (conversion == AceConversion::no_memory) return false;
  const std::span<const std::uint32_t> text =
      conversion == AceConversion::decoded
          ? std::span<const std::uint32_t>{decoded.data(), decoded.size()}
          : label;
  return place(text, is_ascii(text));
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
    name.errors |= bidi_errors(label_text(name, label));
  }
}

}  // namespace

Utf8Result process(std::string_view name, int flags, ProcessedName &out) noexcept {
  Mapper mapper{has(flags, XNPREP_UTS46_TRANSITIONAL), out.text};
  const Utf8Result decoded = mapper.map(name);
  if (decoded != Utf8Result::ok) return decoded;
  // Step 2.  When NFC leaves the text as it is, what mapping found of each code point
  // holds for the labels; a refused code point is left to each label to find, as an
  // "xn--" label that fails to decode is not checked.
  TextSummary summary = mapper.summary();
  if (summary.nfc_sensitive()) {
    CodePointBuffer normalized;
    if (!current_unicode::nfc({out.text.data(), out.text.size()}, normalized))
      return Utf8Result::no_memory;
    out.text.clear();
    if (!out.text.append(normalized.data(), normalized.size())) return Utf8Result::no_memory;
  }
  const bool statuses_known =
      !summary.nfc_sensitive() && !summary.refused(has(flags, XNPREP_UTS46_TRANSITIONAL));
  // Composition could make a right-to-left code point of others: the Bidi rule then looks
  // for itself.
  if (summary.nfc_sensitive()) summary.add_right_to_left();
  out.labels.clear();
  out.errors = 0;
  // Each label ends at a full stop, the last at one put after the text.
  const std::size_t size = out.text.size();
  if (!out.text.push_back(full_stop)) return Utf8Result::no_memory;
  std::size_t written = 0;
  for (std::size_t start = 0;;) {
    std::size_t stop = start;
    std::uint32_t bits = 0;
    for (const std::uint32_t *text = out.text.data(); text[stop] != full_stop; ++stop)
      bits |= text[stop];
    if (!convert_label(start, stop, bits < 0x80, written, flags, statuses_known, out, summary))
      return Utf8Result::no_memory;
    // An empty label is an error, unless it is the root label: the last of two or more.
    if (out.labels[out.labels.size() - 1].begin == written && (stop != size || start == 0))
      out.errors |= XNPREP_UTS46_ERROR_X4_2;
    if (stop == size) break;
    out.text[written++] = full_stop;
    start = stop + 1;
  }
  out.text.resize(written);
  if (has(flags, XNPREP_UTS46_CHECK_BIDI) && summary.right_to_left()) check_bidi(out);
  return Utf8Result::ok;
}

}  // namespace xnprep::uts46
