#include "engine/net/MasterServer.h"

#include <fmt/format.h>

#include "engine/net/LoopbackMasterServer.h"
#include "engine/net/NetEvents.h"
#include "engine/net/Network.h"

namespace gorrim {

MasterServer::~MasterServer() {
  if (registered_ && directory_) directory_->Unregister(this);
}

bool MasterServer::Reachable() { return directory_ && directory_->Reaches(ipAddress, port); }

void MasterServer::Fail(std::string error) {
  world_.log().Warning(error);
  Later([this, error] { world_.BroadcastToAll(net::kOnFailedToConnectToMasterServer, error); });
}

HostData MasterServer::Entry() const {
  HostData h = registration_;
  if (const Network* net = world_.findSystem<Network>()) {
    PeerInfo me = net->player();
    h.ip = {me.ipAddress};
    h.port = me.port;
    h.guid = me.guid;
    h.connectedPlayers = static_cast<int>(net->connections().size()) + 1;
    h.playerLimit = net->maxConnections();
    h.useNat = net->useNat();
  }
  return h;
}

void MasterServer::RegisterHost(const std::string& gameType, const std::string& gameName, const std::string& comment) {
  auto event = [this](MasterServerEvent e) { Later([this, e] { world_.BroadcastToAll(net::kOnMasterServerEvent, e); }); };
  const Network* net = world_.findSystem<Network>();
  if (!net || !net->isServer()) return event(MasterServerEvent::RegistrationFailedNoServer);
  if (gameType.empty()) return event(MasterServerEvent::RegistrationFailedGameType);
  if (gameName.empty()) return event(MasterServerEvent::RegistrationFailedGameName);
  if (!Reachable()) return Fail(fmt::format("Could not reach the master server at {}:{}", ipAddress, port));
  registration_ = HostData{};
  registration_.gameType = gameType;
  registration_.gameName = gameName;
  registration_.comment = comment;
  registered_ = true;
  directory_->Register(this, Entry());
  event(MasterServerEvent::RegistrationSucceeded);
}

void MasterServer::UnregisterHost() {
  if (!registered_) return;
  registered_ = false;
  if (directory_) directory_->Unregister(this);
}

void MasterServer::RequestHostList(const std::string& gameType) {
  if (!Reachable()) return Fail(fmt::format("Could not reach the master server at {}:{}", ipAddress, port));
  Later([this, gameType] {
    if (!Reachable()) return Fail(fmt::format("Could not reach the master server at {}:{}", ipAddress, port));
    hostList_ = directory_->List(gameType);
    world_.BroadcastToAll(net::kOnMasterServerEvent, MasterServerEvent::HostListReceived);
  });
}

void MasterServer::OnFrameBegin() {
  if (registered_) {
    const Network* net = world_.findSystem<Network>();
    if (!net || !net->isServer()) UnregisterHost();
    else if (directory_) directory_->Register(this, Entry());
  }
  std::vector<std::function<void()>> due;
  due.swap(pending_);
  for (auto& fn : due) fn();
}

}  // namespace gorrim
