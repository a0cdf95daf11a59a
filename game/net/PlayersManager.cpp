#include "game/net/PlayersManager.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "game/core/Fendrel.h"
#include "game/core/GameManager.h"
#include "game/net/GameServer.h"
#include "game/net/NetCalls.h"

namespace gorrim {

void PlayersManager::AddPlayer(std::string id) {
  PlayerData p;
  p.ID = std::move(id);
  PlayerList.push_back(std::move(p));
}

PlayerData* PlayersManager::Find(const std::string& id) {
  for (auto& p : PlayerList)
    if (p.ID == id) return &p;
  return nullptr;
}

void PlayersManager::UpdatePlayerInfo(std::string id, int score, int dead, std::string name, std::string team, std::string gameKey,
                                      bool isconnected) {
  if (!Find(id)) AddPlayer(id);
  PlayerData* p = Find(id);
  p->Score = score;
  p->Team = std::move(team);
  p->Dead = dead;
  p->Name = std::move(name);
  p->GameKey = std::move(gameKey);
  p->ConnectedTime = world().time();
  p->IsConnected = isconnected;
}

void PlayersManager::UpdateMyInfo(std::string id, std::string name, std::string team, bool isconnected) {
  PlayerData* p = Find(id);
  if (!p) return;
  p->Name = std::move(name);
  p->Team = std::move(team);
  p->IsConnected = isconnected;
}

bool PlayersManager::SenderMayReport(const std::string& id, const MessageInfo& info, const char* call) {
  Network& net = world().system<Network>();
  if (net.isClient()) {
    if (info.sender == 0) return true;
  } else if (info.local || id == std::to_string(info.sender)) {
    return true;
  }
  world().log().Warning(fmt::format("Dropped \"{}\" from peer {}: a peer may only report about itself (id \"{}\").", call,
                                    info.sender, id));
  return false;
}

void PlayersManager::RpcUpdatePlayerInfo(std::string id, int32_t score, int32_t dead, std::string name, std::string team,
                                         std::string gameKey, bool isconnected, const MessageInfo& info) {
  if (!SenderMayReport(id, info, "UpdatePlayerInfo")) return;
  UpdatePlayerInfo(std::move(id), score, dead, std::move(name), std::move(team), std::move(gameKey), isconnected);
}

void PlayersManager::RpcUpdateMyInfo(std::string id, std::string name, std::string team, bool isconnected,
                                     const MessageInfo& info) {
  if (!SenderMayReport(id, info, "UpdateMyInfo")) return;
  UpdateMyInfo(std::move(id), std::move(name), std::move(team), isconnected);
}

void PlayersManager::OnStart() {
  ClearPlayers();
  netView_ = gameObject().GetComponent<NetworkView>();
}

void PlayersManager::OnUpdate() {
  Network& net = world().system<Network>();
  auto* server = Fendrel::gameServer().get();
  if (!netView_ || !net.isServer() || !server || !server->isActive) return;
  for (const PlayerData& p : PlayerList)
    netView_->RPC(netcalls::kUpdatePlayerInfo, RpcTarget::Others, p.ID, int32_t(p.Score), int32_t(p.Dead), p.Name, p.Team,
                  p.GameKey, p.IsConnected);
  if (auto* gm = Fendrel::gameManager().get()) UpdateMyInfo("0", gm->UserName, gm->Team, true);
  for (PlayerData& p : PlayerList) p.IsConnected = p.ID == "0";
  const std::string& hostKey = Fendrel::GameKeyVersion();
  for (int peer : net.connections()) {
    const std::string peerId = std::to_string(peer);
    for (PlayerData& p : PlayerList) {
      if (p.ID != peerId && p.ID != "0") continue;
      p.IsConnected = true;
      if (p.GameKey != hostKey) {
        net.CloseConnection(peer, true);
        p.IsConnected = false;
      }
    }
  }
}

}  // namespace gorrim
