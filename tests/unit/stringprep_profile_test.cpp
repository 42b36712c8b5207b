// The shipped profiles, through stringprep_profile (by name) and stringprep (in place): the
// consequences of their step lists and of the engine's mask rule.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <xnprep/stringprep.h>

namespace {

constexpr int no_nfkc = STRINGPREP_NO_NFKC;
constexpr int no_bidi = STRINGPREP_NO_BIDI;
constexpr int no_unassigned = STRINGPREP_NO_UNASSIGNED;

const char *const nfkc_profiles[] = {"Nameprep", "KRBprep",   "Nodeprep", "Resourceprep",
                                     "SASLprep", "ISCSIprep", "iSCSI"};
const char *const all_profiles[] = {"Nameprep", "KRBprep",  "Nodeprep",  "Resourceprep", "plain",
                                    "trace",    "SASLprep", "ISCSIprep", "iSCSI"};

struct Outcome {
  int rc;
  std::string output;
  bool operator==(const Outcome &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Outcome &o) {
  os << "rc " << o.rc << " \"";
  for (unsigned char c : o.output) os << "\\x" << std::hex << int(c) << std::dec;
  return os << "\"";
}

Outcome by_name(const char *profile, int flags, const std::string &input) {
  char *out = reinterpret_cast<char *>(1);  // must stay untouched on failure
  const int rc = stringprep_profile(input.c_str(), &out, profile, flags);
  if (rc != STRINGPREP_OK) {
    EXPECT_EQ(out, reinterpret_cast<char *>(1)) << profile;
    return {rc, ""};
  }
  Outcome outcome{rc, out};
  std::free(out);
  return outcome;
}

const stringprep_profile_step *steps_of(const char *name) {
  for (const stringprep_profile_entry *e = stringprep_profiles; e->name != nullptr; ++e)
    if (std::strcmp(e->name, name) == 0) return e->steps;
  return nullptr;
}

// stringprep() in a buffer with ample room gives the same result as stringprep_profile.
Outcome in_place(const char *profile, int flags, const std::string &input) {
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
    const Outcome expected{c.rc, c.output};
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
  EXPECT_EQ(by_name("Nameprep", 0, input), (Outcome{STRINGPREP_OK, expected}));
}

// Step counts and the masks of the lists, which decide the mask rule's consequences.
TEST(StringprepProfiles, StepLists) {
  const struct {
    const stringprep_profile_step *steps;
    std::size_t count;
  } lists[] = {{stringprep_nameprep, 17},      {stringprep_kerberos5, 17},
               {stringprep_xmpp_nodeprep, 20}, {stringprep_xmpp_resourceprep, 17},
               {stringprep_plain, 12},         {stringprep_trace, 12},
               {stringprep_saslprep, 18},      {stringprep_iscsi, 20}};
  for (const auto &list : lists) {
    std::size_t n = 0;
    while (list.steps[n].kind != 0) {
      const stringprep_profile_step &step = list.steps[n];
      const bool has_table = step.kind != STRINGPREP_NFKC && step.kind != STRINGPREP_BIDI;
      EXPECT_EQ(step.table != nullptr, has_table);
      if (step.kind == STRINGPREP_UNASSIGNED_TABLE) {
        EXPECT_EQ(step.flags, 0xFFFFFFFBu);
      }
      if (step.kind == STRINGPREP_NFKC || step.kind == STRINGPREP_MAP_TABLE ||
          step.kind == STRINGPREP_PROHIBIT_TABLE || step.kind == STRINGPREP_BIDI) {
        EXPECT_EQ(step.flags, 0u);
      }
      ++n;
    }
    EXPECT_EQ(n, list.count);
    EXPECT_EQ(list.steps[n].flags, 0u);
    EXPECT_EQ(list.steps[n].table, nullptr);
    EXPECT_EQ(list.steps[n].row_count, 0u);
  }
  EXPECT_EQ(stringprep_kerberos5[1].table, stringprep_rfc3454_B_3);
  EXPECT_EQ(stringprep_nameprep[13].flags, 0xFFFFFFFDu);
  EXPECT_EQ(stringprep_iscsi[17].flags, 0xFFFFFFFDu);
  EXPECT_EQ(stringprep_xmpp_nodeprep[17].flags, 0u);
  EXPECT_EQ(stringprep_iscsi[14].table, stringprep_iscsi_prohibit);
  EXPECT_EQ(stringprep_iscsi[14].row_count, std::size_t{STRINGPREP_ISCSI_PROHIBIT_ROWS});
  EXPECT_EQ(stringprep_saslprep[0].table, stringprep_saslprep_space_map);
}

}  // namespace
