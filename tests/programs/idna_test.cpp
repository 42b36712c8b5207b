// SPDX-License-Identifier: MIT
// idna-test: ToASCII and ToUnicode of single labels against the sample strings of
// RFC 3492 section 7.1 and a few more vectors.
#include <strings.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include <xnprep/idna.h>
#include <xnprep/stringprep.h>

#include "harness.hpp"

namespace {

// One row per label: the code points to encode, the ACE form they should give, the flags for both
// conversions, and the exact return codes idna_to_ascii_4i and idna_to_unicode_44i must yield. A
// row whose ToASCII is expected to fail still exercises ToUnicode, because that half decodes
// expected_ace rather than the ToASCII output.
struct idna_test_vector {
  // Printed only in verbose mode; it plays no part in any comparison.
  const char *name;
  // Count of code points in input that belong to the label. It is passed as the length to ToASCII
  // and must equal ToUnicode's output length on success, so it has to match the number of values
  // listed, as 17 does for the first row.
  std::uint64_t input_length;
  // Fixed room for 100 code points; entries past input_length are zero-filled by the initializer
  // and never read. The unicode buffer in test_run has the same capacity.
  std::uint32_t input[100];
  // Compared with the ToASCII result ignoring case, then decoded to UCS-4 to serve as ToUnicode's
  // input.
  const char *expected_ace;
  // Passed unchanged to both conversions; every row uses 0.
  std::int32_t flags;
  // Any other return code from idna_to_ascii_4i fails the row and skips the rest of it.
  std::int32_t expected_ascii_rc;
  // Checked the same way for idna_to_unicode_44i; the output comparison that follows depends on
  // whether this is IDNA_SUCCESS.
  std::int32_t expected_unicode_rc;
};

// clang-format off
const idna_test_vector idna_test_vectors[] = {
    {"Arabic (Egyptian)",
     17,
     {
         0x0644, 0x064A, 0x0647, 0x0645, 0x0627, 0x0628, 0x062A, 0x0643,
         0x0644, 0x0645, 0x0648, 0x0634, 0x0639, 0x0631, 0x0628, 0x064A,
         0x061F,
     },
     "xn--egbpdaj6bu4bxfgehfvwxn",
     0,
     IDNA_SUCCESS,
     IDNA_SUCCESS},
    {"Chinese (simplified)",
     9,
     {
         0x4ED6, 0x4EEC, 0x4E3A, 0x4EC0, 0x4E48, 0x4E0D, 0x8BF4, 0x4E2D,
         0x6587,
     },
     "xn--ihqwcrb4cv8a8dqg056pqjye",
     0,
     IDNA_SUCCESS,
     IDNA_SUCCESS},
    {"Chinese (traditional)",
     9,
     {
         0x4ED6, 0x5011, 0x7232, 0x4EC0, 0x9EBD, 0x4E0D, 0x8AAA, 0x4E2D,
         0x6587,
     },
     "xn--ihqwctvzc91f659drss3x8bo0yb",
     0,
     IDNA_SUCCESS,
     IDNA_SUCCESS},
    {"Czech: Pro[CCARON]prost[ECARON]nemluv[IACUTE][CCARON]esky",
     22,
     {
         0x0050, 0x0072, 0x006F, 0x010D, 0x0070, 0x0072, 0x006F, 0x0073,
         0x0074, 0x011B, 0x006E, 0x0065, 0x006D, 0x006C, 0x0075, 0x0076,
         0x00ED, 0x010D, 0x0065, 0x0073, 0x006B, 0x0079,
     },
     "xn--Proprostnemluvesky-uyb24dma41a",
     0,
     IDNA_SUCCESS,
     IDNA_SUCCESS},
    {"Hebrew",
     22,
     {
         0x05DC, 0x05DE, 0x05D4, 0x05D4, 0x05DD, 0x05E4, 0x05E9, 0x05D5,
         0x05D8, 0x05DC, 0x05D0, 0x05DE, 0x05D3, 0x05D1, 0x05E8, 0x05D9,
         0x05DD, 0x05E2, 0x05D1, 0x05E8, 0x05D9, 0x05EA,
     },
     "xn--4dbcagdahymbxekheh6e0a7fei0b",
     0,
     IDNA_SUCCESS,
     IDNA_SUCCESS},
    {"Hindi (Devanagari)",
     30,
     {
         0x092F, 0x0939, 0x0932, 0x094B, 0x0917, 0x0939, 0x093F, 0x0928,
         0x094D, 0x0926, 0x0940, 0x0915, 0x094D, 0x092F, 0x094B, 0x0902,
         0x0928, 0x0939, 0x0940, 0x0902, 0x092C, 0x094B, 0x0932, 0x0938,
         0x0915, 0x0924, 0x0947, 0x0939, 0x0948, 0x0902,
     },
     "xn--i1baa7eci9glrd9b2ae1bj0hfcgg6iyaf8o0a1dig0cd",
     0,
     IDNA_SUCCESS,
     IDNA_SUCCESS},
    {"Japanese (kanji and hiragana)",
     18,
     {
         0x306A, 0x305C, 0x307F, 0x3093, 0x306A, 0x65E5, 0x672C, 0x8A9E,
         0x3092, 0x8A71, 0x3057, 0x3066, 0x304F, 0x308C, 0x306A, 0x3044,
         0x306E, 0x304B,
     },
     "xn--n8jok5ay5dzabd5bym9f0cm5685rrjetr6pdxa",
     0,
     IDNA_SUCCESS,
     IDNA_SUCCESS},
    {"Korean (Hangul syllables)",
     24,
     {
         0xC138, 0xACC4, 0xC758, 0xBAA8, 0xB4E0, 0xC0AC, 0xB78C, 0xB4E4,
         0xC774, 0xD55C, 0xAD6D, 0xC5B4, 0xB97C, 0xC774, 0xD574, 0xD55C,
         0xB2E4, 0xBA74, 0xC5BC, 0xB9C8, 0xB098, 0xC88B, 0xC744, 0xAE4C,
     },
     "xn--989aomsvi5e83db1d2a355cv1e0vak1dwrv93d5xbh15a0dt30a5jpsd879ccm6fea98c",
     0,
     IDNA_PUNYCODE_ERROR,
     IDNA_PUNYCODE_ERROR},
    {"Russian (Cyrillic)",
     28,
     {
         0x043F, 0x043E, 0x0447, 0x0435, 0x043C, 0x0443, 0x0436, 0x0435,
         0x043E, 0x043D, 0x0438, 0x043D, 0x0435, 0x0433, 0x043E, 0x0432,
         0x043E, 0x0440, 0x044F, 0x0442, 0x043F, 0x043E, 0x0440, 0x0443,
         0x0441, 0x0441, 0x043A, 0x0438,
     },
     "xn--b1abfaaepdrnnbgefbadotcwatmq2g4l",
     0,
     IDNA_SUCCESS,
     IDNA_SUCCESS},
    {"Spanish: Porqu[EACUTE]nopuedensimplementehablarenEspa[NTILDE]ol",
     40,
     {
         0x0050, 0x006F, 0x0072, 0x0071, 0x0075, 0x00E9, 0x006E, 0x006F,
         0x0070, 0x0075, 0x0065, 0x0064, 0x0065, 0x006E, 0x0073, 0x0069,
         0x006D, 0x0070, 0x006C, 0x0065, 0x006D, 0x0065, 0x006E, 0x0074,
         0x0065, 0x0068, 0x0061, 0x0062, 0x006C, 0x0061, 0x0072, 0x0065,
         0x006E, 0x0045, 0x0073, 0x0070, 0x0061, 0x00F1, 0x006F, 0x006C,
     },
     "xn--PorqunopuedensimplementehablarenEspaol-fmd56a",
     0,
     IDNA_SUCCESS,
     IDNA_SUCCESS},
    {"Vietnamese",
     31,
     {
         0x0054, 0x1EA1, 0x0069, 0x0073, 0x0061, 0x006F, 0x0068, 0x1ECD,
         0x006B, 0x0068, 0x00F4, 0x006E, 0x0067, 0x0074, 0x0068, 0x1EC3,
         0x0063, 0x0068, 0x1EC9, 0x006E, 0x00F3, 0x0069, 0x0074, 0x0069,
         0x1EBF, 0x006E, 0x0067, 0x0056, 0x0069, 0x1EC7, 0x0074,
     },
     "xn--TisaohkhngthchnitingVit-kjcr8268qyxafd2f1b9g",
     0,
     IDNA_SUCCESS,
     IDNA_SUCCESS},
    {"Japanese 3[NEN]B[GUMI][KINPACHI][SENSEI]",
     8,
     {
         0x0033, 0x5E74, 0x0042, 0x7D44, 0x91D1, 0x516B, 0x5148, 0x751F,
     },
     "xn--3B-ww4c5e180e575a65lsy2b",
     0,
     IDNA_SUCCESS,
     IDNA_SUCCESS},
    {"Japanese [RIKOTA][HESUNA]-with-SUPER-MONKEYS",
     24,
     {
         0x5B89, 0x5BA4, 0x5948, 0x7F8E, 0x6075, 0x002D, 0x0077, 0x0069,
         0x0074, 0x0068, 0x002D, 0x0053, 0x0055, 0x0050, 0x0045, 0x0052,
         0x002D, 0x004D, 0x004F, 0x004E, 0x004B, 0x0045, 0x0059, 0x0053,
     },
     "xn---with-SUPER-MONKEYS-pc58ag80a8qai00g7n9n",
     0,
     IDNA_SUCCESS,
     IDNA_SUCCESS},
    {"Japanese Hello-Another-Way-[SOREZORE][NO][BASHO]",
     25,
     {
         0x0048, 0x0065, 0x006C, 0x006C, 0x006F, 0x002D, 0x0041, 0x006E,
         0x006F, 0x0074, 0x0068, 0x0065, 0x0072, 0x002D, 0x0057, 0x0061,
         0x0079, 0x002D, 0x305D, 0x308C, 0x305E, 0x308C, 0x306E, 0x5834,
         0x6240,
     },
     "xn--Hello-Another-Way--fc4qua05auwb3674vfr0b",
     0,
     IDNA_SUCCESS,
     IDNA_SUCCESS},
    {"Japanese [HITOTSU][YANE][NO][SHITA]2",
     8,
     {
         0x3072, 0x3068, 0x3064, 0x5C4B, 0x6839, 0x306E, 0x4E0B, 0x0032,
     },
     "xn--2-u9tlzr9756bt3uc0v",
     0,
     IDNA_SUCCESS,
     IDNA_SUCCESS},
    {"Japanese Maji[DE]Koi[SURU]5[BYOU][MAE]",
     13,
     {
         0x004D, 0x0061, 0x006A, 0x0069, 0x3067, 0x004B, 0x006F, 0x0069,
         0x3059, 0x308B, 0x0035, 0x79D2, 0x524D,
     },
     "xn--MajiKoi5-783gue6qz075azm5e",
     0,
     IDNA_SUCCESS,
     IDNA_SUCCESS},
    {"Japanese [PAFII]de[RUNBA]",
     9,
     {
         0x30D1, 0x30D5, 0x30A3, 0x30FC, 0x0064, 0x0065, 0x30EB, 0x30F3,
         0x30D0,
     },
     "xn--de-jg4avhby1noc0d",
     0,
     IDNA_SUCCESS,
     IDNA_SUCCESS},
    {"Japanese [SONO][SUPIIDO][DE]",
     7,
     {
         0x305D, 0x306E, 0x30B9, 0x30D4, 0x30FC, 0x30C9, 0x3067,
     },
     "xn--d9juau41awczczp",
     0,
     IDNA_SUCCESS,
     IDNA_SUCCESS},
    {"Greek",
     8,
     {
         0x03B5, 0x03BB, 0x03BB, 0x03B7, 0x03BD, 0x03B9, 0x03BA, 0x03AC,
     },
     "xn--hxargifdar",
     0,
     IDNA_SUCCESS,
     IDNA_SUCCESS},
    {"Maltese (Malti)",
     10,
     {
         0x0062, 0x006F, 0x006E, 0x0121, 0x0075, 0x0073, 0x0061, 0x0127,
         0x0127, 0x0061,
     },
     "xn--bonusaa-5bb1da",
     0,
     IDNA_SUCCESS,
     IDNA_SUCCESS},
    {"Russian (Cyrillic)",
     28,
     {
         0x043F, 0x043E, 0x0447, 0x0435, 0x043C, 0x0443, 0x0436, 0x0435,
         0x043E, 0x043D, 0x0438, 0x043D, 0x0435, 0x0433, 0x043E, 0x0432,
         0x043E, 0x0440, 0x044F, 0x0442, 0x043F, 0x043E, 0x0440, 0x0443,
         0x0441, 0x0441, 0x043A, 0x0438,
     },
     "xn--b1abfaaepdrnnbgefbadotcwatmq2g4l",
     0,
     IDNA_SUCCESS,
     IDNA_SUCCESS},
    {"ToASCII() with ACE prefix",
     7,
     {
         0x0078, 0x006E, 0x002D, 0x002D, 0x0066, 0x006F, 0x3067,
     },
     "xn--too long too long too long too long too long too long too long too long too long too long ",
     0,
     IDNA_CONTAINS_ACE_PREFIX,
     IDNA_INVALID_LENGTH},
};
// clang-format on

}  // namespace

