#pragma once
// Client of a master server: the directory where hosts list their games.
//
//   auto& ms = world.system<MasterServer>();
//   ms.RegisterHost("FL_coop", "World phone  Handheld", "");   // host, after InitializeServer
//   ms.RequestHostList("FL_coop");                             // anyone
//   ... OnMasterServerEvent(MasterServerEvent::HostListReceived) ...
//   for (const HostData& h : ms.PollHostList()) ...
//
// Answers arrive as named messages to every active scene object at the start of a later
// frame: OnMasterServerEvent(MasterServerEvent) for results, and
// OnFailedToConnectToMasterServer(std::string) naming the address that failed. While
// registered, the entry follows the server's player count; it is withdrawn when the server
// goes offline. Players can always connect by address: the list is a convenience.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/net/NetTypes.h"

namespace gorrim {

namespace net {
class LoopbackMasterServer;
}

class MasterServer : public WorldSystem {
 public:
  explicit MasterServer(World& world) : world_(world) {}
  ~MasterServer() override;
  int order() const override { return -90; }

  // Where the master server is.
  std::string ipAddress = "127.0.0.1";
  int port = 23466;

  // Talks to an in-process directory (tests, local play). It must outlive this world.
  void UseLoopback(net::LoopbackMasterServer& directory) { directory_ = &directory; }

  void RegisterHost(const std::string& gameType, const std::string& gameName, const std::string& comment);
  void UnregisterHost();
  bool registered() const { return registered_; }
  void RequestHostList(const std::string& gameType);
  // The last list received (empty before any).
  const std::vector<HostData>& PollHostList() const { return hostList_; }
  void ClearHostList() { hostList_.clear(); }

  void OnFrameBegin() override;

 private:
  bool Reachable();
  HostData Entry() const;
  void Later(std::function<void()> fn) { pending_.push_back(std::move(fn)); }
  void Fail(std::string error);

  World& world_;
  net::LoopbackMasterServer* directory_ = nullptr;
  bool registered_ = false;
  HostData registration_;
  std::vector<HostData> hostList_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace gorrim
