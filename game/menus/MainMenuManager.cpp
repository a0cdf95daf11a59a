/*
 * Turns button presses on the panel lobby into session requests and page changes. Most operations
 * follow one pattern: ask the session, show its reason and stay on the page if it refuses,
 * otherwise open the next page. The selected level in SceneStart is shared by playing alone,
 * hosting and entering the world, and is remembered between runs. The per-frame update follows a
 * connection attempt and returns to the network page when it fails. The registration at the end
 * makes these and the other menu types known by name.
 */
#include "game/menus/MainMenuManager.h"

#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/net/Network.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/characters/FPSController.h"
#include "game/core/Fendrel.h"
#include "game/menus/CharacterCreator.h"
#include "game/menus/CharacterCreatorCanvas.h"
#include "game/menus/LobbyAddressField.h"
#include "game/menus/LobbyFrontEnd.h"
#include "game/menus/LobbyHostList.h"
#include "game/menus/LobbyLevel.h"
#include "game/menus/Mainmenu.h"
#include "game/menus/SensMaster.h"
#include "game/menus/bl_FramesPerSecondsPro.h"
#include "game/menus/links.h"
#include "game/net/GameClient.h"
#include "game/net/GameManager.h"
#include "game/net/GameServer.h"

namespace gorrim {

namespace {
// These must equal the panels' names in the scene; a mismatch is not caught when compiling.
constexpr const char* kLoadCharacter = "LoadCharacter";
constexpr const char* kConnecting = "Connecting";
constexpr const char* kNetwork = "Network";
constexpr const char* kFindGame = "FindGame";

void SwitchOn(const Ref<GameObject>& o) {
  if (GameObject* go = o.get()) go->SetActive(true);
}
}  // namespace

// Built on first use, so a level entry may ask about its level before this object's own OnStart
// has run. It is kept afterwards because Poll relies on what it remembers from the previous frame.
LobbySession& MainMenuManager::session() {
  if (!session_) session_.emplace(world());
  return *session_;
}

bool MainMenuManager::LevelAvailable(const std::string& level) { return session().LevelAvailable(level); }

// Turns a session answer into a yes or no. An empty reason leaves the status text as it was; a
// reason counts as a refusal even when no status text is linked.
bool MainMenuManager::Refused(const std::string& why) {
  if (why.empty()) return false;
  if (Text* t = Status.get()) t->text = why;
  return true;
}

void MainMenuManager::OnStart() {
  world().targetFrameRate = 140;
  characterCreator = world().FindObjectOfType<CharacterCreatorCanvas>();
  const std::string last = prefs::GetString("StartScene", "");
  // A stored level that is no longer in the build is ignored, leaving SceneStart at its preset
  // value. LevelAvailable is used rather than CheckLevel so that this causes no warning in the
  // log.
  if (!last.empty() && LevelAvailable(last)) SceneStart = last;
}

void MainMenuManager::OnUpdate() {
  GameManager* gm = Fendrel::gameManager().get();
  if (Text* name = CharacterName.get()) name->text = gm && !gm->UserName.empty() ? gm->UserName : "Player";
  // Follows the connecting flag every frame, so no operation has to switch the preloader off
  // again.
  if (GameObject* p = Preloader.get()) p->SetActive(session().connecting());
  // An attempt that ended here (refused, timed out, cancelled) brings the network page back.
  if (Refused(session().Poll())) OpenPanelByName(kNetwork);
  // Why a network game ended stays under the page after the notice's own box is gone.
  if (Text* status = Status.get())
    if (ConnectionNotice* notice = world().FindObjectOfType<ConnectionNotice>(); notice && !notice->Text.empty()) {
      // Written after the poll result, so when both arrive in one frame the notice's text is the
      // one that stays.
      status->text = notice->Text;
      // The notice is told it was shown only if the status text is really visible; on a page that
      // hides it, the notice is not marked.
      if (status->gameObject().activeInHierarchy()) notice->ShownByPage();
    }
}

// A refused name changes neither the selection nor the stored value, so a caller can compare
// SceneStart with the name to learn whether it was accepted.
void MainMenuManager::LevelSelected(std::string name) {
  if (Refused(session().CheckLevel(name))) return;
  SceneStart = std::move(name);
  prefs::SetString("StartScene", SceneStart);
  // Clears a refusal left by an earlier choice, which no longer applies.
  if (Text* t = Status.get()) t->text.clear();
}

void MainMenuManager::ConnectIP() {
  session().ConnectByAddress();
  OpenPanelByName(kLoadCharacter);
}

// Starts the server but stays on the page; a refusal is shown and the result is otherwise unused.
// No network scope is passed, so the one set through UseMasterServer applies.
void MainMenuManager::HostGame() { Refused(session().Host(SceneStart)); }

void MainMenuManager::UseMasterServer(bool masterserver) {
  // The flag is stored inverted: true for the master server means LanOnly is false. It has to be
  // set before hosting to count for that session.
  if (GameServer* server = Fendrel::gameServer().get()) server->LanOnly = !masterserver;
}

void MainMenuManager::StartSinglePlayer() {
  // The session answers a missing game manager with an empty string, which would pass for success
  // and open the next page; this check keeps the page instead.
  if (!Fendrel::gameManager().get()) return;
  // Checked before the loader objects are switched on, so a refusal does not leave them showing.
  // PlayAlone repeats the check, and its answer can be dropped here.
  if (Refused(session().CheckLevel(SceneStart))) return;
  SwitchOn(loader);
  SwitchOn(loading);
  session().PlayAlone(SceneStart);
  OpenPanelByName(kLoadCharacter);
}

void MainMenuManager::StartNetworkGame() {
  if (!Fendrel::gameManager().get()) return;
  // The server is already running when the character page opens; leaving through BackToMain ends
  // it.
  if (Refused(session().Host(SceneStart))) return;
  OpenPanelByName(kLoadCharacter);
}

void MainMenuManager::EnterWorld() {
  // The chosen character is set before the session starts the game. Without a game manager this
  // step is skipped and only the page changes.
  if (Fendrel::gameManager().get())
    if (CharacterCreatorCanvas* characters = characterCreator.get()) characters->SetCharacter();
  // A refusal leaves the player on the current page with the reason shown, so "Connecting" opens
  // only for a request that went ahead.
  if (Refused(session().EnterWorld(SceneStart))) return;
  OpenPanelByName(kConnecting);
}

// Cancelling also clears the session's memory of the attempt, so the next update does not show a
// failure for it.
void MainMenuManager::ConnectingDeny() {
  session().CancelConnecting();
  OpenPanelByName(kNetwork);
}

void MainMenuManager::ExitGame() { world().Quit(); }

void MainMenuManager::BackToMain() {
  // Ends the server or the attempt first, so that neither goes on behind the main page.
  session().Leave();
  OpenPanelByName("Main");
}

void MainMenuManager::FindGame() {
  session().FindGames();
  OpenPanelByName(kFindGame);
}

void MainMenuManager::SelectHost(int index) {
  // The index counts from 0 in the last answer; one that no longer exists leaves the list page
  // open.
  if (session().SelectHost(index)) OpenPanelByName(kLoadCharacter);
}

// Ties C++ members to the names that scenes and buttons refer to. Renaming a member is harmless
// while its string stays; changing a string breaks whatever still uses the old one.
void RegisterMenuTypes() {
  TypeRegistry& r = TypeRegistry::Global();
  // The base class is named as well, linking this type to PanelsManager. The characterCreator
  // reference is left out because OnStart finds it.
  r.Register<MainMenuManager, PanelsManager>("MainMenuManager")
      .Field("SceneStart", &MainMenuManager::SceneStart)
      .Field("CharacterName", &MainMenuManager::CharacterName)
      .Field("Status", &MainMenuManager::Status)
      .Field("Preloader", &MainMenuManager::Preloader)
      .Field("loader", &MainMenuManager::loader)
      .Field("loading", &MainMenuManager::loading)
      .Method<&MainMenuManager::LevelSelected>("LevelSelected")
      .Method<&MainMenuManager::ConnectIP>("ConnectIP")
      .Method<&MainMenuManager::HostGame>("HostGame")
      .Method<&MainMenuManager::UseMasterServer>("UseMasterServer")
      .Method<&MainMenuManager::StartSinglePlayer>("StartSinglePlayer")
      .Method<&MainMenuManager::StartNetworkGame>("StartNetworkGame")
      .Method<&MainMenuManager::EnterWorld>("EnterWorld")
      .Method<&MainMenuManager::ConnectingDeny>("ConnectingDeny")
      .Method<&MainMenuManager::ExitGame>("ExitGame")
      .Method<&MainMenuManager::BackToMain>("BackToMain")
      .Method<&MainMenuManager::FindGame>("FindGame")
      .Method<&MainMenuManager::SelectHost>("SelectHost");
  r.Register<Mainmenu>("Mainmenu")
      .Field("LogoGame", &Mainmenu::LogoGame)
      .Field("PageState", &Mainmenu::PageState)
      .Field("SceneStart", &Mainmenu::SceneStart)
      .Field("gameManage", &Mainmenu::gameManage)
      .Field("characterCreate", &Mainmenu::characterCreate)
      .Field("skin", &Mainmenu::skin)
      .Field("frontEnd", &Mainmenu::frontEnd);
  // Only the two operations that store the choice are callable by name; Show, which does not store
  // it, stays internal.
  r.Register<LobbyFrontEnd>("LobbyFrontEnd")
      .Field("Panels", &LobbyFrontEnd::Panels)
      .Field("Pages", &LobbyFrontEnd::Pages)
      .Method<&LobbyFrontEnd::UsePages>("UsePages")
      .Method<&LobbyFrontEnd::UsePanels>("UsePanels");
  // Whether the level is available is not a field here, as it is worked out anew at each start.
  r.Register<LobbyLevel>("LobbyLevel")
      .Field("Level", &LobbyLevel::Level)
      .Field("Caption", &LobbyLevel::Caption)
      .Field("Menu", &LobbyLevel::Menu)
      .Field("Label", &LobbyLevel::Label)
      .Field("Selected", &LobbyLevel::Selected);
  r.Register<LobbyHostList>("LobbyHostList").Field("Rows", &LobbyHostList::Rows).Field("Status", &LobbyHostList::Status);
  // No fields: its port text and first-draw flag are working state, filled from the server.
  r.Register<LobbyAddressField>("LobbyAddressField");
  r.Register<SensMaster>("SensMaster")
      .Field("sensx", &SensMaster::sensx)
      .Field("slider", &SensMaster::slider)
      .Field("slider2", &SensMaster::slider2)
      .Field("player", &SensMaster::player)
      .Field("textshow", &SensMaster::textshow)
      .Field("textshow2", &SensMaster::textshow2)
      .Field("mode", &SensMaster::mode)
      .Field("textfps", &SensMaster::textfps)
      .Field("confirm", &SensMaster::confirm)
      .Field("LookScale", &SensMaster::LookScale)
      .Method<&SensMaster::Sensitivity>("Sensitivity")
      .Method<&SensMaster::Sensitivity2>("Sensitivity2")
      .Method<&SensMaster::Showfps>("Showfps")
      .Method<&SensMaster::AskDeletePrefs>("AskDeletePrefs")
      .Method<&SensMaster::CancelDeletePrefs>("CancelDeletePrefs")
      .Method<&SensMaster::DeletePrefs>("DeletePrefs");
  r.Register<bl_FramesPerSecondsPro>("bl_FramesPerSecondsPro").Field("FPSText", &bl_FramesPerSecondsPro::FPSText);
  r.Register<links>("links")
      .Field("Status", &links::Status)
      .Method<&links::youtubePellam>("youtubePellam")
      .Method<&links::discord>("discord")
      .Method<&links::telegram>("telegram")
      .Method<&links::channel>("channel");
  r.Register<VolumeSettings>("VolumeSettings").Method<&VolumeSettings::SetVolume>("SetVolume");
}

}  // namespace gorrim
