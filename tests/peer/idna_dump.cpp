// SPDX-License-Identifier: MIT
// The library's side of the comparison of IDNA with Python's encodings.idna.
//   idna_dump corpus RFC3492_TXT   prints the test corpus, one input a line:
//                                  "label|ace_label|name|ace_name HEX..."
//   idna_dump                      reads requests "OP FLAGS HEX..." and answers each with
//                                  "RC HEX...": OP A is idna_to_ascii_4i, U
//                                  idna_to_unicode_44i, a idna_to_ascii_8z, u
//                                  idna_to_unicode_8z8z.  HEX are code points (bytes of
//                                  the ASCII results); the output follows even on failure
//                                  where the function defines it (U).
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include <xnprep/idna.h>
#include <xnprep/stringprep.h>

#include "idna_corpus.hpp"

namespace {

void print_code_points(const char *head, const std::uint32_t *text, std::size_t length) {
  std::fputs(head, stdout);
  for (std::size_t i = 0; i < length; ++i) std::printf(" %" PRIX32, text[i]);
  std::fputc('\n', stdout);
}

void print_ascii(int rc, const char *text) {
  std::printf("%d", rc);
  if (text != nullptr)
    for (const char *p = text; *p != 0; ++p) std::printf(" %X", static_cast<unsigned char>(*p));
  std::fputc('\n', stdout);
}

void print_corpus(const char *rfc3492_path) {
  const IdnaCorpus corpus = make_idna_corpus(rfc3492_path);
  const std::pair<const char *, const std::vector<CodePoints> *> sets[] = {
      {"label", &corpus.labels},
      {"ace_label", &corpus.ace_labels},
      {"name", &corpus.names},
      {"ace_name", &corpus.ace_names}};
  for (const auto &[set, inputs] : sets)
    for (const auto &input : *inputs) print_code_points(set, input.data(), input.size());
}

void answer(char op, int flags, const CodePoints &in) {
  switch (op) {
    case 'A': {
      char out[64];
      const int rc = idna_to_ascii_4i(in.data(), in.size(), out, flags);
      print_ascii(rc, rc == IDNA_SUCCESS ? out : nullptr);
      break;
    }
    case 'U': {
      // The decoded label is never longer than its ACE form.
      CodePoints out(in.size() + 1);
      std::size_t length = out.size();
      const int rc = idna_to_unicode_44i(in.data(), in.size(), out.data(), &length, flags);
      print_code_points(std::to_string(rc).c_str(), out.data(), std::min(length, out.size()));
      break;
    }
    case 'a': {
      char *out = nullptr;
      const int rc = idna_to_ascii_8z(xnprep_test::utf8_of(in).c_str(), &out, flags);
      print_ascii(rc, rc == IDNA_SUCCESS ? out : nullptr);
      std::free(out);
      break;
    }
    case 'u': {
      char *out = nullptr;
      const int rc = idna_to_unicode_8z8z(xnprep_test::utf8_of(in).c_str(), &out, flags);
      std::size_t length = 0;
      std::uint32_t *points =
          rc == IDNA_SUCCESS ? stringprep_utf8_to_ucs4(out, -1, &length) : nullptr;
      print_code_points(std::to_string(rc).c_str(), points, length);
      std::free(points);
      std::free(out);
      break;
    }
    default:
      std::printf("bad request\n");
  }
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 3 && std::strcmp(argv[1], "corpus") == 0) {
    print_corpus(argv[2]);
    return 0;
  }
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream request(line);
    char op = 0;
    int flags = 0;
    request >> op >> flags >> std::hex;
    CodePoints in;
    for (std::uint32_t c; request >> c;) in.push_back(c);
    answer(op, flags, in);
  }
  return 0;
}
