/*
 * Passes messages between transports in one process by pushing events straight into the receiver's
 * inbox. A transport is a thin shell around one endpoint: its calls go to the hub, which owns the
 * endpoints and finds the other end through paired links, and Poll empties the inbox. A link is
 * stored on both ends, under 0 at the connecting end and under the host's peer number at the
 * listening end, so code that adds or removes one side must do the same to the other. Nothing here
 * locks, so the worlds of a hub must not run concurrently.
 */
#include "engine/net/LoopbackHub.h"

#include <fmt/format.h>

#include <algorithm>

namespace gorrim::net {
namespace {

constexpr int kLoopbackChannels = 4;  // as many as the ENet transport opens

class LoopbackTransport final : public Transport {
 public:
  LoopbackTransport(LoopbackHub& hub) : hub_(hub), self_(hub.NewEndpoint()) {}
  ~LoopbackTransport() override { hub_.RemoveEndpoint(self_); }

  bool Listen(int port, int maxConnections, std::string& error) override {
    return hub_.Listen(self_, port, maxConnections, error);
  }
  bool Connect(const std::string& address, int port, std::string& error) override {
    // Send and Disconnect tell an end's role from listenPort alone, so an end that both listened
    // and connected would give its messages the wrong peer number.
    if (self_->listenPort > 0 || !self_->links.empty()) {
      error = "this end is already listening or connected";
      return false;
    }
    // True means only that the attempt was made; a failure arrives as a ConnectFailed event from
    // Poll.
    hub_.Connect(self_, address, port);
    return true;
  }
  void Send(int peer, std::span<const uint8_t> bytes, bool reliable, int channel) override {
    hub_.Send(self_, peer, bytes, reliable, channel);
  }
  void Poll(std::vector<TransportEvent>& out) override {
    while (!self_->inbox.empty()) {
      out.push_back(std::move(self_->inbox.front()));
      self_->inbox.pop_front();
    }
  }
  void Disconnect(int peer, bool notify) override { hub_.Disconnect(self_, peer, notify); }
  void Shutdown(int) override { hub_.Shutdown(self_); }
  PeerInfo Info(int peer) const override { return hub_.Info(self_, peer); }
  // A direct hand-over takes no time, so a linked peer has ping 0, and -1 marks a peer without a
  // link.
  int AveragePing(int peer) const override { return self_->links.count(peer) ? 0 : -1; }

