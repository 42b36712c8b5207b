// The profiles shipped with the library, as step lists for the engine, and the list of
// their names.
#include <cstdint>

#include <xnprep/stringprep.h>

namespace {

// Step masks: a step with a non-zero mask is skipped when the caller's flags share a bit with
// it (only NFKC, mapping and unassigned steps read theirs).
constexpr std::uint32_t not_bidi = 0xFFFFFFFD;        // every flag but STRINGPREP_NO_BIDI
// In 32 bits this constant differs from all-ones only in the bit of value 4, while not_bidi
// differs only in the bit of value 2. So flags & not_unassigned is zero just for flags of 0 or 4.
// For example, flags 4 gives 0, flags 2 gives 2, and flags 6 gives 2. Only
// STRINGPREP_UNASSIGNED_TABLE steps carry this mask. Nameprep, KRBprep, Nodeprep, Resourceprep,
// SASLprep and iSCSI each have one such step, always the last before the terminator. plain and
// trace have none.
constexpr std::uint32_t not_unassigned = 0xFFFFFFFB;  // every flag but STRINGPREP_NO_UNASSIGNED

}  // namespace

// One step per line, so that the lists read as tables.
// clang-format off
extern "C" {

// Nameprep (RFC 3491).
constexpr stringprep_profile_step stringprep_nameprep[] = {
    {STRINGPREP_MAP_TABLE, 0, stringprep_rfc3454_B_1, STRINGPREP_RFC3454_B_1_ROWS},
    {STRINGPREP_MAP_TABLE, 0, stringprep_rfc3454_B_2, STRINGPREP_RFC3454_B_2_ROWS},
    {STRINGPREP_NFKC, 0, nullptr, 0},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_1_2, STRINGPREP_RFC3454_C_1_2_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_2_2, STRINGPREP_RFC3454_C_2_2_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_3, STRINGPREP_RFC3454_C_3_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_4, STRINGPREP_RFC3454_C_4_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_5, STRINGPREP_RFC3454_C_5_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_6, STRINGPREP_RFC3454_C_6_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_7, STRINGPREP_RFC3454_C_7_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_8, STRINGPREP_RFC3454_C_8_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_9, STRINGPREP_RFC3454_C_9_ROWS},
    {STRINGPREP_BIDI, 0, nullptr, 0},
    {STRINGPREP_BIDI_PROHIBIT_TABLE, not_bidi, stringprep_rfc3454_C_8, STRINGPREP_RFC3454_C_8_ROWS},
    {STRINGPREP_BIDI_RAL_TABLE, 0, stringprep_rfc3454_D_1, STRINGPREP_RFC3454_D_1_ROWS},
    {STRINGPREP_BIDI_L_TABLE, 0, stringprep_rfc3454_D_2, STRINGPREP_RFC3454_D_2_ROWS},
    {STRINGPREP_UNASSIGNED_TABLE, not_unassigned, stringprep_rfc3454_A_1, STRINGPREP_RFC3454_A_1_ROWS},
    {},
};

// KRBprep: Nameprep with the case folding of B.3, which does not anticipate NFKC.
constexpr stringprep_profile_step stringprep_kerberos5[] = {
    {STRINGPREP_MAP_TABLE, 0, stringprep_rfc3454_B_1, STRINGPREP_RFC3454_B_1_ROWS},
    {STRINGPREP_MAP_TABLE, 0, stringprep_rfc3454_B_3, STRINGPREP_RFC3454_B_3_ROWS},
    {STRINGPREP_NFKC, 0, nullptr, 0},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_1_2, STRINGPREP_RFC3454_C_1_2_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_2_2, STRINGPREP_RFC3454_C_2_2_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_3, STRINGPREP_RFC3454_C_3_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_4, STRINGPREP_RFC3454_C_4_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_5, STRINGPREP_RFC3454_C_5_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_6, STRINGPREP_RFC3454_C_6_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_7, STRINGPREP_RFC3454_C_7_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_8, STRINGPREP_RFC3454_C_8_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_9, STRINGPREP_RFC3454_C_9_ROWS},
    {STRINGPREP_BIDI, 0, nullptr, 0},
    {STRINGPREP_BIDI_PROHIBIT_TABLE, not_bidi, stringprep_rfc3454_C_8, STRINGPREP_RFC3454_C_8_ROWS},
    {STRINGPREP_BIDI_RAL_TABLE, 0, stringprep_rfc3454_D_1, STRINGPREP_RFC3454_D_1_ROWS},
    {STRINGPREP_BIDI_L_TABLE, 0, stringprep_rfc3454_D_2, STRINGPREP_RFC3454_D_2_ROWS},
    {STRINGPREP_UNASSIGNED_TABLE, not_unassigned, stringprep_rfc3454_A_1, STRINGPREP_RFC3454_A_1_ROWS},
    {},
};