// Runs each vector through ToASCII and then through ToUnicode on the expected ACE string,
// recording every mismatch with test_fail and moving on to the next vector, so one bad row never
// hides the others.
void test_run(void) {
  // ToASCII's output; idna_to_ascii_4i is given no size for it, so it must hold the longest result
  // any vector produces.
  char ascii[100];
  std::uint32_t unicode[100];
  // Holds the decoded expected_ace of the current vector. It outlives one iteration so an early
  // continue can leave it allocated: it is released just before the next decode and once more
  // after the loop.
  std::uint32_t *converted = nullptr;
  // Number of code points in converted, set by stringprep_utf8_to_ucs4.
  std::size_t len = 0;

  unsigned i = 0;
  for (const idna_test_vector &v : idna_test_vectors) {
    // Taken before the increment so the reported number stays right for every continue below.
    const unsigned entry = i++;
    if (test_verbose) {
      std::printf("IDNA entry %u: %s\n", entry, v.name);
      std::printf("in:\n");
      test_print_ucs4(v.input, v.input_length);
    }

    // Encodes the raw code points with an explicit length, so input needs no terminator.
    int rc = idna_to_ascii_4i(v.input, v.input_length, ascii, v.flags);
    // A wrong return code skips both the ACE comparison and the ToUnicode half of this vector.
    if (rc != v.expected_ascii_rc) {
      test_fail("IDNA entry %u failed: %d\n", entry, rc);
      if (test_verbose) std::printf("FATAL\n");
      continue;
    }
    if (test_verbose) {
      if (rc == IDNA_SUCCESS) {
        std::printf("computed out: %s\n", ascii);
        std::printf("expected out: %s\n", v.expected_ace);
      } else {
        std::printf("returned %d expected %d\n", rc, v.expected_ascii_rc);
      }
    }
    // Nameprep lowers the letters that some expected forms keep in upper case.
    if (rc == IDNA_SUCCESS && (std::strlen(v.expected_ace) != std::strlen(ascii) ||
                               strcasecmp(v.expected_ace, ascii) != 0)) {
      // Recorded but not fatal: ToUnicode is still tried for this vector.
      test_fail("IDNA entry %u failed\n", entry);
      if (test_verbose) std::printf("ERROR\n");
    } else if (test_verbose) {
      std::printf("OK\n");
    }

    // Releases the previous vector's decoded string before the pointer is reused; this also covers
    // vectors that left early through continue.
    idna_free(converted);
    // ToUnicode starts from expected_ace, not from ascii, so the last row, whose ToASCII must
    // fail, still tests decoding.
    converted = stringprep_utf8_to_ucs4(v.expected_ace, -1, &len);
    // Without the UCS-4 form there is nothing to decode, so the ToUnicode half is skipped.
    if (converted == nullptr) {
      test_fail("IDNA entry %u failed: stringprep_utf8_to_ucs4\n", entry);
      continue;
    }
    if (test_verbose) {
      // Prints the byte count next to the code point count; for an all-ASCII ACE string the two
      // are equal.
      std::printf("in: %s (%d==%d)\n", v.expected_ace,
                  static_cast<int>(std::strlen(v.expected_ace)), static_cast<int>(len));
      test_print_ucs4(converted, len);
    }

    // In: the capacity of unicode, 100. Out: the number of code points ToUnicode wrote.
    std::size_t len2 = sizeof unicode / sizeof unicode[0];
    rc = idna_to_unicode_44i(converted, len, unicode, &len2, v.flags);
    if (test_verbose) {
      // The expected length is input_length on success but len otherwise, since a failing
      // ToUnicode must hand back its input unchanged.
      std::printf("expected out (%lu):\n",
                  static_cast<unsigned long>(rc == IDNA_SUCCESS ? v.input_length : len));
      if (rc == IDNA_SUCCESS)
        test_print_ucs4(v.input, v.input_length);
      else
        test_print_ucs4(converted, len);
      std::printf("computed out (%d):\n", static_cast<int>(len2));
      test_print_ucs4(unicode, len2);
    }
    // Checked before the contents, because which buffer the output is compared with depends on
    // this code.
    if (rc != v.expected_unicode_rc) {
      test_fail("IDNA entry %u failed: %d\n", entry, rc);
      if (test_verbose) std::printf("FATAL\n");
      continue;
    }

    // On failure ToUnicode must have handed back its input.
    const bool matches =
        rc == IDNA_SUCCESS
            ? len2 == v.input_length &&
                  std::memcmp(unicode, v.input, sizeof(unicode[0]) * len2) == 0
            : len2 == len && std::memcmp(unicode, converted, sizeof(unicode[0]) * len) == 0;
    // For example, the Korean row expects IDNA_PUNYCODE_ERROR, so len2 must equal len, which is 73
    // for its 73-character ACE string, and unicode must repeat converted exactly.
    if (!matches) {
      if (test_verbose) {
        if (rc == IDNA_SUCCESS)
          std::printf("len=%d len2=%d\n", static_cast<int>(len2), static_cast<int>(v.input_length));
        else
          std::printf("len=%d len2=%d\n", static_cast<int>(len), static_cast<int>(len2));
      }
      // Recorded without stopping the loop.
      test_fail("IDNA entry %u failed\n", entry);
      if (test_verbose) std::printf("ERROR\n");
    } else if (test_verbose) {
      std::printf("OK\n\n");
    }
  }

  // Frees the last vector's decoded string, which no later iteration releases.
  idna_free(converted);
}
