#include "engine/net/Network.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/net/Network_local.h"

namespace gorrim {

using namespace net::refused;

// ---------------------------------------------------------------- authority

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
