#pragma once
// The session controller: who the local player is, which level the session plays and whether
// it is offline, hosted or joined. It creates and starts sessions, loads the session's level
// (directly offline, through a network-safe routine when networked), asks for the player's
// character after the load, draws the network status line, keeps the master server's host
// list for the lobby and returns to the landing page when a session is quit.
//
// One session controller per world. A level may bring its own manager object (so that it can
// be started on its own, e.g. with --scene, and with the item catalog its content needs), and
// the controller of an earlier scene may still survive when it loads. When the level's
// controller is created, one of the two gives way, its whole manager object switched off and
// destroyed:
//   - during a hosted or joined game the survivor stays (its network identities and server
//     state carry the session) and the level's managers give way;
//   - otherwise the survivor gives way to the level's managers; a single-player session in
//     play passes on who plays, which level and the playing flag, and the landing page stays
//     the survivor's (quitting still returns there).
// Without this the level's character is spawned once by each controller.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/net/NetTypes.h"
#include "game/core/SessionIdentity.h"

namespace gorrim {

class NetworkView;

// Who plays (UserName, Team, UserID, CharacterKey, PlayerID) is its SessionIdentity base.
class GameManager : public SessionIdentity {
 public:
  // Result of the last master-server host query; absent until one arrives.
  std::optional<std::vector<HostData>> gameList;
  bool OfflineMode = false;
  std::string PlayingLevel;
  std::string CurrentLevel;
  bool IsRefreshing = false;
  bool IsPlaying = false;
  int lastLevelPrefix = 0;

  void CreateGame(std::string startlevel, bool multiplayer);
  void StartGame(std::string level);
  void StartSinglePlayerGame(std::string level);
  void StartMultiplayerGame();
  void RestartGame();
  void QuitGame();
  void ConnectingDeny();
  void ClearNetworkObjects();
  void Refresh();
  void StartLoadLevel(std::string level, int levelPrefix);
  Routine SceneLoadLevel(std::string level, int levelPrefix);

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnGui() override;
  void OnSceneLoaded(std::string_view sceneName) override;

  NetworkView* networkView() const { return netView_.get(); }

 private:
  Ref<NetworkView> netView_;
  bool setUp_ = false;     // first-frame set-up ran: this controller came from an earlier scene
  bool tookOver_ = false;  // replaced an earlier scene's controller; keeps its landing page
  // The rule above, run when this controller is created; false when this one gave way.
  bool SettleWithSurvivor();
};

void RegisterGameManager();

}  // namespace gorrim
