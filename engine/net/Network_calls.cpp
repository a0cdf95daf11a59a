/*
 * Sends, checks, relays and runs remote calls. SendRpc validates a call, runs it here if the
 * target includes this peer, and encodes it for the host or, on the host, for the clients.
 * HandleRpc takes a received call, finds the view and its handlers, and applies the rules; the
 * host then relays and buffers it before running it. Both directions share HandlersOf, Check and
 * RunHandlers, so lookup and argument matching are the same for local and remote calls.
 */
#include "engine/net/Network.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/Network_local.h"

namespace gorrim {

using namespace net::refused;

namespace {

using net::kToPeer;

bool IsBuffered(int target) {
  return target == static_cast<int>(RpcTarget::OthersBuffered) || target == static_cast<int>(RpcTarget::AllBuffered);
}
bool IsBroadcast(int target) {
  return target == static_cast<int>(RpcTarget::Others) || target == static_cast<int>(RpcTarget::All) || IsBuffered(target);
}
bool RunsOnSender(int target) {
  return target == static_cast<int>(RpcTarget::All) || target == static_cast<int>(RpcTarget::AllBuffered);
}

// Searches from the most derived type towards the base and stops at the first match, so a type's
// own handler hides a base's handler of the same name and a component yields at most one.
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

}  // namespace

// ---------------------------------------------------------------- remote calls

std::vector<Network::Handler> Network::HandlersOf(NetworkView& view, uint64_t hash) const {
  // The list is complete before any handler runs, so a handler may add or remove components
  // without disturbing the walk. It holds Refs because an earlier handler may destroy a later
  // component; RunHandlers then gets null and skips it.
  std::vector<Handler> out;
  for (const auto& c : view.gameObject().components())
    if (const RpcInfo* r = FindRpcInChain(c->type(), hash)) out.push_back({Ref<Component>(c.get()), r});
  return out;
}

// Every rule must pass; the first failure is returned, and an empty Refusal means accepted. Sender
// 0, the host, satisfies any RpcFrom. With view.authority() at 2, an RpcFrom::Authority rule
// accepts senders 2 and 0 and refuses 3. An empty rule list refuses nothing, which is why the host
// looks for a rule in the registry in HandleRpc.
Network::Refusal Network::Check(const std::vector<const RpcInfo*>& rules, std::span<const Value> args, int sender,
                                const NetworkView& view) const {
  for (const RpcInfo* r : rules) {
    bool allowed = r->from == RpcFrom::Any || sender == 0 || (r->from == RpcFrom::Authority && sender == view.authority());
    if (!allowed) return {FromText(r->from), {}};
    if (r->params.size() != args.size())
      return {kWrongArguments, fmt::format("{} arguments where the handler takes {}", args.size(), r->params.size())};
    // The size test above keeps params[i] in range. Types must be equal, without conversion: an
    // int32_t is refused where the handler takes a float. The message counts arguments from 1.
    for (size_t i = 0; i < args.size(); ++i)
      if (TypeOfValue(args[i]) != r->params[i])
        return {kWrongArguments, fmt::format("argument {} is {} where the handler takes {}", i + 1,
                                             ValueTypeName(TypeOfValue(args[i])), ValueTypeName(r->params[i]))};
  }
  return {};
}

// Asks the view's own components first, then the cache, then all registered types, and caches only
// what that last search finds. A name found nowhere gets RpcDelivery::Event() uncached, so a type
// registered later can still supply the delivery.
RpcDelivery Network::DeliveryOf(const NetworkView& view, Name name) {
  for (const auto& c : view.gameObject().components())
    if (const RpcInfo* r = FindRpcInChain(c->type(), name.hash)) return r->delivery;
  auto it = deliveryCache_.find(name.hash);
  if (it != deliveryCache_.end()) return it->second;
  for (const TypeDescriptor* t : TypeRegistry::Global().All())
    if (const RpcInfo* r = t->FindRpc(name.hash)) return deliveryCache_[name.hash] = r->delivery;
  return RpcDelivery::Event();
}

void Network::RunHandlers(const std::vector<Handler>& handlers, std::span<const Value> args, const MessageInfo& info) {
  for (const Handler& h : handlers)
    if (Component* c = h.component.get()) h.info->fn(*c, args, info);
}

void Network::SendRpc(NetworkView& view, Name name, int target, int peer, ValueList args) {
  if (isOffline()) return;
  auto what = [&] { return fmt::format("call '{}'", name.text); };
  // Receivers find the object by its view id, and 0 means that none has been allocated.
  if (view.viewID() == 0) {
    world_.log().Error(
        fmt::format("Network: cannot send {} from '{}': its NetworkView has no view id", what(), view.gameObject().name));
    return;
  }
  std::string bad = net::CheckArgs(args);
  if (bad.empty() && (name.text.empty() || name.text.size() > net::kMaxNameBytes)) bad = "the call name is empty or too long";
  if (!bad.empty()) {
    world_.log().Error(fmt::format("Network: not sending {} on view {}: {}", what(), view.viewID(), bad));
    return;
  }
  // Three cases run here: All and AllBuffered, Server when this peer is the host, and a call
  // addressed to this peer's own number.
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
    // Server and to-self calls are finished once they have run here; All and AllBuffered still
    // have to reach the other peers.
    if (RunsOnSender(target) == false) return;
  }
  // Disabling a group stops only the network part: the local handlers above have already run.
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
  // A client sends every call to the host, even one for another client; the host reads target and
  // targetPeer from the message and passes it on.
  if (isClient()) {
    SendTo(0, bytes, delivery);
    return;
  }
  if (target == kToPeer) {
    SendTo(peer, bytes, delivery);
    return;
  }
  // Unreliable broadcasts are queued by view, call name and origin, here 0 for the host. A
  // buffered target skips this path whatever its delivery, so that it reaches the buffer below.
  if (!delivery.reliable && !IsBuffered(target)) {
    QueueState(view, name.hash, 0, delivery, std::move(bytes));
    return;
  }
  SendToClients(bytes, -1, delivery);
  if (IsBuffered(target)) {
    // The call has already gone out to the clients, so a full buffer costs it only its place
    // there. The host's own calls are held to the total limit, not to the one per peer.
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

  // A call runs here and goes no further unless the host finds otherwise. For kToPeer with
  // targetPeer 3 it only relays, with targetPeer 0 it only runs, and a broadcast does both.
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
    // A client's buffered call that finds no room is refused whole, neither relayed nor run,
    // unlike the host's own in SendRpc. With bufferedPerPeer at 100, a peer holding 99 entries
    // passes and one holding 100 does not.
    if (forwards && IsBuffered(msg.target) && sendingEnabled(view->group) &&
        (bufferedCountOf(origin) >= limits.bufferedPerPeer || static_cast<int>(buffer_.size()) >= limits.bufferedTotal))
      return LogDrop(what(), origin, msg.viewID, kBufferFull, declared);
  }

  if (forwards && sendingEnabled(view->group)) {
    // Replaces whatever the client wrote with the sender number the host knows, since clients take
    // the origin from this field.
    msg.origin = origin;
    // Only the host sets forwards, and it has returned above if no rule was found, so rules is not
    // empty here.
    RpcDelivery delivery = rules.front()->delivery;
    std::vector<uint8_t> bytes = net::Encode(net::Packet{levelPrefix_, msg});
    if (msg.target == kToPeer) {
      SendTo(msg.targetPeer, bytes, delivery);
    } else if (!delivery.reliable && !IsBuffered(msg.target)) {
      QueueState(*view, hash, origin, delivery, std::move(bytes));
    } else {
      SendToClients(bytes, origin, delivery);
      if (IsBuffered(msg.target))
        PushBuffered({origin, view->group, {view->viewID()}, std::move(bytes), BufferedKind::Call, delivery});
    }
  }
  // Running comes last because a handler may destroy the view: it is not read again, and a
  // buffered entry is already in the list, where DestroyHere can remove it.
  if (runsHere) RunHandlers(handlers, msg.args, info);
}

}  // namespace gorrim
