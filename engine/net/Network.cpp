#include "engine/net/Network.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/DefaultTransport.h"
#include "engine/net/LoopbackHub.h"
#include "engine/net/MasterServer.h"
#include "engine/net/NetEvents.h"
#include "engine/net/Transport.h"

namespace gorrim {

using net::kToPeer;

namespace {

bool IsBuffered(int target) {
  return target == static_cast<int>(RpcTarget::OthersBuffered) || target == static_cast<int>(RpcTarget::AllBuffered);
}
bool IsBroadcast(int target) {
  return target == static_cast<int>(RpcTarget::Others) || target == static_cast<int>(RpcTarget::All) || IsBuffered(target);
}
bool RunsOnSender(int target) {
  return target == static_cast<int>(RpcTarget::All) || target == static_cast<int>(RpcTarget::AllBuffered);
}

const RpcInfo* FindRpcInChain(const TypeDescriptor& type, uint64_t hash) {
  for (const TypeDescriptor* t = &type; t; t = t->base())
    if (const RpcInfo* r = t->FindRpc(hash)) return r;
  return nullptr;
}

const char* FromText(RpcFrom from) {
  switch (from) {
    case RpcFrom::Host: return "only the host may send it";
    case RpcFrom::Authority: return "only the authority of the identity may send it";
    case RpcFrom::Any: return "";
  }
  return "";
}

// Refusal reasons: fixed texts, so that the rate-limited log can key on them.
constexpr const char* kWrongArguments = "its arguments do not match the handler";
constexpr const char* kNoView = "no object has that view id";
constexpr const char* kUndeclared = "no component type declares a handler of that name";
constexpr const char* kBadSender = "bad sender number";
constexpr const char* kGone = "the peer is no longer connected";
constexpr const char* kBufferFull = "the peer's buffered calls are at their limit";
constexpr const char* kTooFast = "the peer sends more messages a second than allowed";
constexpr const char* kMalformed = "malformed packet";
constexpr const char* kNotCreatable = "clients may not create objects from this template";
constexpr const char* kTooManyCreations = "the peer's networked creations are at their limit";
constexpr const char* kNotOwner = "only the owner of the identity or the host may destroy it";
constexpr const char* kHostAuthority = "only the host hands out authority";

void CollectViews(GameObject& root, std::vector<NetworkView*>& out) {
  for (NetworkView* v : root.GetComponentsInChildren<NetworkView>(true)) out.push_back(v);
}

}  // namespace

Network::Network(World& world) : world_(world) {}

Network::~Network() {
  if (transport_) transport_->Shutdown(0);
}

// ---------------------------------------------------------------- transport and state

void Network::UseLoopback(net::LoopbackHub& hub) { UseTransport(hub.MakeTransport()); }

void Network::UseTransport(std::unique_ptr<net::Transport> transport) {
  if (!isOffline() || connecting_) {
    world_.log().Error("Network: the transport can only be changed while offline; call Disconnect() first.");
    return;
  }
  if (transport_) transport_->Shutdown(0);
  transport_ = std::move(transport);
}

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

double Network::time() const { return world_.clock().realtimeSinceStartup + (isClient() ? timeOffset_ : 0.0); }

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
  timeOffset_ = 0;
  nextOwnID_ = 0;
  ++session_;
}

bool Network::InitializeServer(int maxConnections, int port, std::string& error, bool useNat) {
  if (!isOffline() || connecting_) {
    error = "Network: cannot start a server while connected or connecting; call Disconnect() first.";
    return false;
  }
  if (maxConnections < 0 || maxConnections > kMaxPeerNumber) {
    error = fmt::format("Network: maxConnections {} is outside 0..{}.", maxConnections, kMaxPeerNumber);
    return false;
  }
  if (!EnsureTransport(error)) return false;
  if (!transport_->Listen(port, maxConnections, error)) {
    error = fmt::format("Network: cannot listen on port {}: {}", port, error);
    return false;
  }
  ResetSession();
  mode_ = NetworkMode::Server;
  maxConnections_ = maxConnections;
  useNat_ = useNat;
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
  connecting_ = true;
  return true;
}

