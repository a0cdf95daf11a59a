#include "engine/net/Network.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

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

// ---------------------------------------------------------------- state relay

void Network::SetViewpoint(int peer, const NetworkView& view) {
  if (!isServer()) return;
  interest_[peer].viewpoint = Ref<NetworkView>(const_cast<NetworkView*>(&view));
}

void Network::QueueState(const NetworkView& view, uint64_t hash, int origin, RpcDelivery delivery, std::vector<uint8_t> bytes) {
  const int id = view.viewID();
  auto [it, fresh] = stateSourceOf_.try_emplace(id, stateSources_.size());
  if (fresh) {
    // A free slot first: identities come and go (projectiles, respawns) for the whole session.
    auto free = std::find_if(stateSources_.begin(), stateSources_.end(), [](const StateSource& s) { return s.viewID == 0; });
    if (free == stateSources_.end()) free = stateSources_.insert(stateSources_.end(), StateSource{});
    it->second = static_cast<size_t>(free - stateSources_.begin());
    free->viewID = id;
    free->view = Ref<NetworkView>(const_cast<NetworkView*>(&view));
    for (auto& [peer, pi] : interest_)
      if (it->second < pi.sentAt.size()) pi.sentAt[it->second] = -std::numeric_limits<double>::infinity();
  }
  StateSource& source = stateSources_[it->second];
  StateCall* call = nullptr;
  for (size_t c : source.calls)
    if (stateCalls_[c].hash == hash) call = &stateCalls_[c];
  if (!call) {
    auto free = std::find_if(stateCalls_.begin(), stateCalls_.end(), [](const StateCall& c) { return c.seq == 0; });
    if (free == stateCalls_.end()) free = stateCalls_.insert(stateCalls_.end(), StateCall{});
    source.calls.push_back(static_cast<size_t>(free - stateCalls_.begin()));
    call = &*free;
    call->hash = hash;
  }
  call->origin = origin;
  call->delivery = delivery;
  call->seq = source.seq = ++stateSeq_;
  call->bytes = std::move(bytes);
}

void Network::ClearStates() {
  stateCalls_.clear();
  stateSources_.clear();
  stateSourceOf_.clear();
  for (auto& [peer, pi] : interest_) {
    pi.seen.clear();
    pi.seenSource.clear();
    pi.sentAt.clear();
  }
}