 private:
  LoopbackHub& hub_;
  LoopbackHub::Endpoint* self_;
};

}  // namespace

LoopbackHub::LoopbackHub() : addresses_{"127.0.0.1", "localhost"} {}
LoopbackHub::~LoopbackHub() = default;

std::unique_ptr<Transport> LoopbackHub::MakeTransport() { return std::make_unique<LoopbackTransport>(*this); }

LoopbackHub::Endpoint* LoopbackHub::NewEndpoint() {
  auto e = std::make_unique<Endpoint>();
  e->localPort = nextClientPort_++;
  e->guid = fmt::format("loop-{:08x}", nextGuid_++);
  Endpoint* raw = e.get();
  endpoints_.insert(std::move(e));
  return raw;
}

void LoopbackHub::RemoveEndpoint(Endpoint* e) {
  // Must come before the erase: the linked endpoints and listeners_ hold raw pointers to this one,
  // which would dangle.
  Shutdown(e);
  for (auto it = endpoints_.begin(); it != endpoints_.end(); ++it)
    if (it->get() == e) {
      endpoints_.erase(it);
      return;
    }
}

bool LoopbackHub::Listen(Endpoint* e, int port, int maxConnections, std::string& error) {
  if (port <= 0 || port > 65535) {
    error = fmt::format("port {} is not a valid port", port);
    return false;
  }
  if (e->listenPort > 0 || !e->links.empty()) {
    error = "this end is already listening or connected";
    return false;
  }
  if (listeners_.count(port)) {
    error = fmt::format("port {} is already in use", port);
    return false;
  }
  e->listenPort = port;
  e->localPort = port;
  e->maxConnections = maxConnections;
  // Numbers restart at 1 with each Listen; 0 stays free because connecting ends use it for the
  // host.
  e->nextPeer = 1;
  listeners_[port] = e;
  return true;
}

void LoopbackHub::Connect(Endpoint* e, const std::string& address, int port) {
  auto fail = [&](std::string why) {
    TransportEvent ev;
    ev.kind = TransportEvent::Kind::ConnectFailed;
    ev.error = std::move(why);
    e->inbox.push_back(std::move(ev));
  };
  if (!addresses_.count(address)) return fail(fmt::format("Connection to {}:{} failed: address unreachable", address, port));
  auto it = listeners_.find(port);
  if (it == listeners_.end()) return fail(fmt::format("Connection to {}:{} failed: no host is listening", address, port));
  Endpoint* host = it->second;
  // Counts current links, so a client that leaves frees its place but not its number: with
  // maxConnections 2, if 1 and 2 join and 2 leaves, the next client becomes 3.
  if (static_cast<int>(host->links.size()) >= host->maxConnections)
    return fail(fmt::format("Connection to {}:{} failed: the host is full", address, port));
  int peer = host->nextPeer++;
  host->links[peer] = e;
  e->links[0] = host;
  e->peerOnHost = peer;
  TransportEvent toHost;
  toHost.kind = TransportEvent::Kind::Connected;
  toHost.peer = peer;
  host->inbox.push_back(std::move(toHost));
  TransportEvent toClient;
  toClient.kind = TransportEvent::Kind::Connected;
  toClient.peer = 0;
  e->inbox.push_back(std::move(toClient));
}

uint64_t LoopbackHub::sentCount(int channel, bool reliable) const {
  auto it = sent_.find({channel, reliable});
  return it == sent_.end() ? 0 : it->second;
}

void LoopbackHub::Send(Endpoint* from, int peer, std::span<const uint8_t> bytes, bool reliable, int channel) {
  auto it = from->links.find(peer);
  if (it == from->links.end() || channel < 0 || channel >= kLoopbackChannels) return;
  // Counted before the simulated loss below, so sentCount includes lost packets, but not those
  // refused for a missing link or a bad channel.
  ++sent_[{channel, reliable}];
  // Everything else is handed over in order, so the unreliable channel is sequenced too.
  if (!reliable && loseUnreliable_) return;
  TransportEvent ev;
  ev.kind = TransportEvent::Kind::Received;
  // The receiver must see the sender under its own numbering: 0 for the host, otherwise the number
  // the host gave this client.
  ev.peer = from->listenPort > 0 ? 0 : from->peerOnHost;
  ev.data.assign(bytes.begin(), bytes.end());
  it->second->inbox.push_back(std::move(ev));
}

void LoopbackHub::Disconnect(Endpoint* e, int peer, bool notify, DisconnectReason reason) {
  auto it = e->links.find(peer);
  if (it == e->links.end()) return;
  Endpoint* other = it->second;
  e->links.erase(it);
  int myNumber = e->listenPort > 0 ? 0 : e->peerOnHost;
  other->links.erase(myNumber);
  // Without notify the link still vanishes on both ends, but the other end gets no event about it.
  if (notify) {
    TransportEvent ev;
    ev.kind = TransportEvent::Kind::Disconnected;
    ev.peer = myNumber;
    ev.reason = reason;
    other->inbox.push_back(std::move(ev));
  }
}

// Cuts the single link `peer`; the host's other clients stay connected.
void LoopbackHub::DropLink(int listenPort, int peer) {
  auto it = listeners_.find(listenPort);
  if (it == listeners_.end()) return;
  Endpoint* host = it->second;
  auto link = host->links.find(peer);
  if (link == host->links.end()) return;
  // Disconnect queues an event for the far end only, so the host's own event is added below.
  Disconnect(host, peer, true, DisconnectReason::LostConnection);
  TransportEvent ev;
  ev.kind = TransportEvent::Kind::Disconnected;
  ev.peer = peer;
  ev.reason = DisconnectReason::LostConnection;
  host->inbox.push_back(std::move(ev));
}

void LoopbackHub::Shutdown(Endpoint* e) {
  // Disconnect erases from links, so the numbers are copied first to keep the loop's iterators
  // valid.
  std::vector<int> peers;
  for (auto& [p, _] : e->links) peers.push_back(p);
  for (int p : peers) Disconnect(e, p, true);
  // Cleared only after the links are cut, since Disconnect reads listenPort to choose the number
  // the clients know this end by.
  if (e->listenPort > 0) {
    listeners_.erase(e->listenPort);
    e->listenPort = 0;
  }
}

PeerInfo LoopbackHub::Info(const Endpoint* e, int peer) const {
  PeerInfo info;
  const Endpoint* who = e;
  // A negative peer asks about this end itself; an unknown one yields a default PeerInfo.
  if (peer >= 0) {
    auto it = e->links.find(peer);
    if (it == e->links.end()) return info;
    who = it->second;
  }
  info.peer = peer >= 0 ? peer : (e->listenPort > 0 ? 0 : e->peerOnHost);
  info.ipAddress = "127.0.0.1";
  info.port = who->localPort;
  info.guid = who->guid;
  return info;
}

}  // namespace gorrim::net
