/*
 * Creates and destroys objects across peers by sending a template name, a pose and view ids, not
 * the object's contents. Instantiate takes ids from this peer's range, builds the object and sends
 * the message; HandleInstantiate checks such a message and builds its own copy, and the host also
 * relays and buffers it. Destroy and HandleDestroy meet in DestroyHere, which drops buffered
 * entries and releases the views before the object goes. Ids are paired with views by position, so
 * peers need the same template layout.
 */
#include "engine/net/Network.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/net/NetEvents.h"
#include "engine/net/Network_local.h"

namespace gorrim {

using namespace net::refused;

namespace {

void CollectViews(GameObject& root, std::vector<NetworkView*>& out) {
  for (NetworkView* v : root.GetComponentsInChildren<NetworkView>(true)) out.push_back(v);
}

}  // namespace

// ---------------------------------------------------------------- networked creation

bool Network::InRangeOf(int viewID, int peer) {
  // Peer numbers start at 0 and blocks one step higher, so ids below kSceneIdLimit belong to no
  // peer. If the limit were 1000, peer 0 would have 1000 to 1999 and peer 2 would have 3000 to
  // 3999. The product is taken in 64 bits so that a large peer number cannot overflow it.
  int64_t base = static_cast<int64_t>(peer + 1) * kSceneIdLimit;
  return viewID >= base && viewID < base + kSceneIdLimit;
}

bool Network::CheckCreation(const GameObject* tmpl, const net::InstantiateMsg& msg, int owner, std::string& why) const {
  if (!tmpl) {
    why = "no template of that name";
    return false;
  }
  // CreateNetworked hands out the ids by position, so a different count would leave views without
  // ids or ids without views.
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
    // The set catches an id repeated within the message, FindView one that a view here already
    // holds.
    if (!seen.insert(id).second || FindView(id)) {
      why = fmt::format("view id {} is already in use", id);
      return false;
    }
  }
  return true;
}

GameObject* Network::CreateNetworked(const GameObject& tmpl, const net::InstantiateMsg& msg, int owner) {
  Quat rot = msg.rotation;
  // The rotation may come from another peer at any length, so it is scaled to length 1: w = 2 with
  // the rest 0 becomes w = 1. Near zero, division would give useless values, and the identity is
  // used. The constructor takes w first.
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
  // The message carries only the name, so the name must lead back to this very object; another
  // object that shares it is refused.
  if (world_.Template(templateRoot.name) != &templateRoot) {
    world_.log().Error(
        fmt::format("Network: cannot create '{}' through the network: other peers find templates by name; pass a template",
                    templateRoot.name));
    return nullptr;
  }
  if (isClient() && !ClientMayCreate(templateRoot.name)) {
    world_.log().Error(
        fmt::format("Network: cannot create '{}' through the network from a client: the host creates it", templateRoot.name));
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
    world_.log().Error(fmt::format("Network: cannot create '{}': {} network views exceed the limit of {}", templateRoot.name,
                                   count, net::kMaxViewsPerCreation));
    return nullptr;
  }
  // Takes the next free number of this peer's block for each view. With a limit of 1000, peer 1
  // and nextOwnID_ at 5, the id is 2005, or 2006 if 2005 is in use. The limit is tested before
  // each id is formed, so none can run into the next peer's block.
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
  // Offline the object is still created and its views get ids, but nothing is sent or buffered.
  if (!isOffline()) {
    std::vector<uint8_t> bytes = net::Encode(net::Packet{levelPrefix_, msg});
    if (isClient()) {
      SendTo(0, bytes);
    } else {
      SendToClients(bytes, -1);
      PushBuffered({0, group, msg.viewIDs, std::move(bytes), BufferedKind::Creation});
    }
  }
  // Comes last so that the receivers find the views with their ids assigned, and any call they
  // make is issued after the creation message.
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
    if (!ClientMayCreate(msg.templateName))
      return LogDrop("creation", origin, firstID,
                     Refusal{kNotCreatable, fmt::format("clients may not create '{}'", msg.templateName)});
    // Counts this peer's creations still in the buffer. DestroyHere removes the entry of a
    // destroyed object, which frees a place under the limit.
    int live = 0;
    for (const Buffered& b : buffer_) live += b.origin == origin && b.kind == BufferedKind::Creation;
    if (live >= limits.creationsPerPeer) return LogDrop(what, origin, firstID, kTooManyCreations, msg.templateName);
    if (bufferedCountOf(origin) >= limits.bufferedPerPeer || static_cast<int>(buffer_.size()) >= limits.bufferedTotal)
      return LogDrop(what, origin, firstID, kBufferFull, msg.templateName);
  }
  std::string why;
  // All checks come before the object is built, so a refusal leaves nothing to undo. A null
  // template is refused here too, which makes the dereference below valid.
  if (!CheckCreation(tmpl, msg, origin, why))
    return LogDrop("creation", origin, firstID,
                   Refusal{"the creation does not fit its template", fmt::format("{}: {}", msg.templateName, why)});
  GameObject* obj = CreateNetworked(*tmpl, msg, origin);
  if (isServer()) {
    // The relayed and buffered copy must name the real sender, because clients check the ids
    // against the range of this origin.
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
  // A creation entry lists all ids of its object, so one shared id removes it, together with
  // buffered calls to any view in the tree.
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
    if (!isOffline()) world_.log().Error(fmt::format("Network: '{}' has no network identity; destroying it here only", obj.name));
    world_.Destroy(&obj);
    return;
  }
  // The host may destroy any networked object, a client only its own. HandleDestroy applies the
  // same rule to what it receives.
  if (isClient() && view->owner() != localPeer_) {
    world_.log().Warning(
        fmt::format("Network: cannot destroy '{}' (view {}): only its owner or the host may", obj.name, view->viewID()));
    return;
  }
  // The message is built first, while the view is still registered under its id.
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

void Network::DestroyPlayerObjects(int peer) {
  if (!isServer()) return;
  // Destroying releases views, so the targets are gathered first and views_ is not walked
  // meanwhile.
  std::vector<Ref<GameObject>> targets;
  for (auto& [id, ref] : views_)
    if (NetworkView* v = ref.get(); v && v->owner() == peer) targets.push_back(&v->gameObject());
  // An object with two views is listed twice; by the second turn it is gone or pending and is
  // skipped.
  for (auto& t : targets)
    if (GameObject* o = t.get(); o && !o->destroyPending()) Destroy(*o);
}

}  // namespace gorrim