bool Network::Connect(const HostData& host, std::string& error) {
  if (host.ip.empty()) {
    error = fmt::format("Network: the game '{}' lists no address.", host.gameName);
    return false;
  }
  if (host.useNat)
    if (MasterServer* ms = world_.findSystem<MasterServer>(); ms && ms->CanIntroduce())
      return ms->Introduce(host, error);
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
  bool wasConnected = !isOffline();
  if (transport_) transport_->Shutdown(timeoutMs);
  ResetSession();
  if (wasConnected) {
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
  peers_.erase(it);
  uint64_t session = session_;
  localEvents_.push_back([this, session, peer] {
    if (session_ == session) world_.BroadcastToAll(net::kOnPlayerDisconnected, peer);
  });
}

// ---------------------------------------------------------------- frame

void Network::OnFrameBegin() {
  std::vector<std::function<void()>> events;
  events.swap(localEvents_);
  for (auto& e : events) e();

  uint64_t session = session_;
  while (queueRunning_ && !held_.empty() && session_ == session) {
    Held h = std::move(held_.front());
    held_.pop_front();
    Process(h.sender, h.packet);
  }
  HandleTransportEvents();
}

void Network::OnFrameEnd() {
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
      case Kind::Received:
        HandleReceived(ev.peer, ev.data);
        break;
    }
  }
}

void Network::PeerConnected(int peer) {
  if (peer > kMaxPeerNumber) {
    world_.log().Warning(fmt::format("Network: refused connection {}: peer numbers are used up; restart the server.", peer));
    transport_->Disconnect(peer, true);
    return;
  }
  peers_.push_back(peer);
  buckets_[peer] = Bucket{limits.messageBurst, world_.clock().realtimeSinceStartup};
  net::Packet welcome{levelPrefix_, net::WelcomeMsg{peer, time()}};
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
  peers_.erase(it);
  buckets_.erase(peer);
  refusals_.ForgetPeer(peer);
  world_.BroadcastToAll(net::kOnPlayerDisconnected, peer);
}

