#pragma once
// An in-process master server: the directory of hosted games that MasterServer clients
// reach through the loopback. It answers at `ipAddress`:`port`; a client configured with
// another address fails to reach it, as it would over a real network. It must outlive the
// worlds bound to it.
#include <utility>
#include <string>
#include <vector>

#include "engine/net/NetTypes.h"

namespace gorrim::net {

class LoopbackMasterServer {
 public:
  std::string ipAddress = "127.0.0.1";
  int port = 23466;
  // False refuses every request (a master server that is down).
  bool online = true;

  bool Reaches(const std::string& address, int atPort) const { return online && address == ipAddress && atPort == port; }
  // Registers or refreshes the entry of one host (identified by `key`).
  void Register(const void* key, HostData data);
  void Unregister(const void* key);
  // Hosts registered under that game type, in order of first registration.
  std::vector<HostData> List(const std::string& gameType) const;
  size_t size() const { return hosts_.size(); }

 private:
  std::vector<std::pair<const void*, HostData>> hosts_;
};

}  // namespace gorrim::net
