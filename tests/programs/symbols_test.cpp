// SPDX-License-Identifier: MIT
// symbols-test: takes the address of every public function and table of the library.  A
// program that names them all links only when the library provides each one; a null
// address, which a static link never produces, ends in an assertion report.
#include <cstdio>
#include <cstdlib>

#include <xnprep/xnprep.h>

namespace {

// The check must not be folded away: each address has to reach it as a real reference.
__attribute__((noinline, noipa)) void assert_symbol_exists(const void *p) {
  // Only a null address fails. The message goes to stderr and abort ends the process abnormally,
  // so the run stops at the first null in main's order and later symbols go unchecked.
  if (p == nullptr) {
    // Every field is a constant, so the text is identical whichever symbol was null; it follows
    // the layout of a failed assert.
    std::fprintf(stderr, "%s:%d: %s: assertion \"%s\" failed\n", "", 39,
                 "void assert_symbol_exists(const void *)", "p");
    // abort rather than a return, so main never reaches its return 0 after a null.
    std::abort();
  }
}

// Lets every function, whatever its signature, be turned into a const void pointer: the template
// deduces the function type, and the explicit cast is needed because a function pointer does not
// convert to const void pointer implicitly.
template <typename Function>
const void *address_of(Function *function) {
  return reinterpret_cast<const void *>(function);
}

}  // namespace

// Returns 0 only after every address below has proved non-null; a missing definition stops the
// link instead, and a null one aborts the run.
int main() {
  // Alphabetical within each family: release, IDNA, PR29, Punycode, Stringprep, TLD,
  // UTS #46 and IDNA2008.
  assert_symbol_exists(address_of(idna_free));
  assert_symbol_exists(address_of(idna_strerror));
  assert_symbol_exists(address_of(idna_to_ascii_4i));
  assert_symbol_exists(address_of(idna_to_ascii_4z));
  assert_symbol_exists(address_of(idna_to_ascii_8z));
  assert_symbol_exists(address_of(idna_to_ascii_lz));
  assert_symbol_exists(address_of(idna_to_unicode_44i));
  assert_symbol_exists(address_of(idna_to_unicode_4z4z));
  assert_symbol_exists(address_of(idna_to_unicode_8z4z));
  assert_symbol_exists(address_of(idna_to_unicode_8z8z));
  assert_symbol_exists(address_of(idna_to_unicode_8zlz));
  assert_symbol_exists(address_of(idna_to_unicode_lzlz));
  assert_symbol_exists(address_of(pr29_4));
  assert_symbol_exists(address_of(pr29_4z));
  assert_symbol_exists(address_of(pr29_8z));
  assert_symbol_exists(address_of(pr29_strerror));
  assert_symbol_exists(address_of(punycode_decode));
  assert_symbol_exists(address_of(punycode_encode));
  assert_symbol_exists(address_of(punycode_strerror));
  assert_symbol_exists(address_of(stringprep));
  assert_symbol_exists(address_of(stringprep_4i));
  assert_symbol_exists(address_of(stringprep_4zi));
  assert_symbol_exists(address_of(stringprep_check_version));
  assert_symbol_exists(address_of(stringprep_convert));
  // Tables are passed without address_of: their names denote objects, which convert to const void
  // pointer on their own.
  assert_symbol_exists(stringprep_iscsi);
  assert_symbol_exists(stringprep_iscsi_prohibit);
  assert_symbol_exists(stringprep_kerberos5);
  assert_symbol_exists(address_of(stringprep_locale_charset));
  assert_symbol_exists(address_of(stringprep_locale_to_utf8));
  assert_symbol_exists(stringprep_nameprep);
  assert_symbol_exists(stringprep_plain);
  assert_symbol_exists(address_of(stringprep_profile));
  // Passed directly like the profile tables; only object addresses convert implicitly, so a
  // function name written this way would not compile.
  assert_symbol_exists(stringprep_profiles);
  // The RFC 3454 table objects follow in section order, A through D.
  assert_symbol_exists(stringprep_rfc3454_A_1);
  assert_symbol_exists(stringprep_rfc3454_B_1);
  assert_symbol_exists(stringprep_rfc3454_B_2);
  assert_symbol_exists(stringprep_rfc3454_B_3);
  assert_symbol_exists(stringprep_rfc3454_C_1_1);
  assert_symbol_exists(stringprep_rfc3454_C_1_2);
  assert_symbol_exists(stringprep_rfc3454_C_2_1);
  assert_symbol_exists(stringprep_rfc3454_C_2_2);
  assert_symbol_exists(stringprep_rfc3454_C_3);
  assert_symbol_exists(stringprep_rfc3454_C_4);
  assert_symbol_exists(stringprep_rfc3454_C_5);
  assert_symbol_exists(stringprep_rfc3454_C_6);
  assert_symbol_exists(stringprep_rfc3454_C_7);
  assert_symbol_exists(stringprep_rfc3454_C_8);
  assert_symbol_exists(stringprep_rfc3454_C_9);
  assert_symbol_exists(stringprep_rfc3454_D_1);
  assert_symbol_exists(stringprep_rfc3454_D_2);
  assert_symbol_exists(stringprep_saslprep);
  assert_symbol_exists(stringprep_saslprep_space_map);
  assert_symbol_exists(address_of(stringprep_strerror));
  assert_symbol_exists(stringprep_trace);
  assert_symbol_exists(address_of(stringprep_ucs4_nfkc_normalize));
  assert_symbol_exists(address_of(stringprep_ucs4_to_utf8));
  assert_symbol_exists(address_of(stringprep_unichar_to_utf8));
  assert_symbol_exists(address_of(stringprep_utf8_nfkc_normalize));
  assert_symbol_exists(address_of(stringprep_utf8_to_locale));
  assert_symbol_exists(address_of(stringprep_utf8_to_ucs4));
  assert_symbol_exists(address_of(stringprep_utf8_to_unichar));
  assert_symbol_exists(stringprep_xmpp_nodeprep);
  assert_symbol_exists(stringprep_xmpp_nodeprep_prohibit);
  assert_symbol_exists(stringprep_xmpp_resourceprep);
  assert_symbol_exists(address_of(tld_check_4));
  assert_symbol_exists(address_of(tld_check_4t));
  assert_symbol_exists(address_of(tld_check_4tz));
  assert_symbol_exists(address_of(tld_check_4z));
  assert_symbol_exists(address_of(tld_check_8z));
  assert_symbol_exists(address_of(tld_check_lz));
  assert_symbol_exists(address_of(tld_default_table));
  assert_symbol_exists(address_of(tld_get_4));
  assert_symbol_exists(address_of(tld_get_4z));
  assert_symbol_exists(address_of(tld_get_table));
  assert_symbol_exists(address_of(tld_get_z));
  assert_symbol_exists(address_of(tld_strerror));
  // The IDNA2008 and UTS #46 entry points carry the xnprep_ prefix; these eight close the list.
  assert_symbol_exists(address_of(xnprep_idna2008_check_label));
  assert_symbol_exists(address_of(xnprep_idna2008_check_name));
  assert_symbol_exists(address_of(xnprep_idna2008_strerror));
  assert_symbol_exists(address_of(xnprep_uts46_error_name));
  assert_symbol_exists(address_of(xnprep_uts46_strerror));
  assert_symbol_exists(address_of(xnprep_uts46_to_ascii));
  assert_symbol_exists(address_of(xnprep_uts46_to_unicode));
  assert_symbol_exists(address_of(xnprep_uts46_unicode_version));
  // Reached only when no call above aborted.
  return 0;
}
