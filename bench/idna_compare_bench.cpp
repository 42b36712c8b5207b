// SPDX-License-Identifier: MIT
// The library beside ICU's IDNA2003, usprep and UTS #46 on the same name lists, in the same run:
// nanoseconds per name, the median of several passes over each list, and the ratio of
// each figure to ICU's.  The passes of all operations alternate, so that a noisy machine
// slows every operation alike.  The lists come from bench/gen_names.py.
//
// usage: idna_compare_bench NAMES_DIRECTORY [PASSES]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include <xnprep/idna.h>
#include <xnprep/stringprep.h>
#include <xnprep/uts46.h>

#ifdef XNPREP_BENCH_WITH_ICU
#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/uidna.h>
#include <unicode/uniset.h>
#include <unicode/usprep.h>
#include <unicode/ustring.h>
#endif

namespace {

using Names = std::vector<std::string>;

// Reads one name per line and skips empty lines, so a trailing newline adds no entry. A file that
// cannot be opened ends the program with status 2, before any pass runs.
Names read_names(const std::string &path) {
  std::ifstream file(path);
  if (!file) {
    std::fprintf(stderr, "cannot read %s (make it with bench/gen_names.py)\n", path.c_str());
    std::exit(2);
  }
  Names names;
  for (std::string line; std::getline(file, line);)
    if (!line.empty()) names.push_back(line);
  return names;
}

// One operation on one name; false when it fails.  Whatever it allocates it releases.
using Operation = bool (*)(const std::string &);

// One timed operation over one list. names points into a list that main keeps alive for the whole
// run. ns_per_name gains one figure per run_pass call. failures holds the count from the latest
// pass only.
struct Measurement {
  std::string label;
  const Names *names;
  Operation operation;
  std::vector<double> ns_per_name;
  std::size_t failures = 0;

