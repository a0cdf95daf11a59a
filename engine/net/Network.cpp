/*
 * Drives a world's connection state from offline through connecting to host or client and back,
 * and moves packets between the transport and the message handlers. OnFrameBegin runs postponed
 * local events, then messages held while the queue was paused, then polls the transport;
 * OnFrameEnd sends queued state and flushes. Received bytes are rate-checked on the host, decoded,
 * and then processed or held in order. ResetSession clears what belongs to one connection and
 * bumps session_, which postponed events and running loops compare with their saved copy to notice
 * that their connection has ended.
 */
#include "engine/net/Network.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/net/DefaultTransport.h"
#include "engine/net/LoopbackHub.h"
#include "engine/net/MasterServer.h"
#include "engine/net/NetEvents.h"
#include "engine/net/Network_local.h"
#include "engine/net/Transport.h"

namespace gorrim {

using namespace net::refused;

Network::Network(World& world) : world_(world) {}

Network::~Network() {
  if (transport_) transport_->Shutdown(0);
}

// ---------------------------------------------------------------- transport and state

void Network::UseLoopback(net::LoopbackHub& hub) { UseTransport(hub.MakeTransport()); }

void Network::UseTransport(std::unique_ptr<net::Transport> transport) {
  // A joining client still has mode Offline, so connecting_ must be tested as well; otherwise the
  // transport could be replaced in the middle of an attempt.
  if (!isOffline() || connecting_) {
    world_.log().Error("Network: the transport can only be changed while offline; call Disconnect() first.");
    return;
  }
  if (transport_) transport_->Shutdown(0);
  transport_ = std::move(transport);
}

// Creates the default transport on first need and keeps it for later sessions. One set through
// UseTransport is left in place, and error is filled by the factory when it yields nothing.
bool Network::EnsureTransport(std::string& error) {
  if (transport_) return true;
  transport_ = net::MakeDefaultTransport(error);
  return transport_ != nullptr;
}

std::vector<int> Network::connections() const {
  if (isServer()) return peers_;
  if (isClient()) return {0};
  return {};
}

// Peer -1 asks the transport about this end. The number is then overwritten with localPeer_, and
// an empty address becomes the loopback address, so callers get a usable one even while offline.
PeerInfo Network::player() const {
  PeerInfo info;
  if (transport_ && !isOffline()) info = transport_->Info(-1);
  info.peer = localPeer_;
  if (info.ipAddress.empty()) info.ipAddress = "127.0.0.1";
  return info;
}

PeerInfo Network::peerInfo(int peer) const {
  if (!transport_ || isOffline()) return {};
  return transport_->Info(peer);
}

int Network::GetAveragePing(int peer) const {
  if (!transport_ || isOffline()) return -1;
  return transport_->AveragePing(peer);
}

bool Network::HavePublicAddress() const {
  const MasterServer* ms = world_.findSystem<MasterServer>();
  return ms && ms->publicAddress().known && !ms->behindNat();
}

// A client adds the offset measured when its welcome arrived. If the host's clock read 100 while
// the local one read 40, the offset is 60, and at local time 45 this returns 105.
double Network::time() const { return world_.clock().realtimeSinceStartup + (isClient() ? timeOffset_ : 0.0); }

// Clears everything tied to one connection but does not touch the transport, so callers shut that
// down or start it themselves. The level prefix, the queue switch, disabled groups and already
// queued localEvents_ survive. It also sets the mode to Offline, so a new mode must be assigned
// after this call.
void Network::ResetSession() {
  mode_ = NetworkMode::Offline;
  connecting_ = false;
  useNat_ = false;
  localPeer_ = 0;
  peers_.clear();
  held_.clear();
  buffer_.clear();
  bufferedPerPeer_.clear();
  buckets_.clear();
  refusals_.Clear();
  ClearStates();
  interest_.clear();
  timeOffset_ = 0;
  nextOwnID_ = 0;
  ++session_;
}

bool Network::InitializeServer(int maxConnections, int port, std::string& error, bool useNat) {
  if (!isOffline() || connecting_) {
    error = "Network: cannot start a server while connected or connecting; call Disconnect() first.";
    return false;
  }
  // Peer numbers are never reused while the server runs, so this bounds simultaneous clients,
  // while PeerConnected separately bounds the numbers handed out over time.
  if (maxConnections < 0 || maxConnections > kMaxPeerNumber) {
    error = fmt::format("Network: maxConnections {} is outside 0..{}.", maxConnections, kMaxPeerNumber);
    return false;
  }
  if (!EnsureTransport(error)) return false;
  if (!transport_->Listen(port, maxConnections, error)) {
    error = fmt::format("Network: cannot listen on port {}: {}", port, error);
    return false;
  }
  // Runs only once listening has succeeded, and before mode_ and useNat_ are set, because it would
  // reset both.
  ResetSession();
  mode_ = NetworkMode::Server;
  maxConnections_ = maxConnections;
  useNat_ = useNat;
  // Saved after the reset, so it names the new session. If the server is closed before the next
  // frame, the numbers differ and the event is not sent.
  uint64_t session = session_;
  localEvents_.push_back([this, session] {
    if (session_ == session && isServer()) world_.BroadcastToAll(net::kOnServerInitialized);
  });
  return true;
}

bool Network::Connect(const std::string& address, int port, std::string& error) {
  if (!isOffline() || connecting_) {
    error = "Network: already hosting, connected or connecting; call Disconnect() first.";
    return false;
  }
  if (!EnsureTransport(error)) return false;
  ResetSession();
  if (!transport_->Connect(address, port, error)) return false;
  // The mode stays Offline until the host's welcome arrives in HandleReceived; until then
  // connecting_ alone marks the attempt.
  connecting_ = true;
  return true;
}

bool Network::Connect(const HostData& host, std::string& error) {
  if (host.ip.empty()) {
    error = fmt::format("Network: the game '{}' lists no address.", host.gameName);
    return false;
  }
  if (host.useNat)
    if (MasterServer* ms = world_.findSystem<MasterServer>(); ms && ms->CanIntroduce()) return ms->Introduce(host, error);
  return Connect(host.ip.front(), host.port, error);
}

bool Network::OpenForIntroduction(std::string& error) {
  if (!isOffline() || connecting_) {
    error = "Network: already hosting, connected or connecting; call Disconnect() first.";
    return false;
  }
  if (!EnsureTransport(error)) return false;
  ResetSession();
  if (!transport_->Open(error)) return false;
  connecting_ = true;
  return true;
}

// Does nothing if the attempt was given up before the introduction was answered. There is no
// caller to return an error to, so a failed start is logged and broadcast, after the reset, so
// that handlers already find the network offline.
void Network::ConnectIntroduced(const std::string& address, int port) {
  if (!connecting_ || !transport_) return;
  std::string error;
  if (transport_->Connect(address, port, error)) return;
  transport_->Shutdown(0);
  ResetSession();
  world_.log().Warning(fmt::format("Network: {}", error));
  world_.BroadcastToAll(net::kOnFailedToConnect, error);
}

bool Network::SendDatagram(const std::string& ip, int port, std::span<const uint8_t> bytes) {
  return hasGameSocket() && transport_->SendDatagram(ip, port, bytes);
}

bool Network::ReceiveDatagram(std::string& ip, int& port, std::vector<uint8_t>& bytes) {
  return transport_ && transport_->ReceiveDatagram(ip, port, bytes);
}

void Network::Disconnect(int timeoutMs) {
  if (isOffline() && !connecting_) return;
  // Read before the reset wipes the mode. Abandoning an attempt that never got its welcome sends
  // no disconnect event.
  bool wasConnected = !isOffline();
  if (transport_) transport_->Shutdown(timeoutMs);
  ResetSession();
  if (wasConnected) {
    // Taken after the reset, so the event belongs to the offline state just entered. Starting a
    // new server or connection before the next frame bumps session_ again and suppresses it.
    uint64_t session = session_;
    localEvents_.push_back([this, session] {
      if (session_ == session) world_.BroadcastToAll(net::kOnDisconnectedFromServer, DisconnectReason::Disconnected);
    });
  }
}

void Network::CloseConnection(int peer, bool sendDisconnect) {
  if (isClient()) {
    if (peer == 0) Disconnect();
    return;
  }
  if (!isServer()) return;
  auto it = std::find(peers_.begin(), peers_.end(), peer);
  if (it == peers_.end()) return;
  transport_->Disconnect(peer, sendDisconnect);
  // Removed at once rather than on the transport's report: packets still in flight from this peer
  // are then ignored, and a later Disconnected event finds nothing in PeerGone, so
  // OnPlayerDisconnected is not sent twice.
  peers_.erase(it);
  interest_.erase(peer);
  uint64_t session = session_;
  localEvents_.push_back([this, session, peer] {
    if (session_ == session) world_.BroadcastToAll(net::kOnPlayerDisconnected, peer);
  });
}

// ---------------------------------------------------------------- frame

void Network::OnFrameBegin() {
  std::vector<std::function<void()>> events;
  // Swapped out first, because an event may queue further ones; those run next frame instead of
  // growing the list being walked.
  events.swap(localEvents_);
  for (auto& e : events) e();

  uint64_t session = session_;
  // Each condition is rechecked after every message, since a handler may pause the queue again or
  // disconnect. The message is moved out and popped before it is processed because a reset clears
  // held_.
  while (queueRunning_ && !held_.empty() && session_ == session) {
    Held h = std::move(held_.front());
    held_.pop_front();
    Process(h.sender, h.packet);
  }
  // Polled after the held messages, so that older messages are handled before newly arrived ones.
  HandleTransportEvents();
}

void Network::OnFrameEnd() {
  // State calls are handed to the transport before the flush, so they leave in the same frame.
  if (isServer()) SendStates();
  if (transport_) transport_->Flush();
}

net::TransportStats Network::transportStats() const { return transport_ ? transport_->Stats() : net::TransportStats{}; }

void Network::HandleTransportEvents() {
  if (!transport_) return;
  std::vector<net::TransportEvent> events;
  transport_->Poll(events);
  uint64_t session = session_;
  using Kind = net::TransportEvent::Kind;
  for (auto& ev : events) {
    // A handler that disconnected or reconnected ends this batch: its events belong to the
    // connection that is gone.
    if (session_ != session) break;
    switch (ev.kind) {
      case Kind::Connected:
        // On a client this event changes nothing: it counts as connected only when the welcome,
        // which carries its peer number, arrives.
        if (isServer()) PeerConnected(ev.peer);
        break;
      case Kind::ConnectFailed:
        if (connecting_) {
          transport_->Shutdown(0);
          ResetSession();
          world_.log().Warning(fmt::format("Network: {}", ev.error));
          world_.BroadcastToAll(net::kOnFailedToConnect, ev.error);
        }
        break;
      case Kind::Disconnected:
        if (isServer()) {
          PeerGone(ev.peer);
        } else if (isClient() || connecting_) {
          // Saved before the reset to tell a lost connection from a refused attempt: losing the
          // link before the welcome is reported as a failure to connect.
          bool wasConnected = isClient();
          transport_->Shutdown(0);
          ResetSession();
          if (wasConnected) {
            world_.BroadcastToAll(net::kOnDisconnectedFromServer, ev.reason);
          } else {
            std::string error = "Connection refused by the host";
            world_.BroadcastToAll(net::kOnFailedToConnect, error);
          }
        }
        break;
      case Kind::Received: HandleReceived(ev.peer, ev.data); break;
    }
  }
}

void Network::PeerConnected(int peer) {
  // Peer p's ids start at (p+1) * 2^20. For 2046 the range ends at 2^31 - 1, the largest int32;
  // 2047 would start at 2^31 and overflow.
  if (peer > kMaxPeerNumber) {
    world_.log().Warning(fmt::format("Network: refused connection {}: peer numbers are used up; restart the server.", peer));
    transport_->Disconnect(peer, true);
    return;
  }
  peers_.push_back(peer);
  // Starts full, so a newcomer can send its burst at once. Without an entry here, TakeToken would
  // refuse every packet from this peer.
  buckets_[peer] = Bucket{limits.messageBurst, world_.clock().realtimeSinceStartup};
  net::Packet welcome{levelPrefix_, net::WelcomeMsg{peer, time()}};
  // Sent before the broadcast, so the client knows its number before anything that handlers send
  // in answer to its arrival.
  SendTo(peer, net::Encode(welcome));
  uint64_t session = session_;
  world_.BroadcastToAll(net::kOnPlayerConnected, peer);
  // After the game's own answer to the newcomer, so that it learns which level to load
  // before the buffered creations and calls of that level reach it.
  if (session_ != session || std::find(peers_.begin(), peers_.end(), peer) == peers_.end()) return;
  for (const Buffered& b : buffer_) transport_->Send(peer, b.bytes, b.delivery.reliable, b.delivery.channel);
}

void Network::PeerGone(int peer) {
  auto it = std::find(peers_.begin(), peers_.end(), peer);
  if (it == peers_.end()) return;
  // All bookkeeping goes before the broadcast, so handlers no longer see the peer in
  // connections(). Its entries in the replay buffer are not removed here.
  peers_.erase(it);
  buckets_.erase(peer);
  interest_.erase(peer);
  refusals_.ForgetPeer(peer);
  world_.BroadcastToAll(net::kOnPlayerDisconnected, peer);
}

bool Network::TakeToken(int peer) {
  auto it = buckets_.find(peer);
  if (it == buckets_.end()) return false;
  Bucket& b = it->second;
  double now = world_.clock().realtimeSinceStartup;
  // Refills by elapsed time, capped at the burst; a clock that steps back adds nothing. With the
  // default 1200 a second, an emptied bucket holds 300 tokens after 0.25 seconds, enough for 300
  // packets.
  b.tokens = std::min(limits.messageBurst, b.tokens + std::max(0.0, now - b.last) * limits.messagesPerSecond);
  b.last = now;
  if (b.tokens < 1.0) return false;
  b.tokens -= 1.0;
  return true;
}

void Network::HandleReceived(int sender, std::span<const uint8_t> bytes) {
  if (isServer()) {
    // A peer's messages cost the host work before they are checked: over its rate they are
    // dropped unread. A peer that is gone (closed by the host, packets still in flight)
    // is not heard at all.
    if (std::find(peers_.begin(), peers_.end(), sender) == peers_.end()) return;
    if (!TakeToken(sender)) {
      refusals_.Refuse(world_.log(), world_.clock().realtimeSinceStartup, sender, kTooFast, {},
                       fmt::format("Network: refused a packet from peer {}: {}", sender, kTooFast));
      return;
    }
  }
  net::Packet packet;
  std::string error;
  if (!net::Decode(bytes, packet, error)) {
    refusals_.Refuse(world_.log(), world_.clock().realtimeSinceStartup, sender, kMalformed, {},
                     fmt::format("Network: refused a packet from peer {}: {}", sender, error));
    return;
  }
  // Counted before the sender and level prefix checks in Process, so calls dropped there are
  // included; packets over the rate or undecodable are not. The size is that of the whole packet.
  if (countTraffic)
    if (auto* rpc = std::get_if<net::RpcMsg>(&packet.message)) {
      Traffic& t = traffic_[rpc->name];
      ++t.calls;
      t.bytes += bytes.size();
    }
  // Handled ahead of the queue and the prefix check, so a paused queue or a different level prefix
  // cannot stall joining. The host never has connecting_ set, so a welcome sent to it is refused.
  if (auto* w = std::get_if<net::WelcomeMsg>(&packet.message)) {
    if (!connecting_ || sender != 0) {
      world_.log().Warning(fmt::format("Network: refused a welcome from peer {}: not expected", sender));
      return;
    }
    connecting_ = false;
    mode_ = NetworkMode::Client;
    localPeer_ = w->peer;
    timeOffset_ = w->hostTime - world_.clock().realtimeSinceStartup;
    world_.BroadcastToAll(net::kOnConnectedToServer);
    return;
  }
  // While joining, anything that arrives ahead of the welcome is dropped.
  if (isOffline()) return;
  // Even with the queue running, a new message waits behind those still held; processing it
  // directly would let it overtake them.
  if (!queueRunning_ || !held_.empty()) {
    held_.push_back({sender, std::move(packet)});
    return;
  }
  Process(sender, packet);
}

void Network::Process(int sender, net::Packet& packet) {
  if (isServer() && std::find(peers_.begin(), peers_.end(), sender) == peers_.end()) {
    // Held while the queue was paused, and the peer left meanwhile.
    int viewID = 0;
    std::string what = "message";
    if (auto* r = std::get_if<net::RpcMsg>(&packet.message)) what = fmt::format("call '{}'", r->name), viewID = r->viewID;
    return LogDrop(what, sender, viewID, kGone);
  }
  if (packet.levelPrefix != levelPrefix_) {
    std::string what = "message";
    if (auto* r = std::get_if<net::RpcMsg>(&packet.message)) what = fmt::format("call '{}'", r->name);
    else if (auto* c = std::get_if<net::InstantiateMsg>(&packet.message)) what = fmt::format("creation of '{}'", c->templateName);
    else if (std::holds_alternative<net::DestroyMsg>(packet.message)) what = "destruction";
    world_.log().Info(fmt::format("Network: dropped {} from peer {}: level prefix {} differs from the current {}", what, sender,
                                  packet.levelPrefix, levelPrefix_));
    return;
  }
  if (auto* r = std::get_if<net::RpcMsg>(&packet.message)) HandleRpc(sender, *r);
  else if (auto* c = std::get_if<net::InstantiateMsg>(&packet.message)) HandleInstantiate(sender, *c);
  else if (auto* d = std::get_if<net::DestroyMsg>(&packet.message)) HandleDestroy(sender, *d);
  else if (auto* a = std::get_if<net::AuthorityMsg>(&packet.message)) HandleAuthority(sender, *a);
}

// The detail, when present, replaces the reason in the text, but the fixed reason and name are
// what RefusalLog receives for grouping, so varying details do not each count as a new kind of
// refusal.
void Network::LogDrop(std::string_view what, int sender, int viewID, const Refusal& why, std::string_view name) {
  std::string line = fmt::format("Network: dropped {} from peer {} to view {}: {}", what, sender, viewID,
                                 why.detail.empty() ? std::string(why.reason) : why.detail);
  refusals_.Refuse(world_.log(), world_.clock().realtimeSinceStartup, sender, why.reason, name, line);
}

void Network::SendTo(int peer, const std::vector<uint8_t>& bytes, RpcDelivery delivery) {
  if (transport_) transport_->Send(peer, bytes, delivery.reliable, delivery.channel);
}

// Off the host peers_ is empty, so the loop sends nothing and transport_ needs no check.
void Network::SendToClients(const std::vector<uint8_t>& bytes, int except, RpcDelivery delivery) {
  for (int p : peers_)
    if (p != except) transport_->Send(p, bytes, delivery.reliable, delivery.channel);
}

}  // namespace gorrim
