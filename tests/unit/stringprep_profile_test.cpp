// SPDX-License-Identifier: MIT
// The shipped profiles, through stringprep_profile (by name), stringprep (in place) and
// stringprep_4i: the consequences of their step lists and of the engine's mask rule, and
// a string for each step of each list that shows the step.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include <xnprep/stringprep.h>

namespace {

constexpr int no_nfkc = STRINGPREP_NO_NFKC;
constexpr int no_bidi = STRINGPREP_NO_BIDI;
constexpr int no_unassigned = STRINGPREP_NO_UNASSIGNED;

const char *const nfkc_profiles[] = {"Nameprep", "KRBprep",   "Nodeprep", "Resourceprep",
                                     "SASLprep", "ISCSIprep", "iSCSI"};
const char *const all_profiles[] = {"Nameprep", "KRBprep",  "Nodeprep",  "Resourceprep", "plain",
                                    "trace",    "SASLprep", "ISCSIprep", "iSCSI"};

// A code and, on success, the prepared text as UTF-8 or as UCS-4.
template <typename Text>
struct Outcome {
  int rc;
  Text output;
  bool operator==(const Outcome &) const = default;
};
using Utf8Outcome = Outcome<std::string>;
using Ucs4Outcome = Outcome<std::u32string>;

template <typename Text>
std::ostream &operator<<(std::ostream &os, const Outcome<Text> &o) {
  os << "rc " << o.rc << " \"";
  for (const auto c : o.output)
    os << "\\x" << std::hex << std::uint32_t(std::make_unsigned_t<decltype(c)>(c)) << std::dec;
  return os << "\"";
}

Utf8Outcome by_name(const char *profile, int flags, const std::string &input) {
  char *out = reinterpret_cast<char *>(1);  // must be null after a failure
  const int rc = stringprep_profile(input.c_str(), &out, profile, flags);
  if (rc != STRINGPREP_OK) {
    EXPECT_EQ(out, nullptr) << profile;
    return {rc, ""};
  }
  Utf8Outcome outcome{rc, out};
  std::free(out);
  return outcome;
}

const stringprep_profile_step *steps_of(const char *name) {
  for (const stringprep_profile_entry *e = stringprep_profiles; e->name != nullptr; ++e)
    if (std::strcmp(e->name, name) == 0) return e->steps;
  return nullptr;
}

// stringprep() in a buffer with ample room gives the same result as stringprep_profile.
Utf8Outcome in_place(const char *profile, int flags, const std::string &input) {
  std::string buffer = input + '\0';
  buffer.resize(input.size() * 8 + 32, 'x');
  const int rc = stringprep(buffer.data(), buffer.size(), flags, steps_of(profile));
  if (rc != STRINGPREP_OK) {
    EXPECT_EQ(buffer.compare(0, input.size() + 1, input.c_str(), input.size() + 1), 0);
    return {rc, ""};
  }
  return {rc, buffer.c_str()};
}

struct ProfileCase {
  const char *profile;
  int flags;
  std::string input;
  int rc;
  std::string output;
};

const ProfileCase profile_cases[] = {
    {"Nameprep", 0, "", STRINGPREP_OK, ""},
    {"Nameprep", 0, "\u00DF", STRINGPREP_OK, "ss"},
    {"Nameprep", 0, "A", STRINGPREP_OK, "a"},
    {"Nameprep", 0, "a\u00ADb", STRINGPREP_OK, "ab"},
    {"Nameprep", 0, "\u00A0", STRINGPREP_OK, " "},  // NFKC gives SPACE, not in C.1.2
    {"Nameprep", 0, "\u1680", STRINGPREP_CONTAINS_PROHIBITED, ""},
    {"Nameprep", 0, "\u037A", STRINGPREP_OK, " \u03B9"},  // B.2
    {"KRBprep", 0, "\u037A", STRINGPREP_OK, " \u0345"},   // not in B.3; NFKC alone
    {"Nameprep", 0, "\u33C6", STRINGPREP_OK, "c\u2215kg"},
    {"Nameprep", 0, "\uFB01", STRINGPREP_OK, "fi"},
    {"Nameprep", 0, "\u2FF0", STRINGPREP_CONTAINS_PROHIBITED, ""},  // C.7
    {"Nameprep", 0, "\U000E0001", STRINGPREP_CONTAINS_PROHIBITED, ""},
    {"Nameprep", 0, "\uFFFD", STRINGPREP_CONTAINS_PROHIBITED, ""},
    {"Nameprep", 0, "\uFDD0", STRINGPREP_CONTAINS_PROHIBITED, ""},
    // The unassigned check runs only when the flags are exactly NO_UNASSIGNED.
    {"Nameprep", 0, "\u0221", STRINGPREP_OK, "\u0221"},
    {"Nameprep", no_unassigned, "\u0221", STRINGPREP_CONTAINS_UNASSIGNED, ""},
    {"Nameprep", no_unassigned | no_bidi, "\u0221", STRINGPREP_OK, "\u0221"},
    {"Nameprep", no_unassigned | no_nfkc, "\u0221", STRINGPREP_FLAG_ERROR, ""},
    {"SASLprep", no_unassigned, "\u0221", STRINGPREP_CONTAINS_UNASSIGNED, ""},
    {"plain", no_unassigned, "\u0221", STRINGPREP_OK, "\u0221"},
    // NO_BIDI does not switch the bidirectional rule off.
    {"Nameprep", 0, "\u05D01", STRINGPREP_BIDI_LEADTRAIL_NOT_RAL, ""},
    {"Nameprep", no_bidi, "\u05D01", STRINGPREP_BIDI_LEADTRAIL_NOT_RAL, ""},
    {"Nameprep", 0, "\u06271\u0628", STRINGPREP_OK, "\u06271\u0628"},
    {"Nameprep", 0, "\u05D0a", STRINGPREP_BIDI_BOTH_L_AND_RAL, ""},
    {"Nameprep", 0, "1\u05D0", STRINGPREP_BIDI_LEADTRAIL_NOT_RAL, ""},
    {"plain", no_bidi, "\u05D0a", STRINGPREP_BIDI_BOTH_L_AND_RAL, ""},
    {"Resourceprep", 0, "\u05D0 \u05D1", STRINGPREP_OK, "\u05D0 \u05D1"},
    // Prohibition steps precede the BIDI step.
    {"Nameprep", 0, "\u200E", STRINGPREP_CONTAINS_PROHIBITED, ""},
    {"plain", 0, "\u200E", STRINGPREP_CONTAINS_PROHIBITED, ""},
    {"SASLprep", 0, "\u202Ea", STRINGPREP_CONTAINS_PROHIBITED, ""},
    // Nodeprep and Resourceprep.
    {"Nodeprep", 0, "a@b", STRINGPREP_CONTAINS_PROHIBITED, ""},
    {"Nodeprep", 0, "a b", STRINGPREP_CONTAINS_PROHIBITED, ""},
    {"Nodeprep", 0, "\"", STRINGPREP_CONTAINS_PROHIBITED, ""},
    {"Nodeprep", 0, "Juliet", STRINGPREP_OK, "juliet"},
    {"Resourceprep", 0, "a@b c", STRINGPREP_OK, "a@b c"},
    {"Resourceprep", 0, "Home", STRINGPREP_OK, "Home"},
    {"Resourceprep", 0, "\u0007", STRINGPREP_CONTAINS_PROHIBITED, ""},
    // iSCSI.
    {"iSCSI", 0, "/", STRINGPREP_CONTAINS_PROHIBITED, ""},
    {"iSCSI", 0, "@", STRINGPREP_CONTAINS_PROHIBITED, ""},
    {"iSCSI", 0, "\u3002", STRINGPREP_CONTAINS_PROHIBITED, ""},
    {"ISCSIprep", 0, "iqn.2001-04.com.Example:Storage1", STRINGPREP_OK,
     "iqn.2001-04.com.example:storage1"},
    // SASLprep: spaces become SPACE before B.1 sees them; no case folding.
    {"SASLprep", 0, "a\u00A0b\u2003c\u3000d", STRINGPREP_OK, "a b c d"},
    {"SASLprep", 0, "a\u200Bb", STRINGPREP_OK, "a b"},
    {"SASLprep", 0, "I\u00ADX", STRINGPREP_OK, "IX"},
    {"SASLprep", 0, "\u00AA", STRINGPREP_OK, "a"},
    {"SASLprep", 0, "\u2168", STRINGPREP_OK, "IX"},
    {"SASLprep", 0, "\u0007", STRINGPREP_CONTAINS_PROHIBITED, ""},
    {"Nameprep", 0, "a\u200Bb", STRINGPREP_OK, "ab"},
    // plain and trace: no mapping, no normalization, no C.1 or C.7.
    {"plain", 0, "A\u00DF \u2FF0", STRINGPREP_OK, "A\u00DF \u2FF0"},
    {"trace", no_nfkc, "\u00C5", STRINGPREP_OK, "\u00C5"},
    {"plain", 0, "\u0007", STRINGPREP_CONTAINS_PROHIBITED, ""},
    {"trace", 0, "\uE000", STRINGPREP_CONTAINS_PROHIBITED, ""},
    // Invalid UTF-8 and surrogates.
    {"Nameprep", 0, "\xC0\x80", STRINGPREP_ICONV_ERROR, ""},
    {"plain", 0, "a\xED\xA0\x80", STRINGPREP_ICONV_ERROR, ""},
    {"Nameprep", 0, "\xF4\x90\x80\x80", STRINGPREP_ICONV_ERROR, ""},
    {"trace", 0, "ab\xE2\x82", STRINGPREP_ICONV_ERROR, ""},
};

TEST(StringprepProfiles, Consequences) {
  for (const ProfileCase &c : profile_cases) {
    SCOPED_TRACE(std::string(c.profile) + " flags " + std::to_string(c.flags));
    const Utf8Outcome expected{c.rc, c.output};
    EXPECT_EQ(by_name(c.profile, c.flags, c.input), expected);
    EXPECT_EQ(in_place(c.profile, c.flags, c.input), expected);
  }
}

TEST(StringprepProfiles, FlagsAgainstEveryProfile) {
  for (const char *profile : nfkc_profiles) {
    EXPECT_EQ(by_name(profile, no_nfkc, "a").rc, STRINGPREP_FLAG_ERROR) << profile;
    EXPECT_EQ(by_name(profile, no_unassigned, "\u0221").rc, STRINGPREP_CONTAINS_UNASSIGNED);
    EXPECT_EQ(by_name(profile, no_unassigned | no_bidi, "\u0221").rc, STRINGPREP_OK);
  }
  for (const char *profile : {"plain", "trace"}) {
    EXPECT_EQ(by_name(profile, no_nfkc | no_bidi | no_unassigned, "\u0221").rc, STRINGPREP_OK);
  }
  for (const char *profile : all_profiles) {
    EXPECT_EQ(by_name(profile, 0, "\u200E").rc, STRINGPREP_CONTAINS_PROHIBITED) << profile;
    EXPECT_EQ(by_name(profile, no_bidi, "\u05D0a").rc, STRINGPREP_BIDI_BOTH_L_AND_RAL) << profile;
  }
}

TEST(StringprepProfiles, SynonymsPrepareAlike) {
  EXPECT_EQ(steps_of("iSCSI"), steps_of("ISCSIprep"));
  const std::string samples[] = {"Abc", "a b",          "\u00DF", "\u0221",
                                 "a/b", "\u05D0\u05D1", "a\u00A0"};
  for (const std::string &s : samples) {
    for (int flags : {0, no_unassigned}) {
      EXPECT_EQ(by_name("iSCSI", flags, s), by_name("ISCSIprep", flags, s));
      EXPECT_EQ(by_name("plain", flags, s), by_name("trace", flags, s));
    }
  }
}

TEST(StringprepProfile, NamesMatchExactly) {
  for (const char *name : {"nameprep", "NAMEPREP", "nodeprep", "", "Nameprep ", "iscsi"})
    EXPECT_EQ(by_name(name, 0, "a").rc, STRINGPREP_UNKNOWN_PROFILE) << name;
  const char *names[] = {"Nameprep", "KRBprep",  "Nodeprep",  "Resourceprep", "plain",
                         "trace",    "SASLprep", "ISCSIprep", "iSCSI"};
  const stringprep_profile_step *lists[] = {
      stringprep_nameprep,          stringprep_kerberos5, stringprep_xmpp_nodeprep,
      stringprep_xmpp_resourceprep, stringprep_plain,     stringprep_trace,
      stringprep_saslprep,          stringprep_iscsi,     stringprep_iscsi};
  for (std::size_t i = 0; i < std::size(names); ++i) {
    EXPECT_STREQ(stringprep_profiles[i].name, names[i]);
    EXPECT_EQ(stringprep_profiles[i].steps, lists[i]);
  }
  EXPECT_EQ(stringprep_profiles[std::size(names)].name, nullptr);
  EXPECT_EQ(stringprep_profiles[std::size(names)].steps, nullptr);
}

// The result of a long input that grows by a factor of three needs several attempts.
TEST(StringprepProfile, GrowsUntilTheResultFits) {
  std::string input, expected;
  for (int i = 0; i < 1000; ++i) {
    input += "\uFB03";  // ffi ligature: three bytes in, three code points out
    expected += "ffi";
  }
  input += "\u33C6";  // four code points, one of them three bytes long
  expected += "c\u2215kg";
  EXPECT_EQ(by_name("Nameprep", 0, input), (Utf8Outcome{STRINGPREP_OK, expected}));
}

// A string that shows what one step of a profile does: the profile prepares it to `rc`
// and `output`, and the profile without that step prepares it otherwise.  A few steps
// have a string of their own but no string shows them, since steps before or after them
// do all they would do (`hidden_by` tells which).
struct Witness {
  int flags;
  std::u32string input;
  int rc;
  std::u32string output;
  const char *hidden_by = nullptr;
};

// stringprep_4i with ample room.
Ucs4Outcome prepare_4i(const stringprep_profile_step *steps, int flags,
                       const std::u32string &input) {
  std::vector<std::uint32_t> buffer(input.begin(), input.end());
  buffer.resize(input.size() * 20 + 16);
  std::size_t length = input.size();
  const int rc = stringprep_4i(buffer.data(), &length, buffer.size(), flags, steps);
  if (rc != STRINGPREP_OK) return {rc, {}};
  return {rc, std::u32string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(length))};
}

