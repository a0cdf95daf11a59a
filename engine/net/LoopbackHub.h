#pragma once
// An in-process switchboard for the loopback transport: one hub, one listening world and
// any number of connecting worlds in the same process (tests, local play).
//
// Everything is deterministic: a packet or connection event is queued for its receiver at
// once and handed over, in FIFO order, when the receiving world polls its transport.
// Hosts listen on a port; clients reach them at any of the hub's addresses (by default
// "127.0.0.1" and "localhost") with that port. An unknown address, a port nobody listens
// on, or a full host fails the attempt at the client's next poll.
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/net/Transport.h"

namespace gorrim::net {

class LoopbackHub {
 public:
  LoopbackHub();
  ~LoopbackHub();
  LoopbackHub(const LoopbackHub&) = delete;

  // A new transport bound to this hub. The hub must outlive it.
  std::unique_ptr<Transport> MakeTransport();
  // Addresses that reach this hub's listeners.
  void AddAddress(std::string address) { addresses_.insert(std::move(address)); }
  // Packets sent so far on a channel with that reliability (tests of per-call delivery).
  uint64_t sentCount(int channel, bool reliable) const;
  // Loses every unreliable packet from now on, as a bad link would lose some: what is sent
  // reliably must still arrive, in order.
  void SetLoseUnreliable(bool lose) { loseUnreliable_ = lose; }
  // Cuts every link of a listener abruptly, as a lost network would (both ends report
  // LostConnection at their next poll).
  void DropLink(int listenPort, int peer);

  // --- used by the transports ---
  struct Endpoint;
  Endpoint* NewEndpoint();
  void RemoveEndpoint(Endpoint* e);
  bool Listen(Endpoint* e, int port, int maxConnections, std::string& error);
  void Connect(Endpoint* e, const std::string& address, int port);
  void Send(Endpoint* from, int peer, std::span<const uint8_t> bytes, bool reliable, int channel);
  void Disconnect(Endpoint* e, int peer, bool notify, DisconnectReason reason = DisconnectReason::Disconnected);
  void Shutdown(Endpoint* e);
  PeerInfo Info(const Endpoint* e, int peer) const;

  struct Endpoint {
    std::deque<TransportEvent> inbox;
    int listenPort = 0;  // listening when > 0
    int maxConnections = 0;
    int nextPeer = 1;
    int localPort = 0;  // the port a connecting end appears to use
    std::string guid;
    // Listening: peer number -> the connected end. Connecting: 0 -> the host.
    std::map<int, Endpoint*> links;
    int peerOnHost = 0;  // connecting end: its number on the host
  };

 private:
  std::set<std::string> addresses_;
  std::map<int, Endpoint*> listeners_;
  std::set<std::unique_ptr<Endpoint>> endpoints_;
  int nextClientPort_ = 50000;
  int nextGuid_ = 1;
  std::map<std::pair<int, bool>, uint64_t> sent_;
  bool loseUnreliable_ = false;
};

}  // namespace gorrim::net
