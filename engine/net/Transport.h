#pragma once
// The link layer under the network facade: connections and packets, nothing about games.
// Game code never sees it; the facade (Network) owns one.
//
// A listening end numbers its connections 1, 2, 3, ... in order of arrival and never reuses
// a number while it listens; a connecting end calls its one connection (the host) 0.
// Packets on one channel arrive in the order they were sent; every packet the facade sends
// is reliable and on channel 0, so calls and creations arrive in order.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/net/NetTypes.h"

namespace gorrim::net {

struct TransportEvent {
  enum class Kind : uint8_t { Connected, Disconnected, Received, ConnectFailed };
  Kind kind = Kind::Received;
  int peer = 0;
  std::vector<uint8_t> data;  // Received
  std::string error;          // ConnectFailed
  DisconnectReason reason = DisconnectReason::Disconnected;
};

class Transport {
 public:
  virtual ~Transport() = default;
  // Starts accepting up to `maxConnections` connections on `port`.
  virtual bool Listen(int port, int maxConnections, std::string& error) = 0;
  // Starts a connection attempt; the outcome arrives later as Connected or ConnectFailed.
  // False (with an error) only when the attempt cannot even start.
  virtual bool Connect(const std::string& address, int port, std::string& error) = 0;
  // Queues a packet; unknown peers are ignored.
  virtual void Send(int peer, std::span<const uint8_t> bytes, bool reliable, int channel) = 0;
  // Appends what happened since the last poll.
  virtual void Poll(std::vector<TransportEvent>& out) = 0;
  // Drops one connection; `notify` tells the other end, otherwise it learns by timing out.
  virtual void Disconnect(int peer, bool notify) = 0;
  // Closes every connection (waiting up to `timeoutMs` for them to be acknowledged) and
  // stops listening. The local end reports nothing for the connections it closed.
  virtual void Shutdown(int timeoutMs) = 0;
  // Address of a connected peer; for -1, this end.
  virtual PeerInfo Info(int peer) const = 0;
  // Mean round-trip time in milliseconds, or -1 when unknown.
  virtual int AveragePing(int peer) const = 0;
};

}  // namespace gorrim::net