// Nodeprep, for XMPP node identifiers (RFC 3920 appendix A).
constexpr stringprep_profile_step stringprep_xmpp_nodeprep[] = {
    {STRINGPREP_MAP_TABLE, 0, stringprep_rfc3454_B_1, STRINGPREP_RFC3454_B_1_ROWS},
    {STRINGPREP_MAP_TABLE, 0, stringprep_rfc3454_B_2, STRINGPREP_RFC3454_B_2_ROWS},
    {STRINGPREP_NFKC, 0, nullptr, 0},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_1_1, STRINGPREP_RFC3454_C_1_1_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_1_2, STRINGPREP_RFC3454_C_1_2_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_2_1, STRINGPREP_RFC3454_C_2_1_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_2_2, STRINGPREP_RFC3454_C_2_2_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_3, STRINGPREP_RFC3454_C_3_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_4, STRINGPREP_RFC3454_C_4_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_5, STRINGPREP_RFC3454_C_5_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_6, STRINGPREP_RFC3454_C_6_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_7, STRINGPREP_RFC3454_C_7_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_8, STRINGPREP_RFC3454_C_8_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_9, STRINGPREP_RFC3454_C_9_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_xmpp_nodeprep_prohibit, STRINGPREP_XMPP_NODEPREP_PROHIBIT_ROWS},
    {STRINGPREP_BIDI, 0, nullptr, 0},
    {STRINGPREP_BIDI_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_8, STRINGPREP_RFC3454_C_8_ROWS},
    {STRINGPREP_BIDI_RAL_TABLE, 0, stringprep_rfc3454_D_1, STRINGPREP_RFC3454_D_1_ROWS},
    {STRINGPREP_BIDI_L_TABLE, 0, stringprep_rfc3454_D_2, STRINGPREP_RFC3454_D_2_ROWS},
    {STRINGPREP_UNASSIGNED_TABLE, not_unassigned, stringprep_rfc3454_A_1, STRINGPREP_RFC3454_A_1_ROWS},
    {},
};

// Resourceprep, for XMPP resource identifiers (RFC 3920 appendix B).
constexpr stringprep_profile_step stringprep_xmpp_resourceprep[] = {
    {STRINGPREP_MAP_TABLE, 0, stringprep_rfc3454_B_1, STRINGPREP_RFC3454_B_1_ROWS},
    {STRINGPREP_NFKC, 0, nullptr, 0},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_1_2, STRINGPREP_RFC3454_C_1_2_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_2_1, STRINGPREP_RFC3454_C_2_1_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_2_2, STRINGPREP_RFC3454_C_2_2_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_3, STRINGPREP_RFC3454_C_3_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_4, STRINGPREP_RFC3454_C_4_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_5, STRINGPREP_RFC3454_C_5_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_6, STRINGPREP_RFC3454_C_6_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_7, STRINGPREP_RFC3454_C_7_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_8, STRINGPREP_RFC3454_C_8_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_9, STRINGPREP_RFC3454_C_9_ROWS},
    {STRINGPREP_BIDI, 0, nullptr, 0},
    {STRINGPREP_BIDI_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_8, STRINGPREP_RFC3454_C_8_ROWS},
    {STRINGPREP_BIDI_RAL_TABLE, not_bidi, stringprep_rfc3454_D_1, STRINGPREP_RFC3454_D_1_ROWS},
    {STRINGPREP_BIDI_L_TABLE, not_bidi, stringprep_rfc3454_D_2, STRINGPREP_RFC3454_D_2_ROWS},
    {STRINGPREP_UNASSIGNED_TABLE, not_unassigned, stringprep_rfc3454_A_1, STRINGPREP_RFC3454_A_1_ROWS},
    {},
};

