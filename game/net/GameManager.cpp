/*
 * Takes a session from creation to quitting: it settles which controller stays, hosts or joins,
 * loads the level and returns to the landing page. Offline play loads the scene directly,
 * networked play through SceneLoadLevel, and both end in OnSceneLoaded, which acts only while
 * IsPlaying is set and the scene is PlayingLevel. A joining client sets neither at first: its
 * connection is started here, and GameClient fills them in when the host answers. The other
 * managers are looked up through Fendrel at the point of use and may be absent.
 */
#include "game/net/GameManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/net/MasterServer.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "engine/prefs/Prefs.h"
#include "game/core/Fendrel.h"
#include "game/net/CharacterManager.h"
#include "game/net/GameClient.h"
#include "game/net/GameServer.h"
#include "game/net/PlayerManager.h"
#include "game/net/PlayersManager.h"
#include "game/save/PlayerSave.h"
#include "game/save/SceneSave.h"

namespace gorrim {

namespace {
constexpr MessageName kOnNetworkLoadedLevel{"OnNetworkLoadedLevel"};
}

bool GameManager::SettleWithSurvivor() {
  for (GameManager* other : world().FindObjectsOfType<GameManager>()) {
    // Only a controller whose OnStart has run counts as a survivor; two created in the same phase
    // do not displace each other.
    if (other == this || !other->setUp_) continue;
    Network& net = world().system<Network>();
    const bool networked = net.isServer() || net.isClient();
    // The root is taken, not just the controller's own object, so the other managers under it go
    // as well.
    GameObject& leaving = networked ? transform().root().gameObject() : other->transform().root().gameObject();
    if (!networked) {
      tookOver_ = true;
      // A survivor that is not in play hands over nothing, and the level's controller keeps the
      // values from its own content.
      if (other->IsPlaying) {
        UserName = other->UserName;
        Team = other->Team;
        UserID = other->UserID;
        CharacterKey = other->CharacterKey;
        OfflineMode = other->OfflineMode;
        PlayingLevel = other->PlayingLevel;
        IsPlaying = true;
        PlayerID = other->PlayerID;
        lastLevelPrefix = other->lastLevelPrefix;
        // The character chosen in the lobby is the one this level spawns.
        CharacterManager* mine = gameObject().GetComponent<CharacterManager>();
        const CharacterManager* chosen = other->gameObject().GetComponent<CharacterManager>();
        if (mine && chosen) {
          mine->SelectedCharacter = chosen->SelectedCharacter;
          const int rows = static_cast<int>(mine->CharacterPresets.size());
          // The new level may offer fewer presets: index 4 with 3 rows becomes 2. With no rows the
          // index passes unchanged, because std::clamp is undefined when the upper bound, here -1,
          // is below the lower.
          mine->CharacterIndex = rows > 0 ? std::clamp(chosen->CharacterIndex, 0, rows - 1) : chosen->CharacterIndex;
        }
      }
    }
    // Switched off at once, so that the registry published in this creation phase skips it.
    leaving.SetActive(false);
    world().Destroy(&leaving);
    return !networked;
  }
  return true;
}

void GameManager::OnCreate() {
  // A controller that gave way must stop here, before it is marked to survive scene loads.
  if (!SettleWithSurvivor()) return;
  world().DontDestroyOnLoad(gameObject());
  netView_ = gameObject().GetComponent<NetworkView>();
  // Group 1 keeps this view's calls off group 0, whose sending is switched off during a level
  // load.
  if (netView_) netView_->group = 1;
}

void GameManager::OnStart() {
  // From now on, a controller created by a later scene sees this one as the survivor.
  setUp_ = true;
  // The scene where the first controller starts becomes the page that quitting returns to. One
  // that took over leaves the stored page alone, or quitting would reopen the level.
  if (!tookOver_) prefs::SetString("landingpage", world().activeSceneName());
  // Read from the preferences even after a take-over; both ways of starting a game store the name
  // there.
  UserName = prefs::GetString("user_name", "");
  gameList.reset();
}

void GameManager::OnUpdate() {
  if (IsRefreshing) {
    std::vector<HostData> hosts = world().system<MasterServer>().PollHostList();
    // An empty result reads as no answer yet: polling goes on and gameList stays absent.
    if (!hosts.empty()) {
      IsRefreshing = false;
      world().log().Info(fmt::format("Get data from master server {}", hosts.size()));
      gameList = std::move(hosts);
    }
  }
  CurrentLevel = world().activeSceneName();
}

// Prepares a session without loading anything; StartGame does that. The ID "0" matches the entry
// RestartGame adds, and a host gets its final ID in GameServer::OnServerInitialized.
void GameManager::CreateGame(std::string startlevel, bool multiplayer) {
  PlayerID = "0";
  IsPlaying = false;
  PlayingLevel = std::move(startlevel);
  OfflineMode = !multiplayer;
  RestartGame();
  if (multiplayer)
    if (auto* server = Fendrel::gameServer().get()) server->StartServer();
}

void GameManager::RestartGame() {
  if (auto* players = Fendrel::playersManager().get()) {
    players->ClearPlayers();
    players->AddPlayer("0");
  }
  if (auto* pm = Fendrel::playerManager().get()) pm->Reset();
}

void GameManager::StartGame(std::string level) {
  // A host starts like a single player, and StartLoadLevel then picks the networked load. A
  // joining client ignores `level`, since the host names the one to play.
  if (OfflineMode || world().system<Network>().isServer()) StartSinglePlayerGame(std::move(level));
  else StartMultiplayerGame();
}

void GameManager::StartSinglePlayerGame(std::string level) {
  StartLoadLevel(std::move(level), lastLevelPrefix);
  if (auto* players = Fendrel::playersManager().get())
    players->UpdatePlayerInfo("0", 0, 0, UserName, Team, Fendrel::GameKeyVersion(), true);
  PlayerID = "0";
  // Set after the load is requested, yet OnSceneLoaded needs it true, so this relies on the scene
  // not finishing its load inside StartLoadLevel.
  IsPlaying = true;
  prefs::SetString("user_name", UserName);
}

void GameManager::StartMultiplayerGame() {
  if (!world().system<Network>().isServer() && !OfflineMode) {
    if (auto* client = Fendrel::gameClient().get()) client->AttemptConnectToServer();
    IsPlaying = false;
  }
  prefs::SetString("user_name", UserName);
}

void GameManager::StartLoadLevel(std::string level, int levelPrefix) {
  // Stored first, because OnSceneLoaded compares the loaded scene's name with it.
  PlayingLevel = std::move(level);
  Network& net = world().system<Network>();
  if (net.isServer()) {
    world().log().Info("Server Load level " + PlayingLevel);
    StartRoutine(SceneLoadLevel(PlayingLevel, levelPrefix));
  } else if (net.isClient()) {
    world().log().Info("Client Load level " + PlayingLevel);
    StartRoutine(SceneLoadLevel(PlayingLevel, levelPrefix));
  } else {
    world().log().Info("Single player Load level " + PlayingLevel);
    world().LoadScene(PlayingLevel);
  }
}

// Takes the level by value: the routine resumes frames after its caller has returned, when a
// reference could be dangling.
Routine GameManager::SceneLoadLevel(std::string level, int levelPrefix) {
  Network& net = world().system<Network>();
  if (!net.isServer() && !net.isClient()) co_return;
  if (net.isServer()) {
    // The host alone clears the calls held for both groups, before the new level can add its own.
    net.RemoveRPCsInGroup(0);
    net.RemoveRPCsInGroup(1);
  }
  world().log().Info("Network : Loading " + level);
  lastLevelPrefix = levelPrefix;
  // Nothing may reach an object of the old or half-built scene: hold incoming calls and stop
  // sending on the scene's group until the new level has run two frames.
  net.SetSendingEnabled(0, false);
  net.SetMessageQueueRunning(false);
  // Set before the load, so that the new scene comes up with the prefix already in force.
  net.SetLevelPrefix(lastLevelPrefix);
  world().LoadScene(level);
  co_await NextFrame();
  co_await NextFrame();
  net.SetMessageQueueRunning(true);
  net.SetSendingEnabled(0, true);
  // Comes last, so that whoever receives it can already send and receive network calls.
  world().BroadcastToAll(kOnNetworkLoadedLevel);
}

void GameManager::OnSceneLoaded(std::string_view sceneName) {
  world().log().Info(std::string(sceneName) + " was loaded");
  // Lets other scenes pass, such as the landing page after a quit.
  if (!IsPlaying || sceneName != PlayingLevel) return;
  if (auto* pm = Fendrel::playerManager().get())
    if (!pm->ManualSpawn) pm->RequestSpawnPlayer();
  // From here on GameServer tells joining clients that a game is running, and they load the level;
  // before this they only receive their ID.
  if (world().system<Network>().isServer())
    if (auto* server = Fendrel::gameServer().get()) server->isActive = true;
  if (SceneSave* save = Fendrel::sceneSave().get()) save->LevelLoaded();
  prefs::SetString("StartScene", PlayingLevel);
}

void GameManager::QuitGame() {
  // Leaving keeps the last seconds of play: the playing character is saved before it goes
  // (a client's record still reaches the host, which it is about to leave).
  if (auto* pm = Fendrel::playerManager().get())
    if (auto* save = Fendrel::playerSave().get())
      if (IsPlaying && pm->SavePlayer && pm->playingCharacter) save->SavePlayer(pm->playingCharacter.get());
  if (auto* players = Fendrel::playersManager().get()) players->ClearPlayers();
  Network& net = world().system<Network>();
  // A networked quit only starts the disconnect, and GameClient::OnDisconnectedFromServer does the
  // rest. Offline no such event comes, so the clean-up and the return to the landing page are done
  // below.
  if (net.isServer() || net.isClient()) {
    if (net.isServer()) {
      if (auto* server = Fendrel::gameServer().get()) server->KillServer();
    } else if (auto* client = Fendrel::gameClient().get()) {
      client->Disconnect();  // 200 ms, and the selected host is cleared
    } else {
      net.Disconnect(200);
    }
    return;  // the disconnection handler returns to the landing page
  }
  ClearNetworkObjects();
  std::string landing = prefs::GetString("landingpage", "");
  if (world().activeSceneName() != landing) {
    world().LoadScene(landing);
    world().Destroy(&gameObject());
  }
}

// Used by the offline quit and by GameClient after a disconnect. The controller's own object is
// spared although it may carry a NetworkView, since the session managers are still needed to
// finish the return.
void GameManager::ClearNetworkObjects() {
  world().log().Info("Clear all object");
  for (GameObject* o : world().AllObjects()) {
    if (o == &gameObject() || !o->activeInHierarchy()) continue;
    if (o->GetComponent<NetworkView>()) world().Destroy(o);
  }
  if (auto* pm = Fendrel::playerManager().get()) pm->Reset();
}

void GameManager::ConnectingDeny() { world().system<Network>().Disconnect(200); }

void GameManager::Refresh() {
  // The game type comes from the server component; without one there is nothing to ask for.
  auto* server = Fendrel::gameServer().get();
  if (!server) return;
  // Asks by ServerName, the same value GameServer::StartServer registers under, so a host is found
  // only by games that share it.
  world().system<MasterServer>().RequestHostList(server->ServerName);
  // Dropping the old list keeps earlier results from passing for the new answer.
  gameList.reset();
  IsRefreshing = true;
}

void GameManager::OnGui() {
  // A reference to the shared skin: these settings stay in force for labels drawn later.
  GuiStyle& label = gui::skin().label;
  label.fontSize = 14;
  label.textColor = Color::White();
  label.alignment = TextAnchor::UpperLeft;
  auto* server = Fendrel::gameServer().get();
  const char* mode = server && !server->LanOnly ? "Online" : "Local game";
  const char* playing = IsPlaying ? "True" : "False";
  Network& net = world().system<Network>();
  if (net.isServer()) {
    if (!netView_) return;
    // The count adds one for the host itself: three connected clients show as 4.
    gui::Label(Rect(0, 0, 800, 100),
               fmt::format("{} - {}  Server : {} ({}) Players : ID is :{} Team : {}", playing, mode,
                           server ? server->IPServer : "", net.connections().size() + 1, netView_->owner(), Team));
  } else if (net.isClient()) {
    gui::Label(Rect(0, 0, 800, 30), fmt::format("{} - {}  Client : Your ID is :{} Team : {}", playing, mode, PlayerID, Team));
  }
}

// The methods listed take no arguments; those that need a level name are left out.
void RegisterGameManager() {
  TypeRegistry::Global()
      .Register<GameManager>("GameManager")
      .Field("UserName", &GameManager::UserName)
      .Field("Team", &GameManager::Team)
      .Field("UserID", &GameManager::UserID)
      .Field("CharacterKey", &GameManager::CharacterKey)
      .Field("OfflineMode", &GameManager::OfflineMode)
      .Field("PlayingLevel", &GameManager::PlayingLevel)
      .Field("CurrentLevel", &GameManager::CurrentLevel)
      .Field("IsRefreshing", &GameManager::IsRefreshing)
      .Field("IsPlaying", &GameManager::IsPlaying)
      .Field("lastLevelPrefix", &GameManager::lastLevelPrefix)
      .Field("PlayerID", &GameManager::PlayerID)
      .Method<&GameManager::RestartGame>("RestartGame")
      .Method<&GameManager::QuitGame>("QuitGame")
      .Method<&GameManager::ConnectingDeny>("ConnectingDeny")
      .Method<&GameManager::ClearNetworkObjects>("ClearNetworkObjects")
      .Method<&GameManager::Refresh>("Refresh")
      .Method<&GameManager::StartMultiplayerGame>("StartMultiplayerGame");
}

}  // namespace gorrim