// stringprep() on the UTF-8 form of the input, as UCS-4 again; the input holds no
// surrogate code point.
Ucs4Outcome prepare_utf8(const stringprep_profile_step *steps, int flags,
                         const std::u32string &input) {
  const std::vector<std::uint32_t> ucs4(input.begin(), input.end());
  char *utf8 =
      stringprep_ucs4_to_utf8(ucs4.data(), static_cast<ssize_t>(ucs4.size()), nullptr, nullptr);
  std::string buffer(utf8);
  std::free(utf8);
  buffer.resize(buffer.size() * 20 + 16);
  const int rc = stringprep(buffer.data(), buffer.size(), flags, steps);
  if (rc != STRINGPREP_OK) return {rc, {}};
  std::size_t length = 0;
  std::uint32_t *prepared = stringprep_utf8_to_ucs4(buffer.c_str(), -1, &length);
  const std::u32string output(prepared, prepared + length);
  std::free(prepared);
  return {rc, output};
}

std::vector<stringprep_profile_step> without_step(const stringprep_profile_step *steps,
                                                  std::size_t omitted) {
  std::vector<stringprep_profile_step> list;
  for (std::size_t i = 0; steps[i].kind != 0; ++i)
    if (i != omitted) list.push_back(steps[i]);
  list.push_back({});
  return list;
}