// plain: prohibition and the bidirectional rule only; no mapping, normalization or
// unassigned check.
constexpr stringprep_profile_step stringprep_plain[] = {
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_2_1, STRINGPREP_RFC3454_C_2_1_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_2_2, STRINGPREP_RFC3454_C_2_2_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_3, STRINGPREP_RFC3454_C_3_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_4, STRINGPREP_RFC3454_C_4_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_5, STRINGPREP_RFC3454_C_5_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_6, STRINGPREP_RFC3454_C_6_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_8, STRINGPREP_RFC3454_C_8_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_9, STRINGPREP_RFC3454_C_9_ROWS},
    {STRINGPREP_BIDI, 0, nullptr, 0},
    {STRINGPREP_BIDI_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_8, STRINGPREP_RFC3454_C_8_ROWS},
    {STRINGPREP_BIDI_RAL_TABLE, not_bidi, stringprep_rfc3454_D_1, STRINGPREP_RFC3454_D_1_ROWS},
    {STRINGPREP_BIDI_L_TABLE, not_bidi, stringprep_rfc3454_D_2, STRINGPREP_RFC3454_D_2_ROWS},
    {},
};

// trace (RFC 4505 section 3): the steps of plain, as a list of its own.
constexpr stringprep_profile_step stringprep_trace[] = {
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_2_1, STRINGPREP_RFC3454_C_2_1_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_2_2, STRINGPREP_RFC3454_C_2_2_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_3, STRINGPREP_RFC3454_C_3_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_4, STRINGPREP_RFC3454_C_4_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_5, STRINGPREP_RFC3454_C_5_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_6, STRINGPREP_RFC3454_C_6_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_8, STRINGPREP_RFC3454_C_8_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_9, STRINGPREP_RFC3454_C_9_ROWS},
    {STRINGPREP_BIDI, 0, nullptr, 0},
    {STRINGPREP_BIDI_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_8, STRINGPREP_RFC3454_C_8_ROWS},
    {STRINGPREP_BIDI_RAL_TABLE, not_bidi, stringprep_rfc3454_D_1, STRINGPREP_RFC3454_D_1_ROWS},
    {STRINGPREP_BIDI_L_TABLE, not_bidi, stringprep_rfc3454_D_2, STRINGPREP_RFC3454_D_2_ROWS},
    {},
};

// SASLprep (RFC 4013): spaces mapped to SPACE before B.1, no case folding.
constexpr stringprep_profile_step stringprep_saslprep[] = {
    {STRINGPREP_MAP_TABLE, 0, stringprep_saslprep_space_map, STRINGPREP_SASLPREP_SPACE_MAP_ROWS},
    {STRINGPREP_MAP_TABLE, 0, stringprep_rfc3454_B_1, STRINGPREP_RFC3454_B_1_ROWS},
    {STRINGPREP_NFKC, 0, nullptr, 0},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_1_2, STRINGPREP_RFC3454_C_1_2_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_2_1, STRINGPREP_RFC3454_C_2_1_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_2_2, STRINGPREP_RFC3454_C_2_2_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_3, STRINGPREP_RFC3454_C_3_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_4, STRINGPREP_RFC3454_C_4_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_5, STRINGPREP_RFC3454_C_5_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_6, STRINGPREP_RFC3454_C_6_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_7, STRINGPREP_RFC3454_C_7_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_8, STRINGPREP_RFC3454_C_8_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_9, STRINGPREP_RFC3454_C_9_ROWS},
    {STRINGPREP_BIDI, 0, nullptr, 0},
    {STRINGPREP_BIDI_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_8, STRINGPREP_RFC3454_C_8_ROWS},
    {STRINGPREP_BIDI_RAL_TABLE, not_bidi, stringprep_rfc3454_D_1, STRINGPREP_RFC3454_D_1_ROWS},
    {STRINGPREP_BIDI_L_TABLE, not_bidi, stringprep_rfc3454_D_2, STRINGPREP_RFC3454_D_2_ROWS},
    {STRINGPREP_UNASSIGNED_TABLE, not_unassigned, stringprep_rfc3454_A_1, STRINGPREP_RFC3454_A_1_ROWS},
    {},
};

