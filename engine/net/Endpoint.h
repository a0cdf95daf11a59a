#pragma once
// "ADDR[:PORT]" as typed on a command line or in a settings field: an IPv4 address or a
// host name, and an optional port.
#include <string>
#include <string_view>

namespace gorrim::net {

struct Endpoint {
  std::string address;
  int port = 0;
};

// Reads `text` into `out`; a missing port takes `defaultPort`. False with the reason in
// `error` for an empty or malformed address, a port that is not a number in 1..65535, or an
// IPv6 address (the transport speaks IPv4 only).
bool ParseEndpoint(std::string_view text, int defaultPort, Endpoint& out, std::string& error);

// A port given on its own: a number in `lowest`..65535.
bool ParsePort(std::string_view text, int lowest, int& out, std::string& error);

}  // namespace gorrim::net
