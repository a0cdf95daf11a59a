#include "game/net/PlayersManager.h"

#include <algorithm>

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
  // Each entry is matched to the connected peer its id names, and entry "0" to every peer:
  // an entry of a connected peer is connected when its key is the host's, and a peer with
  // an entry of another key is let go, the peers in connection order. One pass over the
  // entries with a binary search each, instead of comparing every entry's id with every
  // peer's (33 x 32 string compares a frame in a full session).
  const std::string& hostKey = Fendrel::GameKeyVersion();
  const std::vector<int> peers = net.connections();
  if (peers.empty()) return;
  byNumber_.clear();
  for (size_t i = 0; i < peers.size(); ++i) byNumber_.push_back({peers[i], i});
  std::sort(byNumber_.begin(), byNumber_.end());
  letGo_.assign(peers.size(), 0);
  for (PlayerData& p : PlayerList) {
    const bool keyOk = p.GameKey == hostKey;
    if (p.ID == "0") {
      p.IsConnected = keyOk;
      if (!keyOk) letGo_.assign(peers.size(), 1);
      continue;
    }
    const int number = PeerNumberOf(p.ID);
    auto it = std::lower_bound(byNumber_.begin(), byNumber_.end(), std::pair<int, size_t>{number, 0});
    if (number < 0 || it == byNumber_.end() || it->first != number) continue;
    p.IsConnected = keyOk;
    if (!keyOk) letGo_[it->second] = 1;
  }
  for (size_t i = 0; i < peers.size(); ++i)
    if (letGo_[i]) net.CloseConnection(peers[i], true);
}

int PlayersManager::PeerNumberOf(const std::string& id) {
  // Exactly the decimal text of a peer number: digits, no sign, no leading zero.
  if (id.empty() || id.size() > 9 || (id[0] == '0' && id.size() > 1)) return -1;
  int n = 0;
  for (char c : id) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace gorrim
