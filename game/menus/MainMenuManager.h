#pragma once
// The kit's lobby on retained UI: the landing page the game's menu opens and a networked game
// returns to. Its buttons (laid out in the landing scene) call the operations below, which
// drive the session controller's operations; its pages are the panels it manages by name:
//   "Main"           level list, play alone, network, the house chapters, exit
//   "Network"        host through the master server, host on the local network, find, by address
//   "FindGame"       the master server's list of hosts (LobbyHostList)
//   "ConnectIP"      address and port (LobbyAddressField)
//   "LoadCharacter"  the saved characters and the preset tiles (CharacterCreatorCanvas)
//   "NewCharacter"   the name of a character being created
//   "EnterWorld"     the chosen character about to enter the world
//   "Connecting"     while the level loads or the connection attempt runs
// A level the build does not hold is refused with a line in `Status` (and the log), never
// started silently.
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "game/menus/LobbySession.h"
#include "game/ui/PanelsManager.h"

namespace gorrim {

class CharacterCreatorCanvas;
class GameObject;
class Text;

class MainMenuManager : public PanelsManager {
 public:
  std::string SceneStart = "zombieland";
  Ref<CharacterCreatorCanvas> characterCreator;  // found at first-frame set-up
  Ref<Text> CharacterName;                       // shows the player's name
  Ref<Text> Status;                              // why the last request was refused, or what runs now
  Ref<GameObject> Preloader;                     // on while a connection attempt runs
  Ref<GameObject> loader;                        // switched on when single player starts
  Ref<GameObject> loading;

  void LevelSelected(std::string name);
  void ConnectIP();
  void HostGame();
  void UseMasterServer(bool masterserver);
  void StartSinglePlayer();
  void StartNetworkGame();
  void EnterWorld();
  void ConnectingDeny();
  void ExitGame();
  // Leaves the player page: ends a server "Host Game" may have started, back to "Main".
  void BackToMain();
  // Finds games of this kind through the master server and shows the list page.
  void FindGame();
  // Picks host `index` of the master server's last answer to join and goes on to the player.
  void SelectHost(int index);

  // The build's scene list holds `level`.
  bool LevelAvailable(const std::string& level);

  void OnStart() override;
  void OnUpdate() override;

 private:
  LobbySession& session();
  // Shows why a request was refused under the page; true when it was.
  bool Refused(const std::string& why);
  std::optional<LobbySession> session_;
};

void RegisterMenuTypes();

}  // namespace gorrim
