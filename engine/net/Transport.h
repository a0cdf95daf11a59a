#pragma once
// The link layer under the network facade: connections and packets, nothing about games.
// Game code never sees it; the facade (Network) owns one.
//
// A listening end numbers its connections 1, 2, 3, ... in order of arrival and never reuses
// a number while it listens; a connecting end calls its one connection (the host) 0.
// Reliable packets on one channel arrive in the order they were sent; unreliable ones are
// sequenced (an older one arriving after a newer one is dropped). A transport may gather the
// packets of a frame and send them at Flush or at the next Poll.
// Channel 0 carries events (reliable, ordered: calls, creations, destructions); channel 1
// per-frame state (unreliable, sequenced). Each remote call's declaration says which it
// takes (RpcDelivery).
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

// What a transport has moved so far, for measurements.
struct TransportStats {
  uint64_t messagesSent = 0, messagesReceived = 0;
  uint64_t messageBytesSent = 0, messageBytesReceived = 0;  // the messages themselves
  uint64_t packetsSent = 0, packetsReceived = 0;            // bundles of messages
  uint64_t wireBytesSent = 0, wireBytesReceived = 0;        // datagram payloads, headers included
  uint64_t datagramsSent = 0, datagramsReceived = 0;
};
// Channel 0 carries events (reliable, ordered: calls, creations, destructions); channel 1
// per-frame state (unreliable, sequenced). Each remote call's declaration says which it
// takes (RpcDelivery).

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
  // Sends what was queued since the last flush (the facade calls it at the end of a frame).
  virtual void Flush() {}
  // Appends what happened since the last poll.
  virtual void Poll(std::vector<TransportEvent>& out) = 0;
  // Drops one connection; `notify` tells the other end, otherwise it learns by timing out.
  virtual void Disconnect(int peer, bool notify) = 0;
  // Closes every connection (waiting up to `timeoutMs` for them to be acknowledged) and
  // stops listening. The local end reports nothing for the connections it closed.
  virtual void Shutdown(int timeoutMs) = 0;
  // Datagrams of another protocol (the master server's) on the game's own socket, so that
  // the other side sees the address and port this end is reached at. Only while a socket is
  // open; false otherwise, and for transports without one.
  virtual bool SendDatagram(const std::string& /*ip*/, int /*port*/, std::span<const uint8_t> /*bytes*/) { return false; }
  virtual bool ReceiveDatagram(std::string& /*ip*/, int& /*port*/, std::vector<uint8_t>& /*bytes*/) { return false; }
  // Opens the socket of a connecting end without connecting yet (to be introduced to a host
  // first); a later Connect uses it. False with an error for transports without sockets.
  virtual bool Open(std::string& error) {
    error = "this transport cannot open a socket before connecting";
    return false;
  }
  // Address of a connected peer; for -1, this end.
  virtual PeerInfo Info(int peer) const = 0;
  // Mean round-trip time in milliseconds, or -1 when unknown.
  virtual int AveragePing(int peer) const = 0;
  virtual TransportStats Stats() const { return {}; }
};

}  // namespace gorrim::net