// Cost per frame: one pass over the sources to gather this frame's positions and newest
// seqs into one flat array, then for each client one pass over that array (a compare of
// two seqs for a source with nothing new, a distance for one with something) and, every
// fourth frame, one selection of the nearest. The state itself was encoded once, when it
// was queued: a client's share is a copy of those bytes into its packet. The messages
// written to a client are bounded by its near set and its far budget, whatever the number
// of players.
void Network::SendStates() {
  const double now = world_.clock().realtimeSinceStartup;  // unscaled: a paused game still sends
  const double dt = statesSentAt_ < 0 || now < statesSentAt_ ? 0.0 : now - statesSentAt_;
  statesSentAt_ = now;
  if (!isServer() || stateSources_.empty()) return;
  constexpr double kNever = -std::numeric_limits<double>::infinity();
  constexpr float kNowhere = std::numeric_limits<float>::infinity();

  // This frame's live sources, where they are and what they hold; the sources of identities
  // gone are freed.
  const size_t n = stateSources_.size();
  frameSources_.clear();
  for (size_t i = 0; i < n; ++i) {
    StateSource& s = stateSources_[i];
    if (!s.viewID) continue;
    NetworkView* v = s.view.get();
    if (!v || FindView(s.viewID) != v) {
      for (size_t c : s.calls) stateCalls_[c] = StateCall{};
      stateSourceOf_.erase(s.viewID);
      s = StateSource{};
      continue;
    }
    const Vec3 p = v->gameObject().transform().position();
    // A source whose group does not send still counts among the nearest (it is there), but
    // is never sent: its seq reads as nothing new.
    frameSources_.push_back({p.x, p.y, p.z, static_cast<uint32_t>(i), sendingEnabled(v->group) ? s.seq : 0});
  }
  ++stateFrame_;
  const size_t live = frameSources_.size();

  const size_t nearViews = static_cast<size_t>(std::max(0, interest.nearViews));
  for (int peer : peers_) {
    PeerInterest& pi = interest_[peer];
    pi.seen.resize(stateCalls_.size(), 0);
    pi.seenSource.resize(n, 0);
    pi.sentAt.resize(n, kNever);
    pi.farTokens = std::min(pi.farTokens + dt * interest.farPerSecond, std::max(1.0, interest.farPerSecond * 0.25));
    const uint64_t* seenSource = pi.seenSource.data();

    // Near: no further than the nearViews-th nearest source. Without a viewpoint, or with
    // no more sources than that, everything is near. The limit moves slowly (characters
    // walk a few centimetres a frame), so each client's is found again every fourth frame,
    // the clients taking turns.
    const NetworkView* viewpoint = pi.viewpoint.get();
    float ax = 0, ay = 0, az = 0;
    if (!viewpoint || live <= nearViews) {
      pi.nearLimit = kNowhere;
    } else {
      const Vec3 at = viewpoint->gameObject().transform().position();
      ax = at.x, ay = at.y, az = at.z;
      if (pi.nearLimit == kNowhere || (stateFrame_ + static_cast<uint64_t>(peer)) % 4 == 0) {
        if (nearViews == 0) {
          pi.nearLimit = -1.0f;
        } else {
          nearScratch_.resize(live);
          for (size_t j = 0; j < live; ++j) {
            const FrameSource& f = frameSources_[j];
            const float dx = f.x - ax, dy = f.y - ay, dz = f.z - az;
            nearScratch_[j] = dx * dx + dy * dy + dz * dz;
          }
          std::nth_element(nearScratch_.begin(), nearScratch_.begin() + static_cast<long>(nearViews - 1), nearScratch_.end());
          pi.nearLimit = nearScratch_[nearViews - 1];
        }
      }
    }
    const float nearLimit = pi.nearLimit;

    auto send = [&](size_t index) {
      StateSource& s = stateSources_[index];
      int sent = 0;
      for (size_t c : s.calls) {
        StateCall& call = stateCalls_[c];
        if (call.seq <= pi.seen[c] || call.origin == peer) continue;
        pi.seen[c] = call.seq;
        transport_->Send(peer, call.bytes, call.delivery.reliable, call.delivery.channel);
        ++sent;
      }
      pi.seenSource[index] = s.seq;
      pi.sentAt[index] = now;
      return sent;
    };

    farScratch_.clear();
    for (const FrameSource& f : frameSources_) {
      if (f.seq <= seenSource[f.index]) continue;  // nothing new for this client (the common case)
      const float dx = f.x - ax, dy = f.y - ay, dz = f.z - az;
      if (nearLimit == kNowhere || dx * dx + dy * dy + dz * dz <= nearLimit) send(f.index);
      else if (now - pi.sentAt[f.index] >= interest.farInterval) farScratch_.push_back(f.index);
    }
    // The far ones the budget allows, the longest waiting first; the rest wait for a later
    // frame with their newest state.
    if (farScratch_.empty() || pi.farTokens < 1.0) continue;
    auto later = [&](size_t a, size_t b) { return pi.sentAt[a] > pi.sentAt[b]; };
    std::make_heap(farScratch_.begin(), farScratch_.end(), later);
    while (!farScratch_.empty() && pi.farTokens >= 1.0) {
      std::pop_heap(farScratch_.begin(), farScratch_.end(), later);
      pi.farTokens -= send(farScratch_.back());
      farScratch_.pop_back();
    }
  }
}

// ---------------------------------------------------------------- identities

NetworkView* Network::FindView(int viewID) const {
  auto it = views_.find(viewID);
  return it == views_.end() ? nullptr : it->second.get();
}

bool Network::Assign(NetworkView& view, int id, int owner) {
  if (NetworkView* other = FindView(id); other && other != &view) {
    world_.log().Error(
        fmt::format("Network: view id {} of '{}' is already used by '{}'", id, view.gameObject().name, other->gameObject().name));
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

void Network::OnSceneUnloading() {
  nextSceneID_ = 1;
  ClearStates();  // the next level's identities start afresh, and its level prefix may differ
}

void Network::OnSceneBuilt() {
  nextSceneID_ = 1;
  for (GameObject* o : world_.AllObjects())
    for (const auto& c : o->components())
      if (auto* v = dynamic_cast<NetworkView*>(c.get()); v && v->viewID_ == 0)
        if (int id = AllocateSceneID()) Assign(*v, id, 0);
}

}  // namespace gorrim