// Witnesses of the steps, by kind and table.
const Witness b_1{0, U"a\u00ADb", STRINGPREP_OK, U"ab"};
const Witness b_2{0, U"A", STRINGPREP_OK, U"a"};
const Witness b_3{0, U"A\u037A", STRINGPREP_OK, U"a \u0345"};    // B.2 maps U+037A
const Witness space_map{0, U"a\u200Bb", STRINGPREP_OK, U"a b"};  // B.1 would drop U+200B
const Witness nfkc{0, U"\u00AA", STRINGPREP_OK, U"a"};           // not U+FB01, which B.2 maps
const Witness c_1_1{0, U"a b", STRINGPREP_CONTAINS_PROHIBITED, U""};
const Witness c_1_2{0, U"\u1680", STRINGPREP_CONTAINS_PROHIBITED, U""};
const Witness c_2_1{0, U"a\u0007", STRINGPREP_CONTAINS_PROHIBITED, U""};
const Witness c_2_2{0, U"a\u0080", STRINGPREP_CONTAINS_PROHIBITED, U""};
const Witness c_3{0, U"\uE000", STRINGPREP_CONTAINS_PROHIBITED, U""};
const Witness c_4{0, U"\uFDD0", STRINGPREP_CONTAINS_PROHIBITED, U""};
const Witness c_5{0, U"a\xD800", STRINGPREP_CONTAINS_PROHIBITED, U""};
const Witness c_6{0, U"\uFFFD", STRINGPREP_CONTAINS_PROHIBITED, U""};
const Witness c_7{0, U"\u2FF0", STRINGPREP_CONTAINS_PROHIBITED, U""};
// Without this step the bidi step rejects U+200E.
const Witness c_8{0, U"\u200E", STRINGPREP_CONTAINS_PROHIBITED, U""};
const Witness c_9{0, U"\U000E0001", STRINGPREP_CONTAINS_PROHIBITED, U""};
const Witness nodeprep_prohibit{0, U"a@b", STRINGPREP_CONTAINS_PROHIBITED, U""};
const Witness iscsi_prohibit{0, U"a/b", STRINGPREP_CONTAINS_PROHIBITED, U""};
const Witness bidi{0, U"\u05D01", STRINGPREP_BIDI_LEADTRAIL_NOT_RAL, U""};
// The bidi tables show in that the BIDI step fails without any one of them.
const Witness bidi_prohibit{0, U"a", STRINGPREP_OK, U"a"};
const Witness bidi_ral{0, U"\u05D0a", STRINGPREP_BIDI_BOTH_L_AND_RAL, U""};
const Witness bidi_l{0, U"\u0627\u0628", STRINGPREP_OK, U"\u0627\u0628"};
const Witness unassigned{no_unassigned, U"\u0221", STRINGPREP_CONTAINS_UNASSIGNED, U""};

