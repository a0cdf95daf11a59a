/*
 * Keeps the list of buffered calls and creations in step with a count of entries per originating
 * peer, which the limit checks read. PushBuffered adds to both, and the RemoveRPCs variants only
 * choose a predicate for RemoveBuffered. SetSendingEnabled edits the set of disabled groups and
 * leaves entries already buffered alone.
 */
#include "engine/net/Network.h"

#include <algorithm>

namespace gorrim {

// ---------------------------------------------------------------- buffer

int Network::bufferedCountOf(int peer) const {
  auto it = bufferedPerPeer_.find(peer);
  return it == bufferedPerPeer_.end() ? 0 : it->second;
}

void Network::PushBuffered(Buffered entry) {
  ++bufferedPerPeer_[entry.origin];
  buffer_.push_back(std::move(entry));
}

void Network::RemoveBuffered(const std::function<bool(const Buffered&)>& match) {
  buffer_.erase(std::remove_if(buffer_.begin(), buffer_.end(), match), buffer_.end());
  // Recounting from the entries that remain keeps the counts right whatever match removed, and a
  // peer with none left drops out of the map.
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

}  // namespace gorrim
