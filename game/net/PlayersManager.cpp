#include "game/net/PlayersManager.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "game/core/Fendrel.h"
#include "game/net/GameManager.h"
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

void PlayersManager::UpdatePlayerInfo(std::string id, int score, int dead, std::string name, std::string team,
                                      std::string gameKey, bool isconnected) {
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

const char* PlayersManager::CheckUpdatePlayerInfo(const std::string& id, int32_t score, int32_t dead, const std::string&,
                                                  const std::string&, const std::string&, bool, const MessageInfo& info) {
  if (id != std::to_string(info.sender)) return "a peer may only report about itself";
  const PlayerData* p = Find(id);
  if (score != (p ? p->Score : 0) || dead != (p ? p->Dead : 0)) return "scores and deaths are the host's to count";
  return nullptr;
}

const char* PlayersManager::CheckUpdateMyInfo(const std::string& id, const std::string&, const std::string&, bool,
                                              const MessageInfo& info) {
  return id == std::to_string(info.sender) ? nullptr : "a peer may only report about itself";
}

void PlayersManager::RpcUpdatePlayerInfo(std::string id, int32_t score, int32_t dead, std::string name, std::string team,
                                         std::string gameKey, bool isconnected) {
  UpdatePlayerInfo(std::move(id), score, dead, std::move(name), std::move(team), std::move(gameKey), isconnected);
}

void PlayersManager::RpcUpdateMyInfo(std::string id, std::string name, std::string team, bool isconnected) {
  UpdateMyInfo(std::move(id), std::move(name), std::move(team), isconnected);
}

bool PlayersManager::SameReport(const PlayerData& a, const PlayerData& b) {
  return a.ID == b.ID && a.Score == b.Score && a.Dead == b.Dead && a.Name == b.Name && a.Team == b.Team &&
         a.GameKey == b.GameKey && a.IsConnected == b.IsConnected;
}

void PlayersManager::OnPlayerConnected(const int&) { resendAll_ = true; }

void PlayersManager::OnStart() {
  ClearPlayers();
  netView_ = gameObject().GetComponent<NetworkView>();
}

void PlayersManager::OnUpdate() {
  Network& net = world().system<Network>();
  auto* server = Fendrel::gameServer().get();
  if (!netView_ || !net.isServer() || !server || !server->isActive) return;
  // An entry goes out when it changed since it was last sent, and every entry once more
  // after a peer joined (the newcomer learns the whole roster); the clients' rosters mirror
  // the host's all the same, without 33 calls a frame to every peer.
  if (sent_.size() > PlayerList.size()) sent_.resize(PlayerList.size());
  for (size_t i = 0; i < PlayerList.size(); ++i) {
    const PlayerData& p = PlayerList[i];
    if (!resendAll_ && i < sent_.size() && SameReport(sent_[i], p)) continue;
    netView_->RPC(netcalls::kUpdatePlayerInfo, RpcTarget::Others, p.ID, int32_t(p.Score), int32_t(p.Dead), p.Name, p.Team,
                  p.GameKey, p.IsConnected);
    if (i < sent_.size()) sent_[i] = p;
    else sent_.push_back(p);
  }
  resendAll_ = false;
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