// iSCSI names (RFC 3722), reached as "ISCSIprep" and "iSCSI".
constexpr stringprep_profile_step stringprep_iscsi[] = {
    {STRINGPREP_MAP_TABLE, 0, stringprep_rfc3454_B_1, STRINGPREP_RFC3454_B_1_ROWS},
    {STRINGPREP_MAP_TABLE, 0, stringprep_rfc3454_B_2, STRINGPREP_RFC3454_B_2_ROWS},
    {STRINGPREP_NFKC, 0, nullptr, 0},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_1_1, STRINGPREP_RFC3454_C_1_1_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_1_2, STRINGPREP_RFC3454_C_1_2_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_2_1, STRINGPREP_RFC3454_C_2_1_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_2_2, STRINGPREP_RFC3454_C_2_2_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_3, STRINGPREP_RFC3454_C_3_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_4, STRINGPREP_RFC3454_C_4_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_5, STRINGPREP_RFC3454_C_5_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_6, STRINGPREP_RFC3454_C_6_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_7, STRINGPREP_RFC3454_C_7_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_8, STRINGPREP_RFC3454_C_8_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_9, STRINGPREP_RFC3454_C_9_ROWS},
    {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_iscsi_prohibit, STRINGPREP_ISCSI_PROHIBIT_ROWS},
    {STRINGPREP_BIDI, 0, nullptr, 0},
    {STRINGPREP_BIDI_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_8, STRINGPREP_RFC3454_C_8_ROWS},
    {STRINGPREP_BIDI_RAL_TABLE, not_bidi, stringprep_rfc3454_D_1, STRINGPREP_RFC3454_D_1_ROWS},
    {STRINGPREP_BIDI_L_TABLE, not_bidi, stringprep_rfc3454_D_2, STRINGPREP_RFC3454_D_2_ROWS},
    {STRINGPREP_UNASSIGNED_TABLE, not_unassigned, stringprep_rfc3454_A_1, STRINGPREP_RFC3454_A_1_ROWS},
    {},
};

// This table pairs each profile name with its step list and ends with the {nullptr, nullptr} row,
// so a walk over it must stop at a null name rather than rely on a count. Nine named rows point at
// eight distinct arrays. "ISCSIprep" and "iSCSI" share stringprep_iscsi, so either name yields the
// same steps. plain and trace list identical steps but keep separate arrays. Each step list must
// end with its empty {} step, since nothing here stores a step count. A new profile needs that
// terminator plus a row added above the null row.
constexpr stringprep_profile_entry stringprep_profiles[] = {
    {"Nameprep", stringprep_nameprep},
    {"KRBprep", stringprep_kerberos5},
    {"Nodeprep", stringprep_xmpp_nodeprep},
    {"Resourceprep", stringprep_xmpp_resourceprep},
    {"plain", stringprep_plain},
    {"trace", stringprep_trace},
    {"SASLprep", stringprep_saslprep},
    {"ISCSIprep", stringprep_iscsi},
    {"iSCSI", stringprep_iscsi},
    {nullptr, nullptr},
};

}  // extern "C"
// clang-format on