// clang-format off
// Steps that no string shows.  The iSCSI table prohibits all of C.1.1 and C.2.1 besides;
// SASLprep's space map takes every code point of C.1.2 before its prohibition step sees
// it, and NFKC makes none.
const Witness iscsi_c_1_1{0, U" ", STRINGPREP_CONTAINS_PROHIBITED, U"", "the iSCSI table"};
const Witness iscsi_c_2_1{0, U"\u007F", STRINGPREP_CONTAINS_PROHIBITED, U"", "the iSCSI table"};
const Witness saslprep_c_1_2{0, U"\u1680", STRINGPREP_OK, U" ", "the space map"};

const std::vector<Witness> iscsi_witnesses = {
    b_1, b_2, nfkc, iscsi_c_1_1, c_1_2, iscsi_c_2_1, c_2_2, c_3, c_4, c_5, c_6, c_7, c_8, c_9,
    iscsi_prohibit, bidi, bidi_prohibit, bidi_ral, bidi_l, unassigned};
const std::vector<Witness> plain_witnesses = {
    c_2_1, c_2_2, c_3, c_4, c_5, c_6, c_8, c_9, bidi, bidi_prohibit, bidi_ral, bidi_l};

const struct {
  const char *profile;
  std::vector<Witness> steps;  // one for each step of the profile, in list order
} step_witnesses[] = {
    {"Nameprep", {b_1, b_2, nfkc, c_1_2, c_2_2, c_3, c_4, c_5, c_6, c_7, c_8, c_9, bidi,
                  bidi_prohibit, bidi_ral, bidi_l, unassigned}},
    {"KRBprep", {b_1, b_3, nfkc, c_1_2, c_2_2, c_3, c_4, c_5, c_6, c_7, c_8, c_9, bidi,
                 bidi_prohibit, bidi_ral, bidi_l, unassigned}},
    {"Nodeprep", {b_1, b_2, nfkc, c_1_1, c_1_2, c_2_1, c_2_2, c_3, c_4, c_5, c_6, c_7, c_8, c_9,
                  nodeprep_prohibit, bidi, bidi_prohibit, bidi_ral, bidi_l, unassigned}},
    {"Resourceprep", {b_1, nfkc, c_1_2, c_2_1, c_2_2, c_3, c_4, c_5, c_6, c_7, c_8, c_9, bidi,
                      bidi_prohibit, bidi_ral, bidi_l, unassigned}},
    {"plain", plain_witnesses},
    {"trace", plain_witnesses},
    {"SASLprep", {space_map, b_1, nfkc, saslprep_c_1_2, c_2_1, c_2_2, c_3, c_4, c_5, c_6, c_7,
                  c_8, c_9, bidi, bidi_prohibit, bidi_ral, bidi_l, unassigned}},
    {"ISCSIprep", iscsi_witnesses},
    {"iSCSI", iscsi_witnesses},
};
// clang-format on

