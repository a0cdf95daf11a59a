#pragma once
// The transport over UDP, with ENet doing reliability, ordering and sequencing. Messages to
// one peer are gathered during a frame and sent as one packet per delivery (reliable or
// not) and channel when the frame ends (Flush) or at the next poll: a frame of many small
// calls costs one ENet packet, not one each. Unreliable bundles stay below one datagram, so
// a lost datagram loses only its own messages. Packets above the packet limit and peers
// holding more than the waiting-data limit are refused by ENet itself, before any decoder
// sees them.
//
// Bundle (the payload of every ENet packet): { length(LEB128 varint) message }*, each
// message one encoded network message.
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/net/Transport.h"

struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;

namespace gorrim::net {

class EnetTransport final : public Transport {
 public:
  static constexpr size_t kMaxPacket = 256 * 1024 + 64;
  static constexpr size_t kMaxWaitingData = 1024 * 1024;
  static constexpr int kChannels = 4;
  // An unreliable bundle stays within one datagram of the usual 1400-byte ENet MTU.
  static constexpr size_t kUnreliableBundle = 1200;
  // Reliable bundles are cut here (ENet fragments them); a bigger message goes alone.
  static constexpr size_t kReliableBundle = 64 * 1024;

  EnetTransport();
  ~EnetTransport() override;
  EnetTransport(const EnetTransport&) = delete;

  bool Listen(int port, int maxConnections, std::string& error) override;
  bool Connect(const std::string& address, int port, std::string& error) override;
  void Send(int peer, std::span<const uint8_t> bytes, bool reliable, int channel) override;
  void Flush() override;
  void Poll(std::vector<TransportEvent>& out) override;
  void Disconnect(int peer, bool notify) override;
  void Shutdown(int timeoutMs) override;
  PeerInfo Info(int peer) const override;
  int AveragePing(int peer) const override;
  TransportStats Stats() const override;
  bool SendDatagram(const std::string& ip, int port, std::span<const uint8_t> bytes) override;
  bool ReceiveDatagram(std::string& ip, int& port, std::vector<uint8_t>& bytes) override;
  bool Open(std::string& error) override;

  // The port the listening end is bound to (useful after Listen(0, ...) picked one).
  int boundPort() const;

 private:
  struct Bundle {
    std::vector<uint8_t> bytes;
  };
  // Per peer: one bundle per channel and delivery (index channel * 2 + reliable).
  using Bundles = std::array<Bundle, kChannels * 2>;

  bool CreateHost(const void* address, size_t peers, std::string& error);
  void Forget(_ENetPeer* p);
  void Handle(const _ENetEvent& ev, std::vector<TransportEvent>& out);
  void SendBundle(_ENetPeer* p, int channel, bool reliable, Bundle& b);
  void FlushPeer(int peer);
  void FlushAll();

  _ENetHost* host_ = nullptr;
  bool listening_ = false;
  bool connected_ = false;
  std::string target_;  // "address:port" of the host being joined
  std::map<int, _ENetPeer*> peers_;
  std::map<int, Bundles> outgoing_;
  // The entries of the peer last sent to (-1: none): see Send.
  int lastPeer_ = -1;
  _ENetPeer* lastEnet_ = nullptr;
  Bundles* lastBundles_ = nullptr;
  int nextPeer_ = 1;
  std::deque<TransportEvent> pending_;
  TransportStats stats_;

  // Master-server datagrams that arrived on the game socket (ENet's intercept hands them
  // over before its own protocol sees them), at most kMaxDatagrams waiting.
  struct Datagram {
    std::string ip;
    int port = 0;
    std::vector<uint8_t> bytes;
  };
  static constexpr size_t kMaxDatagrams = 64;
  static int Intercept(_ENetHost* host, struct _ENetEvent* event);
  std::deque<Datagram> datagrams_;
};

}  // namespace gorrim::net
