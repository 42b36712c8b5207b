// The tables that profiles add to those of RFC 3454: the characters Nodeprep (RFC 3920
// appendix A.5) and iSCSI names (RFC 3722 section 6) prohibit besides, and SASLprep's
// mapping of non-ASCII spaces to SPACE (RFC 4013 section 2.1).  Each is followed by its
// all-zero end row, which the row counts leave out.
#include <iterator>

#include <xnprep/stringprep.h>

#include "stringprep_tables.hpp"

extern "C" {

// The ASCII characters that the syntax of XMPP addresses reserves.
constexpr stringprep_table_row stringprep_xmpp_nodeprep_prohibit[] = {
    {0x0022, 0x0022, {}},  // quotation mark
    {0x0026, 0x0026, {}},  // ampersand
    {0x0027, 0x0027, {}},  // apostrophe
    {0x002F, 0x002F, {}},  // solidus
    {0x003A, 0x003A, {}},  // colon
    {0x003C, 0x003C, {}},  // less-than sign
    {0x003E, 0x003E, {}},  // greater-than sign
    {0x0040, 0x0040, {}},  // commercial at
    {0, 0, {}},
};

// ASCII controls, space and punctuation other than "-", "." and ":", and the ideographic
// full stop.
constexpr stringprep_table_row stringprep_iscsi_prohibit[] = {
    {0x0000, 0x002C, {}},  // controls, space, "!" through ","
    {0x002F, 0x002F, {}},  // "/"
    {0x003B, 0x0040, {}},  // ";" through "@"
    {0x005B, 0x0060, {}},  // "[" through "`"
    {0x007B, 0x007F, {}},  // "{" through DEL
    {0x3002, 0x3002, {}},  // ideographic full stop
    {0, 0, {}},
};

// The code points of RFC 3454 C.1.2, each mapped to U+0020; 2000-200B is one row.
constexpr stringprep_table_row stringprep_saslprep_space_map[] = {
    {0x00A0, 0x00A0, {0x0020}},  // no-break space
    {0x1680, 0x1680, {0x0020}},  // ogham space mark
    {0x2000, 0x200B, {0x0020}},  // en quad through zero width space
    {0x202F, 0x202F, {0x0020}},  // narrow no-break space
    {0x205F, 0x205F, {0x0020}},  // medium mathematical space
    {0x3000, 0x3000, {0x0020}},  // ideographic space
    {0, 0, {}},
};

}  // extern "C"

static_assert(std::size(stringprep_xmpp_nodeprep_prohibit) ==
              STRINGPREP_XMPP_NODEPREP_PROHIBIT_ROWS + 1);
static_assert(xnprep::table_is_well_formed(stringprep_xmpp_nodeprep_prohibit,
                                           STRINGPREP_XMPP_NODEPREP_PROHIBIT_ROWS));
static_assert(std::size(stringprep_iscsi_prohibit) == STRINGPREP_ISCSI_PROHIBIT_ROWS + 1);
static_assert(xnprep::table_is_well_formed(stringprep_iscsi_prohibit,
                                           STRINGPREP_ISCSI_PROHIBIT_ROWS));
static_assert(std::size(stringprep_saslprep_space_map) == STRINGPREP_SASLPREP_SPACE_MAP_ROWS + 1);
static_assert(xnprep::table_is_well_formed(stringprep_saslprep_space_map,
                                           STRINGPREP_SASLPREP_SPACE_MAP_ROWS));