// Each step of each profile shows in the result of some string: a step missing from a
// list, one too many, or one with another table changes some result below, and so does a
// mask on a mapping or NFKC step (with FlagsAgainstEveryProfile for NFKC and unassigned
// steps).
TEST(StringprepProfiles, EveryStepShows) {
  for (const auto &[profile, witnesses] : step_witnesses) {
    const stringprep_profile_step *steps = steps_of(profile);
    std::size_t step_count = 0;
    while (steps[step_count].kind != 0) ++step_count;
    ASSERT_EQ(witnesses.size(), step_count) << profile;
    for (std::size_t i = 0; i < step_count; ++i) {
      const Witness &w = witnesses[i];
      SCOPED_TRACE(std::string(profile) + " step " + std::to_string(i));
      const Ucs4Outcome expected{w.rc, w.output};
      EXPECT_EQ(prepare_4i(steps, w.flags, w.input), expected);
      // The caller's flags other than STRINGPREP_NO_NFKC switch off no mapping or NFKC step.
      if (w.flags == 0 && w.rc == STRINGPREP_OK) {
        EXPECT_EQ(prepare_4i(steps, no_bidi | no_unassigned, w.input), expected);
      }
      if (w.input.find_first_of(U"\xD800") == std::u32string::npos) {
        EXPECT_EQ(prepare_utf8(steps, w.flags, w.input), expected);
      }
      const std::vector<stringprep_profile_step> fewer = without_step(steps, i);
      if (w.hidden_by == nullptr) {
        EXPECT_NE(prepare_4i(fewer.data(), w.flags, w.input), expected);
      } else {
        EXPECT_EQ(prepare_4i(fewer.data(), w.flags, w.input), expected) << w.hidden_by;
      }
    }
  }
}

}  // namespace
