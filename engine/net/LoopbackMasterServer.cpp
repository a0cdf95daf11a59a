/*
 * Keeps one entry per key in a vector, searched linearly, and copies out those of a game type on
 * request.
 */
#include "engine/net/LoopbackMasterServer.h"

namespace gorrim::net {

void LoopbackMasterServer::Register(const void* key, HostData data) {
  // Replacing in place keeps a refreshed host at its position in the list.
  for (auto& [k, h] : hosts_)
    if (k == key) {
      h = std::move(data);
      return;
    }
  hosts_.emplace_back(key, std::move(data));
}

void LoopbackMasterServer::Unregister(const void* key) {
  std::erase_if(hosts_, [&](const auto& e) { return e.first == key; });
}

std::vector<HostData> LoopbackMasterServer::List(const std::string& gameType) const {
  std::vector<HostData> out;
  for (const auto& [key, h] : hosts_)
    if (h.gameType == gameType) out.push_back(h);
  return out;
}

}  // namespace gorrim::net
