#pragma once
// The session's roster: one entry per player. The host is authoritative: once its level is
// loaded it sends every entry to the other peers each frame, keeps its own entry current,
// recomputes who is connected and drops peers that report another version key.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/net/PlayerData.h"

namespace gorrim {

class NetworkView;

class PlayersManager : public Component {
 public:
  // Entries in order of addition; only ever emptied as a whole.
  std::vector<PlayerData> PlayerList;

  void ClearPlayers() { PlayerList.clear(); }
  // Appends an entry (no duplicate check).
  void AddPlayer(std::string id);
  // Creates the entry when missing, then updates the first entry with that id.
  void UpdatePlayerInfo(std::string id, int score, int dead, std::string name, std::string team, std::string gameKey,
                        bool isconnected);
  // Updates the first entry with that id; never creates one.
  void UpdateMyInfo(std::string id, std::string name, std::string team, bool isconnected);
  // First entry with that id, or null.
  PlayerData* Find(const std::string& id);

  void OnStart() override;
  void OnUpdate() override;
  void OnPlayerConnected(const int& peer);

  // Remote-call handlers, and the host's checks of a client's reports: a client reports only
  // about itself, and never sets its own score or deaths (the host keeps those).
  void RpcUpdatePlayerInfo(std::string id, int32_t score, int32_t dead, std::string name, std::string team, std::string gameKey,
                           bool isconnected);
  void RpcUpdateMyInfo(std::string id, std::string name, std::string team, bool isconnected);
  const char* CheckUpdatePlayerInfo(const std::string& id, int32_t score, int32_t dead, const std::string& name,
                                    const std::string& team, const std::string& gameKey, bool isconnected,
                                    const MessageInfo& info);
  const char* CheckUpdateMyInfo(const std::string& id, const std::string& name, const std::string& team, bool isconnected,
                                const MessageInfo& info);

 private:
  static bool SameReport(const PlayerData& a, const PlayerData& b);
  std::vector<PlayerData> sent_;  // host: each entry as last sent to the clients
  bool resendAll_ = true;
  // The host's roster check, reused every frame: connected peers by number (with their place
  // in connection order), and which of them to let go.
  std::vector<std::pair<int, size_t>> byNumber_;
  std::vector<uint8_t> letGo_;
  // The peer number an entry's id names, or -1 when the id is not a peer number's text.
  static int PeerNumberOf(const std::string& id);
  Ref<NetworkView> netView_;
};

}  // namespace gorrim
