#pragma once
// A plain UDP socket (through ENet's portable socket calls), for the master-server protocol:
// non-blocking, IPv4.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace gorrim::net {

class UdpSocket {
 public:
  UdpSocket();
  ~UdpSocket();
  UdpSocket(const UdpSocket&) = delete;

  // Binds to `port` on every address (0: any free port).
  bool Open(int port, std::string& error);
  bool isOpen() const { return socket_ != -1; }
  int port() const { return port_; }
  void Close();
  // `ip` is a numeric IPv4 address (see Resolve).
  bool SendTo(const std::string& ip, int port, std::span<const uint8_t> bytes);
  // The same on any open ENet socket (the game's own, for datagrams beside its connections).
  static bool SendOn(intptr_t socket, const std::string& ip, int port, std::span<const uint8_t> bytes);
  // One waiting datagram; false when none is.
  bool Receive(std::string& ip, int& port, std::vector<uint8_t>& bytes);
  // Waits up to `ms` for a datagram to arrive; true when one is waiting.
  bool Wait(int ms);

  // A host name or address as a numeric IPv4 address; empty when it cannot be resolved.
  static std::string Resolve(const std::string& host);
  // This machine's IPv4 addresses, numeric (loopback included).
  static std::vector<std::string> LocalAddresses();

 private:
  intptr_t socket_ = -1;
  int port_ = 0;
};

// ENet's process-wide set-up, counted: the first user starts it, the last stops it.
void EnetAcquire();
void EnetRelease();

}  // namespace gorrim::net
