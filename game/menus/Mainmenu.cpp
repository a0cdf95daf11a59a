/*
 * Draws the lobby as numbered pages and turns clicks into session requests. OnUpdate shrinks the
 * slide offset and gathers reasons for the status line; OnGui then draws the level bar, the
 * current page, the status and the caption. A button reports its click while being drawn, so pages
 * change inside OnGui, through Show, which restarts the slide and clears the status. Requests such
 * as PlayAlone and Host answer with a reason, empty when accepted, which Refused turns into a yes
 * or no. The level bar, the level field and the requests share SceneStart, while port and address
 * live in the GameServer.
 */
#include "game/menus/Mainmenu.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/net/Network.h"
#include "engine/prefs/Prefs.h"
#include "game/core/Fendrel.h"
#include "game/core/StyleManager.h"
#include "game/menus/CharacterCreator.h"
#include "game/menus/LobbyFrontEnd.h"
#include "game/net/GameClient.h"
#include "game/net/GameManager.h"
#include "game/net/GameServer.h"

namespace gorrim {

namespace {

// The caption under every page names the kit and where it comes from.
constexpr const char* kCaption = "Fendrel beta | https://gorrim.example";

// One entry of the level bar. The caption is only shown; level is the name put into SceneStart,
// and the two can differ: "Death Match" selects "training".
struct LevelEntry {
  const char* caption;
  const char* level;
  // Offset from the bar's left edge. Entries are 150 wide and 160 apart, which leaves gaps of 10.
  float x;
};
constexpr LevelEntry kLevels[] = {
    {"Zombie Land", "zombieland", 10}, {"Sandbox", "sandbox", 170}, {"Death Match", "training", 330}};

}  // namespace

// The session needs the world, so it is built on the first call instead of with the component;
// later calls return the same one.
LobbySession& Mainmenu::session() {
  if (!session_) session_.emplace(world());
  return *session_;
}

void Mainmenu::Show(int page) {
  PageState = page;
  StartSlide();
}

void Mainmenu::ShowPlayerPage() {
  if (CharacterCreator* characters = characterCreate.get()) characters->OpenCharacter();
  Show(1);
}

void Mainmenu::StartSlide() {
  // The new page is drawn from the pass that changed it on, so its slide starts there too.
  delta = 1;
  // Marks the page as seen, so OnUpdate restarts the slide only when PageState was changed without
  // Show.
  pageTemp = PageState;
  // No page has this number, so PortField reads the server's port again even when the same page is
  // reopened.
  portShownFor_ = -1;
  status_.clear();
}

// True means the request failed and the caller must stay on its page. An empty reason leaves an
// earlier status standing.
bool Mainmenu::Refused(std::string why) {
  if (why.empty()) return false;
  status_ = std::move(why);
  return true;
}

void Mainmenu::OnStart() {
  delta = 1;
  world().targetFrameRate = 140;
  gameManage = world().FindObjectOfType<GameManager>();
  characterCreate = world().FindObjectOfType<CharacterCreator>();
  const std::string last = prefs::GetString("StartScene", "");
  // A stored level name replaces the default; without one SceneStart keeps the value it was set up
  // with.
  if (!last.empty()) SceneStart = last;
  if (skin.empty())
    if (const StyleManager* styles = world().FindObjectOfType<StyleManager>(); styles && !styles->Skins.empty())
      skin = styles->Skins.front();
}

void Mainmenu::OnUpdate() {
  // Each update removes a tenth of the offset: 1, 0.9, 0.81, and below 0.01 after 44 updates. The
  // step ignores frame time, so at the 140 frames per second asked for in OnStart a slide lasts
  // about a third of a second.
  delta = delta + (0 - delta) / 10;
  if (PageState != pageTemp) StartSlide();
  // Must follow the StartSlide check, which clears the status and would wipe a reason reported in
  // this same update.
  Refused(session().Poll());
  // Why a network game ended stays on the page after the notice's own box is gone.
  if (ConnectionNotice* notice = world().FindObjectOfType<ConnectionNotice>(); notice && !notice->Text.empty()) {
    status_ = notice->Text;
    notice->ShownByPage();
  }
}

void Mainmenu::OnGui() {
  world().system<Input>().SetCursorLocked(false);
  // Comes before the style changes below, which are meant for the skin the page is drawn with.
  if (GuiSkin* s = skin.get()) gui::SetSkin(s);
  gui::skin().button.fontSize = 17;
  gui::skin().label.alignment = TextAnchor::MiddleCenter;
  const float W = static_cast<float>(gui::ScreenWidth());
  const float H = static_cast<float>(gui::ScreenHeight());
  DrawLevelBar(W);
  DrawPage(W, H, delta);
  if (!status_.empty()) {
    // A copy, so the orange text stays out of the skin's label style.
    GuiStyle line = gui::skin().label;
    line.fontSize = 16;
    line.alignment = TextAnchor::MiddleCenter;
    line.textColor = Color(1, 0.62f, 0.25f, 1);
    gui::System().Label(Rect(0, H - 85, W, 30), status_, line);
  }
  GuiStyle& label = gui::skin().label;
  label.fontSize = 14;
  label.alignment = TextAnchor::MiddleCenter;
  label.textColor = Color::White();
  gui::Label(Rect(0, H - 50, W, 30), kCaption);
}

void Mainmenu::DrawLevelBar(float W) {
  // The bar keeps its place in the 1280-wide layout the pages are centred in, so on a screen
  // wider than that layout (a phone's) it stays beside the title instead of at the far edge.
  const float left = std::max(0.0f, (W - ScreenScaler::kReferenceWidth) / 2);
  // On a screen 1600 wide, left is 160 and the entries start at 170, 330 and 490; at 1280 or less
  // they start at 10, 170 and 330.
  for (const LevelEntry& e : kLevels) {
    const Rect r(left + e.x, 10, 150, 30);
    if (!session().LevelAvailable(e.level)) {
      // A level this build lacks is shown, dimmed, and cannot be chosen.
      GuiStyle dim = gui::skin().box;
      dim.textColor = Color(1, 1, 1, 0.35f);
      dim.alignment = TextAnchor::MiddleCenter;
      gui::System().Box(r, e.caption, dim);
    } else if (SceneStart == e.level) {
      // The chosen level is a plain box, so it stands out and takes no click. A name typed on page
      // 5 or 6 highlights its entry too, as both use SceneStart.
      gui::Box(r, e.caption);
    } else if (gui::Button(r, e.caption)) {
      SceneStart = e.level;
    }
  }
}

void Mainmenu::DrawLogo(float W, float H, float yOffset) {
  const Texture* logo = LogoGame.get();
  if (!logo) return;
  const float lw = static_cast<float>(logo->width), lh = static_cast<float>(logo->height);
  // Half size and centred: a logo 400 wide is drawn 200 wide from W / 2 - 100.
  gui::DrawTexture(Rect(W / 2 - lw / 4, H / 2 - 200 + yOffset, lw / 2, lh / 2), logo);
}

void Mainmenu::PortField(const Rect& r) {
  GameServer* server = Fendrel::gameServer().get();
  if (!server) return;
  // The text is taken from the server when the page opens; while it is not a port (being
  // edited, say) the server keeps its port and the field shows red.
  if (portShownFor_ != PageState) {
    portText_ = std::to_string(server->Port);
    portShownFor_ = PageState;
  }
  GuiStyle& field = gui::skin().textField;
  // The style belongs to the shared skin, so its colour is put back after this field; otherwise
  // other text fields would turn red too.
  const Color before = field.textColor;
  if (!LobbySession::ParsePort(portText_)) field.textColor = Color(1, 0.3f, 0.3f, 1);
  portText_ = gui::TextField(r, portText_, 5);
  field.textColor = before;
  if (const std::optional<int> port = LobbySession::ParsePort(portText_)) server->Port = *port;
}

// d is the slide offset, 1 when a page opens and near 0 at rest. For up(20) the top goes from H /
// 2 - 80 to H / 2 + 20, for down(20) from H / 2 + 70 to the same place. It is passed by value, so
// a click that restarts the slide doesn't shift the rest of this pass.
void Mainmenu::DrawPage(float W, float H, float d) {
  GameManager* gm = gameManage.get();
  GameServer* server = Fendrel::gameServer().get();
  const float left = W / 2 - 130;
  auto up = [&](float y) { return Rect(left, H / 2 + y - 100 * d, 260, 50); };   // slides in from above
  auto down = [&](float y) { return Rect(left, H / 2 + y + 50 * d, 260, 50); };  // slides in from below
  switch (PageState) {
    case 0:
      // The page changes only when the session accepts; a refusal stays here with its reason in
      // the status line.
      if (gui::Button(up(20), "Single Player") && !Refused(session().PlayAlone(SceneStart))) ShowPlayerPage();
      if (gui::Button(up(80), "Network")) {
        if (gm) gm->OfflineMode = false;
        Show(2);
      }
      if (gui::Button(up(140), "Exit")) world().Quit();
      if (LobbyFrontEnd* front = frontEnd.get(); front && gui::Button(up(200), "Full Lobby")) front->UsePanels();
      DrawLogo(W, H, -300 * d);
      break;
    case 1:
      if (gui::Button(Rect(50 - 300 * d, 50, 160, 50), "Back")) {
        session().Leave();
        Show(0);
        // Skips the character selection for the rest of this pass, since the session has just been
        // left.
        break;
      }
      if (!session().connecting()) {
        CharacterCreator* characters = characterCreate.get();
        if (characters) characters->DrawCharacterCreator();
        // "Enter world" only on the selection's first view (a character is chosen there).
        if ((!characters || characters->State == 0) && gui::Button(up(80), "Enter world") && gm) {
          // The selection is settled before the session enters the world. Either way the page
          // number stays 1, so the result of Refused isn't needed.
          if (characters) characters->SetCharacter();
          Refused(session().EnterWorld(SceneStart));
        }
      } else {
        gui::skin().label.alignment = TextAnchor::MiddleCenter;
        gui::Box(Rect(left, H / 2 - 25, 260, 50), "");
        gui::Label(Rect(left, H / 2 - 25, 260, 50), "Connecting to server..");
      }
      break;
    case 2:
      if (gui::Button(down(20), "Host Game")) Show(7);
      if (gui::Button(down(80), "Find Game")) {
        Show(4);
        session().FindGames();
      }
      if (gui::Button(down(140), "Connect IP")) Show(3);
      if (gui::Button(down(200), "Back")) Show(0);
      DrawLogo(W, H, 0);
      break;
    case 3:
      PortField(Rect(W / 2 - 50, H / 2 + 20, 180, 50));
      gui::Label(Rect(left, H / 2 + 20, 100, 50), "Port");
      if (server) server->IPServer = gui::TextField(Rect(W / 2 - 50, H / 2 + 80, 180, 50), server->IPServer, 64);
      gui::Label(Rect(left, H / 2 + 80, 100, 50), "IP");
      if (gui::Button(down(140), "Connect")) {
        // Takes no arguments: the fields above have already written port and address to the
        // GameServer. Page 1 then shows the connecting box while the join runs.
        session().ConnectByAddress();
        ShowPlayerPage();
      }
      if (gui::Button(down(200), "Back")) Show(2);
      DrawLogo(W, H, 0);
      break;
    case 4:
      // Has the same rectangle as the scroll view in DrawGameLobby and is drawn first, to lie
      // behind it.
      gui::Box(Rect(W / 2 - 275, 50, 550, H - 200), "");
      DrawGameLobby();
      if (gui::Button(Rect(left - 300 * d, H - 120, 260, 50), "Back")) Show(2);
      if (gm) {
        const Rect r(W / 2 + 170, H - 120, 105, 50);
        // A label takes the button's place during a refresh, so no second search can be started
        // from here.
        if (gm->IsRefreshing) gui::Label(r, "Refreshing..");
        else if (gui::Button(r, "Refresh")) session().FindGames();
      }
      break;
    case 5:
    case 6: {
      const bool online = PageState == 5;
      gui::Label(Rect(W / 2 - 150, H / 2 - 70, 300, 50), "sandbox , zombieland ,training");
      // Edits the same string the level bar sets, so choosing a level there fills this field.
      SceneStart = gui::TextField(Rect(W / 2 - 50, H / 2 - 30, 180, 50), SceneStart, 64);
      PortField(Rect(W / 2 - 50, H / 2 + 20, 180, 50));
      gui::Label(Rect(left, H / 2 - 30, 100, 50), "Level");
      gui::Label(Rect(left, H / 2 + 20, 100, 50), "Port");
      // The master-server page clears the local-only flag the local page sets, so that the
      // choice made last is the one that holds.
      if (gui::Button(down(80), online ? "Host Game" : "Host Local Game") && !Refused(session().Host(SceneStart, !online)))
        ShowPlayerPage();
      if (gui::Button(down(140), "Back")) Show(7);
      DrawLogo(W, H, 0);
      break;
    }
    case 7:
      if (gui::Button(down(20), "Master Server")) Show(5);
      if (gui::Button(down(80), "Local Game")) Show(6);
      if (gui::Button(down(140), "Back")) Show(2);
      DrawLogo(W, H, 0);
      break;
    default: break;
  }
}

void Mainmenu::DrawGameLobby() {
  const GameManager* gm = gameManage.get();
  if (!gm || gm->IsRefreshing) return;
  const float W = static_cast<float>(gui::ScreenWidth());
  const float H = static_cast<float>(gui::ScreenHeight());
  if (!gm->gameList) {
    gui::Label(Rect(W / 2 - 100, H / 2, 200, 50), "No game Found");
    return;
  }
  const std::vector<HostData> hosts = *gm->gameList;
  scrollPosition = gui::BeginScrollView(Rect(W / 2 - 275, 50, 550, H - 200), scrollPosition,
                                        Rect(0, 0, 500, 60.0f * static_cast<float>(hosts.size())));
  // The click is only noted here and acted on after EndScrollView, so the view is closed before
  // the page changes. SelectHost receives the row's index, so rows must keep the list's order.
  int chosen = -1;
  for (size_t i = 0; i < hosts.size(); ++i)
    if (gui::Button(Rect(0, 60.0f * static_cast<float>(i), 550, 50), LobbySession::HostCaption(hosts[i])))
      chosen = static_cast<int>(i);
  gui::EndScrollView();
  if (chosen >= 0 && session().SelectHost(chosen)) ShowPlayerPage();
}

}  // namespace gorrim