bool Network::TakeToken(int peer) {
  auto it = buckets_.find(peer);
  if (it == buckets_.end()) return false;
  Bucket& b = it->second;
  double now = world_.clock().realtimeSinceStartup;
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
  if (countTraffic)
    if (auto* rpc = std::get_if<net::RpcMsg>(&packet.message)) {
      Traffic& t = traffic_[rpc->name];
      ++t.calls;
      t.bytes += bytes.size();
    }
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
  if (isOffline()) return;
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

void Network::LogDrop(std::string_view what, int sender, int viewID, const Refusal& why, std::string_view name) {
  std::string line = fmt::format("Network: dropped {} from peer {} to view {}: {}", what, sender, viewID,
                                 why.detail.empty() ? std::string(why.reason) : why.detail);
  refusals_.Refuse(world_.log(), world_.clock().realtimeSinceStartup, sender, why.reason, name, line);
}

// ---------------------------------------------------------------- remote calls

std::vector<Network::Handler> Network::HandlersOf(NetworkView& view, uint64_t hash) const {
  std::vector<Handler> out;
  for (const auto& c : view.gameObject().components())
    if (const RpcInfo* r = FindRpcInChain(c->type(), hash)) out.push_back({Ref<Component>(c.get()), r});
  return out;
}

Network::Refusal Network::Check(const std::vector<const RpcInfo*>& rules, std::span<const Value> args, int sender,
                                const NetworkView& view) const {
  for (const RpcInfo* r : rules) {
    bool allowed = r->from == RpcFrom::Any || sender == 0 || (r->from == RpcFrom::Authority && sender == view.authority());
    if (!allowed) return {FromText(r->from), {}};
    if (r->params.size() != args.size())
      return {kWrongArguments, fmt::format("{} arguments where the handler takes {}", args.size(), r->params.size())};
    for (size_t i = 0; i < args.size(); ++i)
      if (TypeOfValue(args[i]) != r->params[i])
        return {kWrongArguments, fmt::format("argument {} is {} where the handler takes {}", i + 1,
                                             ValueTypeName(TypeOfValue(args[i])), ValueTypeName(r->params[i]))};
  }
  return {};
}

RpcDelivery Network::DeliveryOf(const NetworkView& view, Name name) {
  for (const auto& c : view.gameObject().components())
    if (const RpcInfo* r = FindRpcInChain(c->type(), name.hash)) return r->delivery;
  auto it = deliveryCache_.find(name.hash);
  if (it != deliveryCache_.end()) return it->second;
  for (const TypeDescriptor* t : TypeRegistry::Global().All())
    if (const RpcInfo* r = t->FindRpc(name.hash)) return deliveryCache_[name.hash] = r->delivery;
  return RpcDelivery::Event();
}

int Network::bufferedCountOf(int peer) const {
  auto it = bufferedPerPeer_.find(peer);
  return it == bufferedPerPeer_.end() ? 0 : it->second;
}

void Network::PushBuffered(Buffered entry) {
  ++bufferedPerPeer_[entry.origin];
  buffer_.push_back(std::move(entry));
}

void Network::RunHandlers(const std::vector<Handler>& handlers, std::span<const Value> args, const MessageInfo& info) {
  for (const Handler& h : handlers)
    if (Component* c = h.component.get()) h.info->fn(*c, args, info);
}

void Network::SendRpc(NetworkView& view, Name name, int target, int peer, ValueList args) {
  if (isOffline()) return;
  auto what = [&] { return fmt::format("call '{}'", name.text); };
  if (view.viewID() == 0) {
    world_.log().Error(fmt::format("Network: cannot send {} from '{}': its NetworkView has no view id", what(), view.gameObject().name));
    return;
  }
  std::string bad = net::CheckArgs(args);
  if (bad.empty() && (name.text.empty() || name.text.size() > net::kMaxNameBytes)) bad = "the call name is empty or too long";
  if (!bad.empty()) {
    world_.log().Error(fmt::format("Network: not sending {} on view {}: {}", what(), view.viewID(), bad));
    return;
  }
  bool local = RunsOnSender(target) || (target == static_cast<int>(RpcTarget::Server) && isServer()) ||
               (target == kToPeer && peer == localPeer_);
  if (local) {
    std::vector<Handler> handlers = HandlersOf(view, name.hash);
    std::vector<const RpcInfo*> rules;
    for (auto& h : handlers) rules.push_back(h.info);
    // The local peer may run any of its own handlers; only the arguments are checked.
    if (Refusal why = Check(rules, args, 0, view)) {
      world_.log().Error(fmt::format("Network: not running {} on view {}: {}", what(), view.viewID(),
                                     why.detail.empty() ? std::string(why.reason) : why.detail));
      return;
    }
    RunHandlers(handlers, args, MessageInfo{localPeer_, time(), true, static_cast<uint8_t>(target)});
    if (RunsOnSender(target) == false) return;
  }
  if (!sendingEnabled(view.group)) return;

  net::RpcMsg msg;
  msg.origin = localPeer_;
  msg.viewID = view.viewID();
  msg.target = static_cast<uint8_t>(target);
  msg.targetPeer = peer;
  msg.name = std::string(name.text);
  msg.timestamp = time();
  msg.args = std::move(args);
  std::vector<uint8_t> bytes = net::Encode(net::Packet{levelPrefix_, msg});
  if (bytes.size() > net::kMaxPacketBytes) {
    world_.log().Error(fmt::format("Network: not sending {} on view {}: {} bytes exceed the packet limit of {}", what(),
                                   view.viewID(), bytes.size(), net::kMaxPacketBytes));
    return;
  }
  RpcDelivery delivery = DeliveryOf(view, name);
  if (isClient()) {
    SendTo(0, bytes, delivery);
    return;
  }
  if (target == kToPeer) {
    SendTo(peer, bytes, delivery);
    return;
  }
  SendToClients(bytes, -1, delivery);
  if (IsBuffered(target)) {
    if (static_cast<int>(buffer_.size()) >= limits.bufferedTotal) {
      world_.log().Error(fmt::format("Network: not buffering {} on view {}: the buffer holds its limit of {} entries", what(),
                                     view.viewID(), limits.bufferedTotal));
      return;
    }
    PushBuffered({0, view.group, {view.viewID()}, std::move(bytes), BufferedKind::Call, delivery});
  }
}

void Network::HandleRpc(int sender, net::RpcMsg& msg) {
  // Clients hear only the host, which names the peer that made the call.
  int origin = isServer() ? sender : msg.origin;
  auto what = [&] { return fmt::format("call '{}'", msg.name); };
  if (isClient() && (origin < 0 || origin > kMaxPeerNumber)) return LogDrop(what(), origin, msg.viewID, kBadSender);
  NetworkView* view = FindView(msg.viewID);
  if (!view) return LogDrop(what(), origin, msg.viewID, kNoView);
  uint64_t hash = HashName(msg.name);
  std::vector<Handler> handlers = HandlersOf(*view, hash);
  std::vector<const RpcInfo*> rules;
  for (auto& h : handlers) rules.push_back(h.info);

  bool runsHere = true;
  bool forwards = false;
  if (isServer()) {
    if (msg.target == kToPeer && msg.targetPeer != 0) {
      runsHere = false;
      forwards = true;
    } else if (IsBroadcast(msg.target)) {
      forwards = true;
    }
    if (rules.empty()) {
      // The host checks every call, also one its own copy has no handler for (to pass it
      // on, or to run nothing): it learns the rules from any type declaring that name.
      for (const TypeDescriptor* t : TypeRegistry::Global().All())
        if (const RpcInfo* r = t->FindRpc(hash)) {
          rules.push_back(r);
          break;
        }
      if (rules.empty()) return LogDrop(what(), origin, msg.viewID, kUndeclared);
    }
  }
  // A declared name is a bounded key for the refusal log; a peer's invented names are not.
  std::string_view declared = rules.empty() ? std::string_view() : std::string_view(rules.front()->name);
  if (Refusal why = Check(rules, msg.args, origin, *view)) return LogDrop(what(), origin, msg.viewID, why, declared);
  MessageInfo info{origin, msg.timestamp, false, msg.target};
  if (isServer() && origin != 0) {
    // The host's own check of what a client's call would change, on every component that
    // would run it, before anything is relayed, buffered or run.
    for (const Handler& h : handlers)
      if (Component* c = h.component.get(); c && h.info->check)
        if (const char* reason = h.info->check(*c, msg.args, info)) return LogDrop(what(), origin, msg.viewID, reason, declared);
    if (forwards && IsBuffered(msg.target) && sendingEnabled(view->group) &&
        (bufferedCountOf(origin) >= limits.bufferedPerPeer || static_cast<int>(buffer_.size()) >= limits.bufferedTotal))
      return LogDrop(what(), origin, msg.viewID, kBufferFull, declared);
  }

  if (forwards && sendingEnabled(view->group)) {
    msg.origin = origin;
    RpcDelivery delivery = rules.front()->delivery;
    std::vector<uint8_t> bytes = net::Encode(net::Packet{levelPrefix_, msg});
    if (msg.target == kToPeer) {
      SendTo(msg.targetPeer, bytes, delivery);
    } else {
      SendToClients(bytes, origin, delivery);
      if (IsBuffered(msg.target))
        PushBuffered({origin, view->group, {view->viewID()}, std::move(bytes), BufferedKind::Call, delivery});
    }
  }
  if (runsHere) RunHandlers(handlers, msg.args, info);
}

// ---------------------------------------------------------------- networked creation

bool Network::InRangeOf(int viewID, int peer) {
  int64_t base = static_cast<int64_t>(peer + 1) * kSceneIdLimit;
  return viewID >= base && viewID < base + kSceneIdLimit;
}

bool Network::CheckCreation(const GameObject* tmpl, const net::InstantiateMsg& msg, int owner, std::string& why) const {
  if (!tmpl) {
    why = "no template of that name";
    return false;
  }
  size_t expected = const_cast<GameObject*>(tmpl)->GetComponentsInChildren<NetworkView>(true).size();
  if (expected != msg.viewIDs.size()) {
    why = fmt::format("{} view ids for a template with {} network views", msg.viewIDs.size(), expected);
    return false;
  }
  std::set<int> seen;
  for (int id : msg.viewIDs) {
    if (!InRangeOf(id, owner)) {
      why = fmt::format("view id {} is outside the range of peer {}", id, owner);
      return false;
    }
    if (!seen.insert(id).second || FindView(id)) {
      why = fmt::format("view id {} is already in use", id);
      return false;
    }
  }
  return true;
}

GameObject* Network::CreateNetworked(const GameObject& tmpl, const net::InstantiateMsg& msg, int owner) {
  Quat rot = msg.rotation;
  float len = std::sqrt(rot.x * rot.x + rot.y * rot.y + rot.z * rot.z + rot.w * rot.w);
  rot = len > 1e-6f ? Quat(rot.w / len, rot.x / len, rot.y / len, rot.z / len) : Quat(1, 0, 0, 0);
  creating_ = true;
  GameObject& obj = world_.Instantiate(tmpl, msg.position, rot);
  creating_ = false;
  std::vector<NetworkView*> views;
  CollectViews(obj, views);
  for (size_t i = 0; i < views.size() && i < msg.viewIDs.size(); ++i) {
    views[i]->group = msg.group;
    Assign(*views[i], msg.viewIDs[i], owner);
  }
  return &obj;
}

GameObject* Network::Instantiate(std::string_view templateName, Vec3 position, Quat rotation, int group) {
  GameObject* tmpl = world_.Template(templateName);
  if (!tmpl) {
    world_.log().Error(fmt::format("Network: cannot create '{}' through the network: no template of that name", templateName));
    return nullptr;
  }
  return Instantiate(*tmpl, position, rotation, group);
}

GameObject* Network::Instantiate(const GameObject& templateRoot, Vec3 position, Quat rotation, int group) {
  if (world_.Template(templateRoot.name) != &templateRoot) {
    world_.log().Error(fmt::format(
        "Network: cannot create '{}' through the network: other peers find templates by name; pass a template", templateRoot.name));
    return nullptr;
  }
  if (isClient() && !ClientMayCreate(templateRoot.name)) {
    world_.log().Error(fmt::format("Network: cannot create '{}' through the network from a client: the host creates it", templateRoot.name));
    return nullptr;
  }
  if (net::CheckArgs(ValueList{position, rotation}) != "") {
    world_.log().Error(fmt::format("Network: cannot create '{}': position or rotation is NaN or infinite", templateRoot.name));
    return nullptr;
  }
  net::InstantiateMsg msg;
  msg.origin = localPeer_;
  msg.group = group;
  msg.templateName = templateRoot.name;
  msg.position = position;
  msg.rotation = rotation;
  msg.timestamp = time();
  size_t count = const_cast<GameObject&>(templateRoot).GetComponentsInChildren<NetworkView>(true).size();
  if (count > net::kMaxViewsPerCreation) {
    world_.log().Error(fmt::format("Network: cannot create '{}': {} network views exceed the limit of {}", templateRoot.name, count,
                                   net::kMaxViewsPerCreation));
    return nullptr;
  }
  for (size_t i = 0; i < count; ++i) {
    int id = 0;
    do {
      if (nextOwnID_ >= kSceneIdLimit) {
        world_.log().Error("Network: this peer has used up its view ids; reconnect to start over.");
        return nullptr;
      }
      id = (localPeer_ + 1) * kSceneIdLimit + nextOwnID_++;
    } while (FindView(id));
    msg.viewIDs.push_back(id);
  }
  GameObject* obj = CreateNetworked(templateRoot, msg, localPeer_);
  if (!isOffline()) {
    std::vector<uint8_t> bytes = net::Encode(net::Packet{levelPrefix_, msg});
    if (isClient()) {
      SendTo(0, bytes);
    } else {
      SendToClients(bytes, -1);
      PushBuffered({0, group, msg.viewIDs, std::move(bytes), BufferedKind::Creation});
    }
  }
  obj->SendMessage(net::kOnNetworkInstantiate, MessageInfo{localPeer_, msg.timestamp, true});
  return obj;
}

void Network::HandleInstantiate(int sender, net::InstantiateMsg& msg) {
  int origin = isServer() ? sender : msg.origin;
  std::string what = fmt::format("creation of '{}'", msg.templateName);
  int firstID = msg.viewIDs.empty() ? 0 : msg.viewIDs.front();
  if (origin < 0 || origin > kMaxPeerNumber) return LogDrop(what, origin, firstID, kBadSender);
  GameObject* tmpl = world_.Template(msg.templateName);
  if (isServer()) {
    if (!ClientMayCreate(msg.templateName)) return LogDrop("creation", origin, firstID, Refusal{kNotCreatable, fmt::format("clients may not create '{}'", msg.templateName)});
    int live = 0;
    for (const Buffered& b : buffer_) live += b.origin == origin && b.kind == BufferedKind::Creation;
    if (live >= limits.creationsPerPeer) return LogDrop(what, origin, firstID, kTooManyCreations, msg.templateName);
    if (bufferedCountOf(origin) >= limits.bufferedPerPeer || static_cast<int>(buffer_.size()) >= limits.bufferedTotal)
      return LogDrop(what, origin, firstID, kBufferFull, msg.templateName);
  }
  std::string why;
  if (!CheckCreation(tmpl, msg, origin, why)) return LogDrop("creation", origin, firstID, Refusal{"the creation does not fit its template", fmt::format("{}: {}", msg.templateName, why)});
  GameObject* obj = CreateNetworked(*tmpl, msg, origin);
  if (isServer()) {
    msg.origin = origin;
    std::vector<uint8_t> bytes = net::Encode(net::Packet{levelPrefix_, msg});
    SendToClients(bytes, origin);
    PushBuffered({origin, msg.group, msg.viewIDs, std::move(bytes), BufferedKind::Creation});
  }
  obj->SendMessage(net::kOnNetworkInstantiate, MessageInfo{origin, msg.timestamp, false});
}

void Network::DestroyHere(NetworkView& view) {
  GameObject& obj = view.gameObject();
  std::vector<NetworkView*> views;
  CollectViews(obj, views);
  std::set<int> ids;
  for (NetworkView* v : views) ids.insert(v->viewID());
  RemoveBuffered([&](const Buffered& b) {
    return std::any_of(b.viewIDs.begin(), b.viewIDs.end(), [&](int id) { return ids.count(id) > 0; });
  });
  // The id is free at once: the object stays until the end of the frame, but no later call
  // or creation may reach it.
  for (NetworkView* v : views) OnViewDestroyed(*v);
  world_.Destroy(&obj);
}

void Network::Destroy(int viewID) {
  if (NetworkView* v = FindView(viewID)) Destroy(v->gameObject());
}

void Network::Destroy(GameObject& obj) {
  NetworkView* view = obj.GetComponent<NetworkView>();
  if (isOffline() || !view || view->viewID() == 0) {
    if (!isOffline())
      world_.log().Error(fmt::format("Network: '{}' has no network identity; destroying it here only", obj.name));
    world_.Destroy(&obj);
    return;
  }
  if (isClient() && view->owner() != localPeer_) {
    world_.log().Warning(fmt::format("Network: cannot destroy '{}' (view {}): only its owner or the host may", obj.name, view->viewID()));
    return;
  }
  net::DestroyMsg msg{localPeer_, view->viewID()};
  std::vector<uint8_t> bytes = net::Encode(net::Packet{levelPrefix_, msg});
  DestroyHere(*view);
  if (isClient()) SendTo(0, bytes);
  else SendToClients(bytes, -1);
}

void Network::HandleDestroy(int sender, const net::DestroyMsg& msg) {
  int origin = isServer() ? sender : msg.origin;
  NetworkView* view = FindView(msg.viewID);
  if (!view) return;  // already gone here
  if (origin != 0 && origin != view->owner()) return LogDrop("destruction", origin, msg.viewID, kNotOwner);
  DestroyHere(*view);
  if (isServer()) SendToClients(net::Encode(net::Packet{levelPrefix_, net::DestroyMsg{origin, msg.viewID}}), origin);
}

void Network::SetAuthority(NetworkView& view, int peer) {
  if (isClient()) {
    world_.log().Error(fmt::format("Network: a client cannot hand out the authority of '{}'", view.gameObject().name));
    return;
  }
  if (peer < 0 || peer > kMaxPeerNumber) {
    world_.log().Error(fmt::format("Network: cannot give the authority of '{}' to peer {}", view.gameObject().name, peer));
    return;
  }
  view.authority_ = peer;
  if (isOffline() || view.viewID() == 0) return;
  std::vector<uint8_t> bytes = net::Encode(net::Packet{levelPrefix_, net::AuthorityMsg{view.viewID(), peer}});
  SendToClients(bytes, -1);
  int id = view.viewID();
  RemoveBuffered([&](const Buffered& b) { return b.kind == BufferedKind::Authority && b.viewIDs.front() == id; });
  PushBuffered({0, view.group, {id}, std::move(bytes), BufferedKind::Authority});
}

void Network::HandleAuthority(int sender, const net::AuthorityMsg& msg) {
  if (isServer()) return LogDrop("authority change", sender, msg.viewID, kHostAuthority);
  NetworkView* view = FindView(msg.viewID);
  if (!view) return LogDrop("authority change", sender, msg.viewID, kNoView);
  if (msg.authority > kMaxPeerNumber) return LogDrop("authority change", sender, msg.viewID, kBadSender);
  view->authority_ = msg.authority;
}

void Network::DestroyPlayerObjects(int peer) {
  if (!isServer()) return;
  std::vector<Ref<GameObject>> targets;
  for (auto& [id, ref] : views_)
    if (NetworkView* v = ref.get(); v && v->owner() == peer) targets.push_back(&v->gameObject());
  for (auto& t : targets)
    if (GameObject* o = t.get(); o && !o->destroyPending()) Destroy(*o);
}

// ---------------------------------------------------------------- buffer

void Network::RemoveBuffered(const std::function<bool(const Buffered&)>& match) {
  buffer_.erase(std::remove_if(buffer_.begin(), buffer_.end(), match), buffer_.end());
  bufferedPerPeer_.clear();
  for (const Buffered& b : buffer_) ++bufferedPerPeer_[b.origin];
}

void Network::RemoveRPCs(int peer) {
  RemoveBuffered([&](const Buffered& b) { return b.origin == peer; });
}
void Network::RemoveRPCs(int peer, int group) {
  RemoveBuffered([&](const Buffered& b) { return b.origin == peer && b.group == group; });
}
void Network::RemoveRPCsInGroup(int group) {
  RemoveBuffered([&](const Buffered& b) { return b.group == group; });
}
void Network::RemoveRPCs(const NetworkView& view) { RemoveRPCsOfView(view.viewID()); }
void Network::RemoveRPCsOfView(int viewID) {
  RemoveBuffered([&](const Buffered& b) { return std::find(b.viewIDs.begin(), b.viewIDs.end(), viewID) != b.viewIDs.end(); });
}

void Network::SetSendingEnabled(int group, bool enabled) {
  if (enabled) disabledGroups_.erase(group);
  else disabledGroups_.insert(group);
}

void Network::SendTo(int peer, const std::vector<uint8_t>& bytes, RpcDelivery delivery) {
  if (transport_) transport_->Send(peer, bytes, delivery.reliable, delivery.channel);
}

void Network::SendToClients(const std::vector<uint8_t>& bytes, int except, RpcDelivery delivery) {
  for (int p : peers_)
    if (p != except) transport_->Send(p, bytes, delivery.reliable, delivery.channel);
}

// ---------------------------------------------------------------- identities

NetworkView* Network::FindView(int viewID) const {
  auto it = views_.find(viewID);
  return it == views_.end() ? nullptr : it->second.get();
}

bool Network::Assign(NetworkView& view, int id, int owner) {
  if (NetworkView* other = FindView(id); other && other != &view) {
    world_.log().Error(fmt::format("Network: view id {} of '{}' is already used by '{}'", id, view.gameObject().name,
                                   other->gameObject().name));
    return false;
  }
  if (view.viewID_ != 0 && view.viewID_ != id) OnViewDestroyed(view);
  view.viewID_ = id;
  view.owner_ = owner;
  view.authority_ = -1;
  views_[id] = Ref<NetworkView>(&view);
  return true;
}

int Network::AllocateSceneID() {
  while (nextSceneID_ < kSceneIdLimit && FindView(nextSceneID_)) ++nextSceneID_;
  if (nextSceneID_ >= kSceneIdLimit) {
    world_.log().Error("Network: the scene has more network identities than the scene range holds");
    return 0;
  }
  return nextSceneID_++;
}

void Network::OnViewCreated(NetworkView& view) {
  if (creating_ || view.viewID_ != 0) return;
  if (int id = AllocateSceneID()) Assign(view, id, 0);
}

void Network::OnViewDestroyed(NetworkView& view) {
  auto it = views_.find(view.viewID_);
  if (it != views_.end() && (it->second.raw() == &view || !it->second)) views_.erase(it);
}

void Network::OnSceneUnloading() { nextSceneID_ = 1; }

void Network::OnSceneBuilt() {
  nextSceneID_ = 1;
  for (GameObject* o : world_.AllObjects())
    for (const auto& c : o->components())
      if (auto* v = dynamic_cast<NetworkView*>(c.get()); v && v->viewID_ == 0)
        if (int id = AllocateSceneID()) Assign(*v, id, 0);
}

}  // namespace gorrim
