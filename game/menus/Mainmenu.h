#pragma once
// The kit's lobby drawn in the immediate-mode GUI: numbered pages whose buttons slide in, a
// level bar on every page, and the same session operations as the panel lobby
// (LobbySession). Pages (`PageState`):
//   0 main            "Single Player", "Network", "Exit" (and "Full Lobby" with a front-end switch)
//   1 the player      the character selection and "Enter world"; "Connecting to server.." while
//                     a join runs; "Back" ends a server the lobby started
//   2 network         "Host Game", "Find Game", "Connect IP", "Back"
//   3 by address      IP and port fields, "Connect"
//   4 host list       the master server's games in a scroll view, "Refresh"
//   5 host online     level and port fields, "Host Game" (registered with the master server)
//   6 host locally    level and port fields, "Host Local Game" (no master server)
//   7 host type       "Master Server", "Local Game"
// A request the session refuses (a level the build lacks, a port in use, a join that failed)
// keeps the page and shows why in a line above the caption at the bottom.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/gui/AssetRefs.h"
#include "engine/math/Math.h"
#include "game/menus/LobbySession.h"

namespace gorrim {

class CharacterCreator;
class GameManager;
class LobbyFrontEnd;

class Mainmenu : public Component {
 public:
  TextureRef LogoGame;
  int PageState = 0;
  std::string SceneStart = "sandbox";
  Ref<GameManager> gameManage;
  Ref<CharacterCreator> characterCreate;  // the character selection of page 1
  GuiSkinRef skin;
  // Switches to the panel lobby ("Full Lobby" on the main page); absent: no such button.
  Ref<LobbyFrontEnd> frontEnd;

  void OnStart() override;
  void OnUpdate() override;
  void OnGui() override;
  void DrawGameLobby();

  // Why the last request was refused, or why a network game ended; "" when nothing was.
  const std::string& status() const { return status_; }
  float slide() const { return delta; }

 private:
  void DrawLevelBar(float W);
  void DrawPage(float W, float H, float d);
  void DrawLogo(float W, float H, float yOffset);
  // The port field of pages 3, 5 and 6: edits GameServer.Port while the text is a port.
  void PortField(const Rect& r);
  void Show(int page);
  // Page 1 with the character selection opened on its first view.
  void ShowPlayerPage();
  void StartSlide();
  bool Refused(std::string why);

  float delta = 1;
  int pageTemp = 0;
  Vec2 scrollPosition{0, 0};
  std::string portText_;
  int portShownFor_ = -1;  // the page whose port text was taken from the server
  std::string status_;
  LobbySession& session();
  std::optional<LobbySession> session_;
};

}  // namespace gorrim
