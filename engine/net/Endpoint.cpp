/*
 * Splits typed text at its last colon into an address and a port, and checks the form of both
 * without resolving the name. Results are collected in locals and stored at the end, so a refused
 * text leaves the output as it was.
 */
#include "engine/net/Endpoint.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>

namespace gorrim::net {

bool ParsePort(std::string_view text, int lowest, int& out, std::string& error) {
  int value = -1;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Comparing `end` catches trailing characters: "80x" parses as 80 but stops at the x. A number
  // too large for an int is refused through `ec`.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < lowest || value > 65535) {
    error = fmt::format("\"{}\" is not a port (a number from {} to 65535)", text, lowest);
    return false;
  }
  out = value;
  return true;
}

bool ParseEndpoint(std::string_view text, int defaultPort, Endpoint& out, std::string& error) {
  std::string_view address = text;
  int port = defaultPort;
  size_t colon = text.rfind(':');
  if (colon != std::string_view::npos) {
    address = text.substr(0, colon);
    if (address.find(':') != std::string_view::npos || address.find('[') != std::string_view::npos) {
      error = fmt::format("\"{}\" looks like an IPv6 address; only IPv4 addresses and host names are supported", text);
      return false;
    }
    std::string why;
    // A colon with nothing after it is an error, not a request for the default port.
    if (!ParsePort(text.substr(colon + 1), 1, port, why)) {
      error = fmt::format("\"{}\": {}", text, why);
      return false;
    }
  }
  bool ok = !address.empty() && address.size() <= 253 && address.front() != '-' && address.front() != '.';
  // The cast matters: a negative char passed to isalnum is undefined behaviour.
  for (char c : address)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') ok = false;
  if (!ok) {
    error = fmt::format("\"{}\" is not an address (an IPv4 address or a host name, optionally followed by :PORT)", text);
    return false;
  }
  out.address = std::string(address);
  out.port = port;
  return true;
}

}  // namespace gorrim::net
