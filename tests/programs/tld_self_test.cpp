// SPDX-License-Identifier: MIT
// Self-test of the TLD checks: the interface with null, empty and edge arguments, TLD
// extraction from several spellings of one name, and two vectors checked against the
// "fr" table.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include <xnprep/release.h>
#include <xnprep/tld.h>

#include "harness.hpp"

namespace {

// One check of a table against a name: `in` and `inlen` go to tld_check_4t with the table
// tld_default_table returns for `tld`, and `utf8_text` goes to tld_check_8z; both calls must
// return expected_rc.
struct tld_test_vector {
  const char *description;
  const char *tld;
  const char *utf8_text;
  std::size_t inlen;
  std::uint32_t in[100];  // unused slots are zero, so `in` is zero-terminated too
  tld_rc expected_rc;
  // Compared only when expected_rc is TLD_INVALID; for any other code the reported position is
  // ignored.
  std::size_t expected_errpos;
};

// Entry 0 also serves as the known-valid input in check_interface. Entry 1 begins with the same
// three code points as entry 0, and the test requires the check to stop at index 3, the fourth
// code point.
const tld_test_vector tld_test_vectors[] = {
    {"Simple valid French domain", "fr", "example.fr", 3, {0xE0, 0xE2, 0xE6}, TLD_SUCCESS, 0},
    {"Simple invalid French domain",
     "fr",
     "\xC2\xAA"
     "example.fr",
     5,
     {0xE0, 0xE2, 0xE6, 0x4711, 0x42},
     TLD_INVALID,
     3},
};

// A caller's table that must take precedence over the built-in "fr".
const tld_table tld_test_override_fr = {"fr", "2.0", 0, nullptr};
// Ends in nullptr, which terminates the list of tables passed to tld_default_table.
const tld_table *tld_test_override_tables[] = {&tld_test_override_fr, nullptr};

// Zero-terminated so the z-variants can read it; callers of the counted variants pass 6 to leave
// the terminator out.
const std::uint32_t sjd_se[] = {'s', 'j', 'd', '.', 's', 'e', 0};

const char *printable(const char *text) {
  return text != nullptr ? text : "(null)";
}

bool is_se(const char *tld) {
  return tld != nullptr && std::strcmp(tld, "se") == 0;
}

// Fails unless the "fr" table found through the given list exists and its version string equals
// `version` exactly.
void check_default_fr(const tld_table **tables, const char *version) {
  const tld_table *table = tld_default_table("fr", tables);
  if (table == nullptr)
    test_fail("FAIL: tld_default_table (\"fr\", NULL) == NULL\n");
  else if (table->version == nullptr)
    test_fail("FAIL: tld_default_table (\"fr\", NULL)->version == NULL\n");
  else if (std::strcmp(table->version, version) != 0)
    test_fail("FAIL: tld_default_table (\"fr\", NULL)->version = \"%s\" != \"%s\"\n",
              table->version, version);
}

// Edge arguments: null or unknown names must give no table, null or zero-length input must give
// TLD_NODATA, and a null table or plain input such as "foo" must pass.
void check_interface() {
  const tld_test_vector &valid = tld_test_vectors[0];
  char *out;
  tld_rc rc;

  if (tld_get_table(nullptr, nullptr) != nullptr)
    test_fail("FAIL: tld_get_table (NULL, NULL) != NULL\n");
  if (tld_get_table("nonexisting", nullptr) != nullptr)
    test_fail("FAIL: tld_get_table (\"nonexisting\", NULL) != NULL\n");
  if (tld_default_table(nullptr, nullptr) != nullptr)
    test_fail("FAIL: tld_default_table (NULL, NULL) != NULL\n");
  // Without a list the built-in "fr" table, version "1.0", is expected; with the override list its
  // "2.0" table must win.
  check_default_fr(nullptr, "1.0");
  check_default_fr(tld_test_override_tables, "2.0");

  rc = tld_get_4(nullptr, 42, &out);
  if (rc != TLD_NODATA) test_fail("FAIL: tld_get_4 (NULL, 42, &out) != TLD_NODATA: %d\n", rc);
  // A non-null buffer with length 0 must be treated the same as no data at all.
  rc = tld_get_4(valid.in, 0, &out);
  if (rc != TLD_NODATA) test_fail("FAIL: tld_get_4 (NULL, 42, &out) != TLD_NODATA: %d\n", rc);

  rc = tld_check_4t(valid.in, valid.inlen, nullptr, nullptr);
  if (rc != TLD_SUCCESS) test_fail("FAIL: tld_check_4t (tld=NULL) != TLD_SUCCESS: %d\n", rc);
  rc = tld_check_4z(nullptr, nullptr, nullptr);
  if (rc != TLD_NODATA) test_fail("FAIL: tld_check_4z (NULL) != TLD_NODATA: %d\n", rc);
  // Reads valid.in up to its first zero, which the zero-filled tail of the array supplies.
  rc = tld_check_4z(valid.in, nullptr, nullptr);
  if (rc != TLD_SUCCESS) test_fail("FAIL: tld_check_4z (in) != TLD_SUCCESS: %d\n", rc);
  rc = tld_check_8z(nullptr, nullptr, nullptr);
  if (rc != TLD_NODATA) test_fail("FAIL: tld_check_8z (NULL) != TLD_NODATA: %d\n", rc);
  rc = tld_check_lz(nullptr, nullptr, nullptr);
  if (rc != TLD_NODATA) test_fail("FAIL: tld_check_lz (NULL) != TLD_NODATA: %d\n", rc);
  rc = tld_check_lz("foo", nullptr, nullptr);
  if (rc != TLD_SUCCESS) test_fail("FAIL: tld_check_lz (\"foo\") != TLD_SUCCESS: %d\n", rc);
}

// The TLD is the label after the last dot, so each spelling here, whether deep or with a leading
// dot, must yield "se". The returned string belongs to the caller and is released with idna_free.
void check_extraction() {
  char *out = nullptr;
  tld_rc rc = tld_get_4(sjd_se, 6, &out);
  if (rc != TLD_OK) test_fail("FAIL: tld_get_4 (in, 6, &out) != TLD_OK: %d\n", rc);
  if (!is_se(out)) test_fail("FAIL: tld_get_4 (in, 6, &out): %s\n", printable(out));
  idna_free(out);

  // Reset so that a call which does not set `out` leaves nullptr, which printable reports as
  // "(null)" rather than the previous result.
  out = nullptr;
  rc = tld_get_4z(sjd_se, &out);
  if (rc != TLD_OK) test_fail("FAIL: tld_get_4z (in, &out) != TLD_OK: %d\n", rc);
  if (!is_se(out)) test_fail("FAIL: tld_get_4z (in, &out): %s\n", printable(out));
  idna_free(out);

  for (const char *name : {"sjd.se", "foo.bar.baz.sjd.se", ".sjd.se", ".se"}) {
    out = nullptr;
    rc = tld_get_z(name, &out);
    if (rc != TLD_OK) test_fail("FAIL: tld_get_z (\"%s\", &out) != TLD_OK: %d\n", name, rc);
    if (!is_se(out)) test_fail("FAIL: tld_get_z (\"%s\", &out): %s\n", name, printable(out));
    idna_free(out);
  }
}

// Stops at the first failure: a missing table or a wrong return code skips the errpos check and
// the UTF-8 check for this vector.
void check_vector(unsigned i, const tld_test_vector &vector) {
  if (test_verbose) {
    std::printf("TLD entry %u: %s\n", i, vector.description);
    std::printf("in:\n");
    test_print_ucs4(vector.in, vector.inlen);
  }

  const tld_table *table = tld_default_table(vector.tld, nullptr);
  if (table == nullptr) {
    test_fail("TLD entry %u tld_get_table (%s)\n", i, vector.tld);
    if (test_verbose) std::printf("FATAL\n");
    return;
  }

  std::size_t errpos = 0;
  // errpos is read back only when the check reports TLD_INVALID.
  tld_rc rc = tld_check_4t(vector.in, vector.inlen, &errpos, table);
  if (rc != vector.expected_rc) {
    test_fail("TLD entry %u failed: %d\n", i, rc);
    if (test_verbose) std::printf("FATAL\n");
    return;
  }
  if (test_verbose) std::printf("returned %d expected %d\n", rc, vector.expected_rc);

  if (rc == TLD_INVALID) {
    if (test_verbose)
      std::printf("returned errpos %ld expected errpos %ld\n", static_cast<long>(errpos),
                  static_cast<long>(vector.expected_errpos));
    if (errpos != vector.expected_errpos) {
      test_fail("TLD entry %u failed because errpos %ld != %ld\n", i,
                static_cast<long>(vector.expected_errpos), static_cast<long>(errpos));
      if (test_verbose) std::printf("ERROR\n");
    }
  } else if (test_verbose) {
    std::printf("OK\n");
  }

  // The UTF-8 spelling is checked with no table list and must return the same expected code;
  // errpos is written again but not compared here.
  rc = tld_check_8z(vector.utf8_text, &errpos, nullptr);
  if (rc != vector.expected_rc) {
    test_fail("TLD entry %u failed\n", i);
    if (test_verbose) std::printf("ERROR\n");
  }
  if (test_verbose) std::printf("TLD entry %u tld_check_8z (%s)\n", i, vector.utf8_text);
}

}  // namespace

// Entry point called by the harness; vectors are numbered from 0 in the messages.
void test_run(void) {
  check_interface();
  check_extraction();
  unsigned i = 0;
  for (const auto &vector : tld_test_vectors) check_vector(i++, vector);
}
