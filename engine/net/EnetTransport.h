#pragma once
// The transport over UDP, with ENet doing reliability and ordering. One channel; packets
// above the packet limit and peers holding more than the waiting-data limit are refused
// by ENet itself, before any decoder sees them.
#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "engine/net/Transport.h"

struct _ENetHost;
struct _ENetPeer;

namespace gorrim::net {

class EnetTransport final : public Transport {
 public:
  static constexpr size_t kMaxPacket = 256 * 1024 + 64;
  static constexpr size_t kMaxWaitingData = 1024 * 1024;

  EnetTransport();
  ~EnetTransport() override;
  EnetTransport(const EnetTransport&) = delete;

  bool Listen(int port, int maxConnections, std::string& error) override;
  bool Connect(const std::string& address, int port, std::string& error) override;
  void Send(int peer, std::span<const uint8_t> bytes, bool reliable, int channel) override;
  void Poll(std::vector<TransportEvent>& out) override;
  void Disconnect(int peer, bool notify) override;
  void Shutdown(int timeoutMs) override;
  PeerInfo Info(int peer) const override;
  int AveragePing(int peer) const override;

  // The port the listening end is bound to (useful after Listen(0, ...) picked one).
  int boundPort() const;

 private:
  bool CreateHost(const void* address, size_t peers, std::string& error);
  void Forget(_ENetPeer* p);

  _ENetHost* host_ = nullptr;
  bool listening_ = false;
  bool connected_ = false;
  std::string target_;  // "address:port" of the host being joined
  std::map<int, _ENetPeer*> peers_;
  int nextPeer_ = 1;
  std::deque<TransportEvent> pending_;
};

}  // namespace gorrim::net
