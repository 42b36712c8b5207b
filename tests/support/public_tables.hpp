// The library's public Stringprep tables with their row counts, for tests that go over all
// of them.
#ifndef XNPREP_TESTS_PUBLIC_TABLES_HPP
#define XNPREP_TESTS_PUBLIC_TABLES_HPP

#include <cstddef>

#include <xnprep/stringprep.h>

struct NamedTable {
  const char *name;
  const stringprep_table_row *rows;
  std::size_t row_count;
};

inline constexpr NamedTable public_stringprep_tables[] = {
    {"A.1", stringprep_rfc3454_A_1, STRINGPREP_RFC3454_A_1_ROWS},
    {"B.1", stringprep_rfc3454_B_1, STRINGPREP_RFC3454_B_1_ROWS},
    {"B.2", stringprep_rfc3454_B_2, STRINGPREP_RFC3454_B_2_ROWS},
    {"B.3", stringprep_rfc3454_B_3, STRINGPREP_RFC3454_B_3_ROWS},
    {"C.1.1", stringprep_rfc3454_C_1_1, STRINGPREP_RFC3454_C_1_1_ROWS},
    {"C.1.2", stringprep_rfc3454_C_1_2, STRINGPREP_RFC3454_C_1_2_ROWS},
    {"C.2.1", stringprep_rfc3454_C_2_1, STRINGPREP_RFC3454_C_2_1_ROWS},
    {"C.2.2", stringprep_rfc3454_C_2_2, STRINGPREP_RFC3454_C_2_2_ROWS},
    {"C.3", stringprep_rfc3454_C_3, STRINGPREP_RFC3454_C_3_ROWS},
    {"C.4", stringprep_rfc3454_C_4, STRINGPREP_RFC3454_C_4_ROWS},
    {"C.5", stringprep_rfc3454_C_5, STRINGPREP_RFC3454_C_5_ROWS},
    {"C.6", stringprep_rfc3454_C_6, STRINGPREP_RFC3454_C_6_ROWS},
    {"C.7", stringprep_rfc3454_C_7, STRINGPREP_RFC3454_C_7_ROWS},
    {"C.8", stringprep_rfc3454_C_8, STRINGPREP_RFC3454_C_8_ROWS},
    {"C.9", stringprep_rfc3454_C_9, STRINGPREP_RFC3454_C_9_ROWS},
    {"D.1", stringprep_rfc3454_D_1, STRINGPREP_RFC3454_D_1_ROWS},
    {"D.2", stringprep_rfc3454_D_2, STRINGPREP_RFC3454_D_2_ROWS},
    {"nodeprep", stringprep_xmpp_nodeprep_prohibit, STRINGPREP_XMPP_NODEPREP_PROHIBIT_ROWS},
    {"iscsi", stringprep_iscsi_prohibit, STRINGPREP_ISCSI_PROHIBIT_ROWS},
    {"saslprep", stringprep_saslprep_space_map, STRINGPREP_SASLPREP_SPACE_MAP_ROWS},
};

#endif  // XNPREP_TESTS_PUBLIC_TABLES_HPP
