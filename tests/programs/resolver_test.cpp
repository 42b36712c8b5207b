// SPDX-License-Identifier: MIT
// resolver-test: looks a host name up with the C library's resolver, asking for the
// canonical name, and prints the first answer or the resolver's error.  It uses nothing
// but the C library.
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <clocale>
#include <cstdio>
#include <cstring>

namespace {

// The first answer's address: IPv4 in dotted-decimal form, IPv6 in its text form (not
// read as the IPv4 address it is not), "ERROR" when there is none.
const char *address_text(const addrinfo *answer, char *buffer, socklen_t size) {
  if (answer->ai_addr == nullptr) return "ERROR";
  if (answer->ai_family == AF_INET)
    return inet_ntoa(reinterpret_cast<const sockaddr_in *>(answer->ai_addr)->sin_addr);
  if (answer->ai_family == AF_INET6) {
    const auto *ipv6 = reinterpret_cast<const sockaddr_in6 *>(answer->ai_addr);
    if (const char *text = inet_ntop(AF_INET6, &ipv6->sin6_addr, buffer, size)) return text;
  }
  return "ERROR";
}

}  // namespace

int main(int argc, char *argv[]) {
  const char *name = argc > 1 ? argv[1] : "localhost;";

  std::setlocale(LC_ALL, "");

  addrinfo hints;
  std::memset(&hints, 0, sizeof hints);
  hints.ai_flags = AI_CANONNAME;

  std::printf("gettaddrinfo-idn (%s):\n", name);
  addrinfo *answers = nullptr;
  const int rc = getaddrinfo(name, nullptr, &hints, &answers);
  if (rc != 0) {
    std::printf("gettaddrinfo-idn err %d: %s\n", rc, gai_strerror(rc));
  } else if (answers != nullptr) {
    char buffer[INET6_ADDRSTRLEN];
    std::printf("address `%s'\ncanonical name `%s'\n", address_text(answers, buffer, sizeof buffer),
                answers->ai_canonname != nullptr ? answers->ai_canonname : "ERROR");
  } else {
    std::printf("Bad magic\n");
  }
  if (answers != nullptr) freeaddrinfo(answers);
  return 0;
}