  // Sorts a copy so the figures keep their pass order. With nine passes the element at index 4 is
  // the middle one; with an even count the upper of the two middle figures is taken.
  double median() const {
    std::vector<double> sorted = ns_per_name;
    std::sort(sorted.begin(), sorted.end());
    return sorted[sorted.size() / 2];
  }
};

// Times the whole list as one span and divides by its length, so the clock is read twice per pass
// rather than twice per name; e.g. 2 ms over 1000 names gives 2000 ns per name.
void run_pass(Measurement &m) {
  std::size_t failures = 0;
  const auto start = std::chrono::steady_clock::now();
  for (const std::string &name : *m.names) failures += m.operation(name) ? 0 : 1;
  const auto stop = std::chrono::steady_clock::now();
  // Overwritten rather than summed, so the report gives failures out of one pass's names.
  m.failures = failures;
  m.ns_per_name.push_back(std::chrono::duration<double, std::nano>(stop - start).count() /
                          static_cast<double>(m.names->size()));
}

// Frees the output whatever the return code; a name counts as a failure unless the code is
// IDNA_SUCCESS.
bool xnprep_to_ascii(const std::string &name) {
  char *out = nullptr;
  const int rc = idna_to_ascii_8z(name.c_str(), &out, 0);
  std::free(out);
  return rc == IDNA_SUCCESS;
}

bool xnprep_to_unicode(const std::string &name) {
  char *out = nullptr;
  const int rc = idna_to_unicode_8z8z(name.c_str(), &out, 0);
  std::free(out);
  return rc == IDNA_SUCCESS;
}

// STRINGPREP_NO_UNASSIGNED makes a label holding a code point unassigned in the profile count as a
// failure.
bool xnprep_nameprep(const std::string &label) {
  char *out = nullptr;
  const int rc = stringprep_profile(label.c_str(), &out, "Nameprep", STRINGPREP_NO_UNASSIGNED);
  std::free(out);
  return rc == STRINGPREP_OK;
}

// Length -1 has the normaliser read the label up to its terminating zero; success is judged only
// by whether a result was returned.
bool xnprep_nfkc(const std::string &label) {
  char *out = stringprep_utf8_nfkc_normalize(label.c_str(), -1);
  std::free(out);
  return out != nullptr;
}

// UTS #46 with every check, as IdnaTestV2.txt runs it: Nontransitional, hyphens, Bidi,
// joiners, STD3 rules and DNS lengths.
bool xnprep_uts46_ascii(const std::string &name) {
  // The size is passed explicitly, and the last argument, where an error set could go, is null
  // because only the return code is used.
  char *out = nullptr;
  const int rc =
      xnprep_uts46_to_ascii(name.data(), name.size(), &out, XNPREP_UTS46_STRICT, nullptr);
  std::free(out);
  return rc == XNPREP_UTS46_SUCCESS;
}

bool xnprep_uts46_unicode(const std::string &name) {
  char *out = nullptr;
  const int rc =
      xnprep_uts46_to_unicode(name.data(), name.size(), &out, XNPREP_UTS46_STRICT, nullptr);
  std::free(out);
  return rc == XNPREP_UTS46_SUCCESS;
}

// The least any conversion that hands out a new copy of its input must do.
bool copy_floor(const std::string &name) {
  // Measures with strlen rather than size(), as a C caller would, and copies the terminator too.
  const char *text = name.c_str();
  const std::size_t size = std::strlen(text) + 1;
  char *copy = static_cast<char *>(std::malloc(size));
  // An allocation failure counts as a failed name.
  if (copy == nullptr) return false;
  std::memcpy(copy, text, size);
  asm volatile("" : : "r"(copy) : "memory");  // keep the copy from being optimized away
  std::free(copy);
  return true;
}

// The least any conversion that reads UTF-8 must do: check that it is well formed (RFC
// 3629: no over-long forms, no surrogates, nothing beyond U+10FFFF), ASCII eight bytes at
// a time.
bool utf8_floor(const std::string &text) {
  const auto *p = reinterpret_cast<const unsigned char *>(text.data());
  const auto *end = p + text.size();
  while (p < end) {
    std::uint64_t word;
    if (end - p >= 8 && (std::memcpy(&word, p, 8), (word & 0x8080808080808080) == 0)) {
      p += 8;  // eight ASCII bytes
      continue;
    }
    const unsigned char b = *p;
    std::size_t length = 1;
    unsigned char low = 0x80, high = 0xBF;
    if (b >= 0x80) {
      // Bytes 0x80 to 0xC1 are continuation bytes or leads of over-long two-byte forms, and a lead
      // above 0xF4 would start a value beyond U+10FFFF.
      if (b < 0xC2 || b > 0xF4) return false;
      // Leads C2 to DF start two bytes, E0 to EF three, and F0 to F4 four.
      length = b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      // Only the second byte's range depends on the lead: E0 needs A0 or more against over-long
      // forms, ED stops at 9F to exclude surrogates, F0 needs 90 or more, and F4 stops at 8F to
      // stay at or below U+10FFFF.
      if (b == 0xE0) low = 0xA0;
      if (b == 0xED) high = 0x9F;
      if (b == 0xF0) low = 0x90;
      if (b == 0xF4) high = 0x8F;
      // The length test comes before p[1] is read, so a sequence cut off at the end is rejected
      // without reading past the text; e.g. a lone C3 as the last byte fails here.
      if (static_cast<std::size_t>(end - p) < length || p[1] < low || p[1] > high) return false;
      // Bytes after the second need only be continuation bytes of the form 10xxxxxx.
      for (std::size_t k = 2; k < length; ++k)
        if ((p[k] & 0xC0) != 0x80) return false;
    }
    p += length;
  }
  return true;
}

#ifdef XNPREP_BENCH_WITH_ICU
// NFKC of UTF-8 text by ICU, filtered to the code points of Unicode 3.2 as Stringprep's
// NFKC is, or not.
const icu::Normalizer2 &icu_nfkc(bool filtered_to_3_2) {
  // The set and the filtered normaliser are function statics built on the first call; later calls
  // only fetch the NFKC instance again.
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2 *nfkc = icu::Normalizer2::getNFKCInstance(status);
  static icu::UnicodeSet unicode_3_2(icu::UnicodeString("[:age=3.2:]"), status);
  if (U_FAILURE(status)) {
    std::fprintf(stderr, "NFKC: %s\n", u_errorName(status));
    std::exit(2);
  }
  unicode_3_2.freeze();
  static const icu::FilteredNormalizer2 filtered(*nfkc, unicode_3_2);
  // The cast gives both branches of the conditional the base-class type.
  return filtered_to_3_2 ? static_cast<const icu::Normalizer2 &>(filtered) : *nfkc;
}

// Normalises into a fixed 2048-byte stack buffer. A result that does not fit counts as a failure
// through Overflowed, as does any ICU error status.
bool icu_nfkc_utf8(const icu::Normalizer2 &nfkc, const std::string &label) {
  char result[2048];
  icu::CheckedArrayByteSink sink(result, sizeof result);
  UErrorCode status = U_ZERO_ERROR;
  nfkc.normalizeUTF8(0, icu::StringPiece(label.data(), static_cast<int32_t>(label.size())), sink,
                     nullptr, status);
  return U_SUCCESS(status) && !sink.Overflowed();
}

bool icu_nfkc_3_2(const std::string &label) {
  // Resolved on the first label, which comes in the uncounted warm-up pass, so the setup cost
  // stays out of the medians.
  static const icu::Normalizer2 &nfkc = icu_nfkc(true);
  return icu_nfkc_utf8(nfkc, label);
}

bool icu_nfkc_current(const std::string &label) {
  static const icu::Normalizer2 &nfkc = icu_nfkc(false);
  return icu_nfkc_utf8(nfkc, label);
}

// UTF-8 in, UTF-8 out, UTF-16 in between, as an application holding UTF-8 text would call
// ICU.  Names and labels of the lists are far below the buffer sizes.
template <typename Convert>
bool through_utf16(const std::string &text, Convert convert) {
  // Lengths travel explicitly, so no terminator is needed. A name whose UTF-16 form exceeds 512
  // units makes the first conversion fail, and the name counts as a failure.
  UChar source[512], target[1024];
  char result[2048];
  UErrorCode status = U_ZERO_ERROR;
  int32_t source_length = 0;
  u_strFromUTF8(source, 512, &source_length, text.data(), static_cast<int32_t>(text.size()),
                &status);
  if (U_FAILURE(status)) return false;
  const int32_t target_length = convert(source, source_length, target, 1024, &status);
  if (U_FAILURE(status)) return false;
  // The result length pointer is null because the UTF-8 output is discarded; only the status
  // decides.
  u_strToUTF8(result, 2048, nullptr, target, target_length, &status);
  return U_SUCCESS(status);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
// These IDNA2003 calls are deprecated in ICU, hence the warning suppressed around them.
// UIDNA_DEFAULT refuses unassigned code points and leaves STD3 rules off, and the parse error
// details are not read.
bool icu_to_ascii(const std::string &name) {
  return through_utf16(name, [](const UChar *s, int32_t n, UChar *t, int32_t cap, UErrorCode *st) {
    UParseError error;
    return uidna_IDNToASCII(s, n, t, cap, UIDNA_DEFAULT, &error, st);
  });
}

bool icu_to_unicode(const std::string &name) {
  return through_utf16(name, [](const UChar *s, int32_t n, UChar *t, int32_t cap, UErrorCode *st) {
    UParseError error;
    return uidna_IDNToUnicode(s, n, t, cap, UIDNA_DEFAULT, &error, st);
  });
}
#pragma GCC diagnostic pop

// Any failure to open ICU's built-in Nameprep profile ends the program, so the caller only ever
// receives a profile that opened.
UStringPrepProfile *icu_nameprep_profile() {
  UErrorCode status = U_ZERO_ERROR;
  UStringPrepProfile *profile = usprep_openByType(USPREP_RFC3491_NAMEPREP, &status);
  if (U_FAILURE(status)) {
    std::fprintf(stderr, "usprep_openByType: %s\n", u_errorName(status));
    std::exit(2);
  }
  return profile;
}

bool icu_nameprep(const std::string &label) {
  // The lambda can use profile without capturing it because profile is a static local, so the
  // lambda stays capture-free as the other callers' lambdas are.
  static UStringPrepProfile *const profile = icu_nameprep_profile();
  return through_utf16(label, [](const UChar *s, int32_t n, UChar *t, int32_t cap, UErrorCode *st) {
    UParseError error;
    // USPREP_DEFAULT refuses unassigned code points, matching the STRINGPREP_NO_UNASSIGNED flag of
    // xnprep_nameprep.
    return usprep_prepare(profile, s, n, t, cap, USPREP_DEFAULT, &error, st);
  });
}

// ICU's UTS #46 with the same checks, on UTF-8 directly.  ICU checks DNS lengths in
// nameToASCII always.
UIDNA *icu_uts46() {
  // One UIDNA object carries the nontransitional choice for both directions, and a failure to open
  // it ends the program.
  UErrorCode status = U_ZERO_ERROR;
  UIDNA *idna =
      uidna_openUTS46(UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_USE_STD3_RULES |
                          UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_NONTRANSITIONAL_TO_UNICODE,
                      &status);
  if (U_FAILURE(status)) {
    std::fprintf(stderr, "uidna_openUTS46: %s\n", u_errorName(status));
    std::exit(2);
  }
  return idna;
}

template <typename Convert>
bool icu_uts46_convert(const std::string &name, Convert convert) {
  // Both callers pass functions of the same type, so there is one instantiation and one UIDNA
  // object serving ToASCII and ToUnicode alike.
  static UIDNA *const idna = icu_uts46();
  char result[2048];
  UIDNAInfo info = UIDNA_INFO_INITIALIZER;
  UErrorCode status = U_ZERO_ERROR;
  convert(idna, name.data(), static_cast<int32_t>(name.size()), result, 2048, &info, &status);
  // ICU reports UTS #46 problems in info.errors rather than in status, so both must be clear; e.g.
  // a label failing the Bidi rule leaves status at U_ZERO_ERROR but sets a bit in errors.
  return U_SUCCESS(status) && info.errors == 0;
}

bool icu_uts46_ascii(const std::string &name) {
  return icu_uts46_convert(name, uidna_nameToASCII_UTF8);
}

bool icu_uts46_unicode(const std::string &name) {
  return icu_uts46_convert(name, uidna_nameToUnicodeUTF8);
}
#endif

// One line of the table. Each baseline was measured on the same list as the xnprep figure, so
// every ratio compares like inputs.
struct Row {
  const char *what;
  Measurement *xnprep;
  Measurement *icu;    // null without ICU or without an ICU counterpart
  Measurement *floor;  // the copy floor of the same list
  Measurement *utf8;   // the UTF-8 check of the same list
};

// Mean UTF-8 length of a list, without terminators, used to turn ns per name into ns per byte;
// e.g. names of 10, 12 and 14 bytes give 12.
double bytes_per_name(const Names &names) {
  std::size_t bytes = 0;
  for (const std::string &name : names) bytes += name.size();
  return static_cast<double>(bytes) / static_cast<double>(names.size());
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s NAMES_DIRECTORY [PASSES]\n", argv[0]);
    return 2;
  }
  const std::string directory = argv[1];
  // A pass count below 1, or text that atoi reads as 0, becomes 1; without the argument, nine
  // passes are made.
  const int passes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
  const Names ascii = read_names(directory + "/ascii.txt");
  const Names idn = read_names(directory + "/idn.txt");
  const Names mix = read_names(directory + "/mix.txt");
  const Names ace = read_names(directory + "/ace.txt");
  const Names labels = read_names(directory + "/labels.txt");

  std::deque<Measurement> m;  // keeps the measurements where add() returned them
  // push_back on a deque leaves earlier elements where they are, whereas a growing vector would
  // invalidate the pointers already handed out.
  auto add = [&m](const char *label, const Names &names, Operation op) {
    // The empty braces leave ns_per_name empty, and failures takes its member default of 0.
    m.push_back({label, &names, op, {}});
    return &m.back();
  };
  Measurement *floor_ascii = add("copy floor, ASCII", ascii, copy_floor);
  Measurement *floor_idn = add("copy floor, IDN", idn, copy_floor);
  Measurement *floor_mix = add("copy floor, mix", mix, copy_floor);
  Measurement *floor_ace = add("copy floor, ACE", ace, copy_floor);
  Measurement *floor_labels = add("copy floor, labels", labels, copy_floor);
  Measurement *utf8_ascii = add("UTF-8 check, ASCII", ascii, utf8_floor);
  Measurement *utf8_idn = add("UTF-8 check, IDN", idn, utf8_floor);
  Measurement *utf8_mix = add("UTF-8 check, mix", mix, utf8_floor);
  Measurement *utf8_ace = add("UTF-8 check, ACE", ace, utf8_floor);
  Measurement *utf8_labels = add("UTF-8 check, labels", labels, utf8_floor);
  Measurement *x_ascii = add("xnprep ToASCII ASCII", ascii, xnprep_to_ascii);
  Measurement *x_idn = add("xnprep ToASCII IDN", idn, xnprep_to_ascii);
  Measurement *x_mix = add("xnprep ToASCII mix", mix, xnprep_to_ascii);
  Measurement *x_ace = add("xnprep ToUnicode ACE", ace, xnprep_to_unicode);
  Measurement *x_prep = add("xnprep Nameprep", labels, xnprep_nameprep);
  Measurement *x_nfkc = add("xnprep NFKC", labels, xnprep_nfkc);
  Measurement *x46_ascii = add("xnprep UTS #46 ToASCII ASCII", ascii, xnprep_uts46_ascii);
  Measurement *x46_idn = add("xnprep UTS #46 ToASCII IDN", idn, xnprep_uts46_ascii);
  Measurement *x46_mix = add("xnprep UTS #46 ToASCII mix", mix, xnprep_uts46_ascii);
  Measurement *x46_ace = add("xnprep UTS #46 ToUnicode ACE", ace, xnprep_uts46_unicode);
  // Without ICU these stay null, and their rows print dashes in place of the ICU columns.
  Measurement *i_ascii = nullptr, *i_idn = nullptr, *i_mix = nullptr, *i_ace = nullptr,
              *i_prep = nullptr, *i_nfkc_3_2 = nullptr, *i_nfkc = nullptr, *i46_ascii = nullptr,
              *i46_idn = nullptr, *i46_mix = nullptr, *i46_ace = nullptr;
#ifdef XNPREP_BENCH_WITH_ICU
  i_ascii = add("ICU ToASCII ASCII", ascii, icu_to_ascii);
  i_idn = add("ICU ToASCII IDN", idn, icu_to_ascii);
  i_mix = add("ICU ToASCII mix", mix, icu_to_ascii);
  i_ace = add("ICU ToUnicode ACE", ace, icu_to_unicode);
  i_prep = add("ICU Nameprep", labels, icu_nameprep);
  i_nfkc_3_2 = add("ICU NFKC filtered to 3.2", labels, icu_nfkc_3_2);
  i_nfkc = add("ICU NFKC", labels, icu_nfkc_current);
  i46_ascii = add("ICU UTS #46 ToASCII ASCII", ascii, icu_uts46_ascii);
  i46_idn = add("ICU UTS #46 ToASCII IDN", idn, icu_uts46_ascii);
  i46_mix = add("ICU UTS #46 ToASCII mix", mix, icu_uts46_ascii);
  i46_ace = add("ICU UTS #46 ToUnicode ACE", ace, icu_uts46_unicode);
#endif

  for (Measurement &each : m) run_pass(each);  // warm-up, not counted
  // Drops the warm-up figures, which include first-call setup such as ICU's statics, so only the
  // timed passes reach the median.
  for (Measurement &each : m) each.ns_per_name.clear();
  // Each pass runs every measurement once, in the order added: copy floors, UTF-8 checks, xnprep,
  // then ICU. The next pass starts again with the copy floors.
  for (int pass = 0; pass < passes; ++pass)
    for (Measurement &each : m) run_pass(each);

  // NFKC appears twice, pairing the same xnprep figure with ICU's filtered and unfiltered
  // normalisers. The labels baselines serve the Nameprep row and both NFKC rows.
  const Row rows[] = {
      {"ToASCII, ASCII names", x_ascii, i_ascii, floor_ascii, utf8_ascii},
      {"ToASCII, internationalized names", x_idn, i_idn, floor_idn, utf8_idn},
      {"ToASCII, 90/10 mix", x_mix, i_mix, floor_mix, utf8_mix},
      {"ToUnicode, ACE names", x_ace, i_ace, floor_ace, utf8_ace},
      {"Nameprep, labels", x_prep, i_prep, floor_labels, utf8_labels},
      {"NFKC, labels (ICU filtered to 3.2)", x_nfkc, i_nfkc_3_2, floor_labels, utf8_labels},
      {"NFKC, labels (ICU unfiltered)", x_nfkc, i_nfkc, floor_labels, utf8_labels},
      {"UTS #46 ToASCII, ASCII names", x46_ascii, i46_ascii, floor_ascii, utf8_ascii},
      {"UTS #46 ToASCII, internationalized names", x46_idn, i46_idn, floor_idn, utf8_idn},
      {"UTS #46 ToASCII, 90/10 mix", x46_mix, i46_mix, floor_mix, utf8_mix},
      {"UTS #46 ToUnicode, ACE names", x46_ace, i46_ace, floor_ace, utf8_ace},
  };
  std::printf("ns per name, median of %d passes over %zu names (%zu labels)\n\n", passes,
              ascii.size(), labels.size());
  std::printf(
      "| operation | xnprep ns | ns per byte | ICU ns | ICU / xnprep | copy floor ns | UTF-8 "
      "check ns | xnprep / floor |\n");
  std::printf("|---|---:|---:|---:|---:|---:|---:|---:|\n");
  for (const Row &row : rows) {
    const double x = row.xnprep->median(), f = row.floor->median(), u = row.utf8->median();
    // Uses the list the xnprep measurement ran on; e.g. 600 ns over names averaging 20 bytes
    // prints 30.00.
    const double per_byte = x / bytes_per_name(*row.xnprep->names);
    std::printf("| %s | %.0f | %.2f | ", row.what, x, per_byte);
    if (row.icu != nullptr) {
      const double i = row.icu->median();
      // A ratio above 1 means ICU took longer; e.g. ICU at 900 ns against xnprep at 600 ns prints
      // 1.50.
      std::printf("%.0f | %.2f | ", i, i / x);
    } else {
      std::printf("- | - | ");
    }
    // The last column is xnprep's time in copy-floor units; e.g. 600 ns against a 50 ns floor
    // prints 12.00.
    std::printf("%.0f | %.0f | %.2f |\n", f, u, x / f);
  }
  bool failed = false;
  // Failures are listed for every measurement, baselines included, counted from the last pass
  // only.
  for (const Measurement &each : m) {
    if (each.failures != 0) {
      std::printf("\n%s: %zu of %zu names failed", each.label.c_str(), each.failures,
                  each.names->size());
      failed = true;
    }
  }
  std::printf(failed ? "\n" : "\nevery name converted\n");
  // Failed names change only the printed text; the status is 0 once all passes have run.
  return 0;
}
