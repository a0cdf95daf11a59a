// The lobby's immediate-mode pages on the repository's landing scene, driven by pointer clicks
// where the GUI drew its buttons and by typed text: the level bar, the roads between the pages,
// hosting through the master server or locally (loopback network and directory), the host
// list, the port field, the connecting view and the refusals.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/net/LoopbackHub.h"
#include "engine/net/LoopbackMasterServer.h"
#include "engine/net/MasterServer.h"
#include "engine/net/Network.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/core/Fendrel.h"
#include "game/menus/CharacterCreator.h"
#include "game/menus/LobbyFrontEnd.h"
#include "game/menus/Mainmenu.h"
#include "game/net/GameClient.h"
#include "game/net/GameManager.h"
#include "game/net/GameServer.h"
#include "game/net/PlayerManager.h"
#include "game/save/PlayerSave.h"
#include "tests/support/WorldFixture.h"

namespace gorrim {
namespace {

class MainmenuTest : public test::WorldFixture {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    UseRepositoryContent();
    scope_ = std::make_unique<World::Scope>(world());
    world().system<Gui>();
    world().system<UiSystem>();
    world().system<Network>().UseLoopback(hub_);
    world().system<MasterServer>().UseLoopback(directory_);
    prefs::DeleteAll();
  }
  void TearDown() override {
    prefs::DeleteAll();
    // The world's transport and directory client go before the hub and directory they use.
    scope_.reset();
    world_.reset();
  }
  // The landing page as a later visit shows it, on its immediate-mode front end.
  Mainmenu& Pages(const std::string& startScene = "") {
    prefs::DeleteAll();
    prefs::SetString("lobbyfront", "pages");
    if (!startScene.empty()) prefs::SetString("StartScene", startScene);
    AddScene("before", R"({"objects": []})");
    Load("before");
    Load("landing");
    Step(2);
    // One saved character, so that the player page opens on its choice with "Enter world".
    if (withCharacter_ && Fendrel::playerSave().get()) Fendrel::playerSave()->AddCharacter("Ann", 2);
    Mainmenu* menu = world().FindObjectOfType<Mainmenu>();
    EXPECT_TRUE(menu);
    return *menu;
  }
  Gui& gui() { return world().system<Gui>(); }
  const GuiCommand* Drawn(GuiCommandKind kind, const std::string& text) {
    for (const GuiCommand* c : gui().FindAll(kind))
      if (c->plainText == text) return c;
    return nullptr;
  }
  // Clicks the button drawn with that caption, as a pointer would, once the page has slid in
  // (the player page's "Back" starts off the screen).
  void Click(const std::string& caption) {
    Step(45);
    const GuiCommand* b = Drawn(GuiCommandKind::Button, caption);
    ASSERT_TRUE(b) << "no button \"" << caption << "\"";
    gui().ClickRect(b->rect);
    Step(3);
  }
  void Type(const GuiCommand* field, const std::string& text, int erase = 0) {
    ASSERT_TRUE(field);
    gui().ClickRect(field->rect);
    Step(3);
    for (int i = 0; i < erase; ++i) {
      world().system<Input>().TapKey(KeyCode::Backspace);
      Step(2);
    }
    world().system<Input>().TypeText(text);
    Step(2);
  }
  // The text field drawn at that row of a page (y of its rectangle's top, from the middle).
  const GuiCommand* FieldAt(float yFromMiddle) {
    for (const GuiCommand* c : gui().FindAll(GuiCommandKind::TextField))
      if (c->rect.y == Screen::height() / 2.0f + yFromMiddle) return c;
    return nullptr;
  }
  bool withCharacter_ = true;
  net::LoopbackHub hub_;
  net::LoopbackMasterServer directory_;
  std::unique_ptr<World::Scope> scope_;
};

TEST_F(MainmenuTest, TheLevelBarMarksTheSelectedLevelAndOffersTheOthers) {
  struct Case {
    const char* stored;
    const char* selected;  // drawn as a box; empty: none is
  } cases[] = {{"training", "Death Match"}, {"", "Sandbox"}, {"zombieland", "Zombie Land"}, {"house", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Mainmenu& menu = Pages(c.stored);
    for (const char* caption : {"Zombie Land", "Sandbox", "Death Match"}) {
      const bool selected = std::string(caption) == c.selected;
      EXPECT_EQ(Drawn(GuiCommandKind::Box, caption) != nullptr, selected) << caption;
      EXPECT_EQ(Drawn(GuiCommandKind::Button, caption) != nullptr, !selected) << caption;
    }
    if (std::string(c.stored) == "house") {
      EXPECT_EQ(menu.SceneStart, "house") << "a level of the build is used as given";
    }
  }
  Mainmenu& menu = Pages();
  Click("Death Match");
  EXPECT_EQ(menu.SceneStart, "training");
  EXPECT_TRUE(Drawn(GuiCommandKind::Box, "Death Match"));
  EXPECT_TRUE(gui().FindText("Fendrel beta | "));
}

TEST_F(MainmenuTest, ThePagesLeadWhereTheirButtonsSay) {
  Mainmenu& menu = Pages();
  struct Step {
    const char* click;
    int page;
  } road[] = {{"Network", 2}, {"Host Game", 7}, {"Master Server", 5}, {"Back", 7}, {"Local Game", 6},
              {"Back", 7},    {"Back", 2},      {"Connect IP", 3},    {"Back", 2}, {"Find Game", 4},
              {"Back", 2},    {"Back", 0},      {"Single Player", 1}, {"Back", 0}};
  for (const Step& s : road) {
    SCOPED_TRACE(s.click);
    Click(s.click);
    EXPECT_EQ(menu.PageState, s.page);
    EXPECT_GT(menu.slide(), 0.5f) << "a new page slides in";
  }
  // Without a session controller the buttons still change pages and start nothing.
  Fendrel::gameManager()->gameObject().SetActive(false);
  menu.gameManage = nullptr;
  Click("Single Player");
  EXPECT_EQ(menu.PageState, 1);
}

TEST_F(MainmenuTest, HostingThroughTheMasterServerOrLocallyAndBackEndsTheServer) {
  Mainmenu& menu = Pages();
  GameServer* server = Fendrel::gameServer().get();
  ASSERT_TRUE(server);
  Network& net = world().system<Network>();
  // Locally first: no entry on the master server.
  Click("Network");
  Click("Host Game");
  Click("Local Game");
  Click("Host Local Game");
  EXPECT_EQ(menu.PageState, 1);
  EXPECT_TRUE(net.isServer());
  EXPECT_TRUE(server->LanOnly);
  EXPECT_EQ(directory_.size(), 0u);
  Click("Back");
  EXPECT_EQ(menu.PageState, 0);
  EXPECT_FALSE(net.isServer()) << "Back ends the server the lobby started";

  // Then through the master server: the local-only choice made before does not hold.
  Click("Network");
  Click("Host Game");
  Click("Master Server");
  Click("Host Game");
  EXPECT_EQ(menu.PageState, 1);
  EXPECT_TRUE(net.isServer());
  EXPECT_FALSE(server->LanOnly);
  Step(3);
  EXPECT_EQ(directory_.size(), 1u);

  // "Enter world" plays the level as the host.
  Click("Enter world");
  Step(5);
  EXPECT_EQ(world().activeSceneName(), "sandbox");
  EXPECT_TRUE(Fendrel::gameManager()->IsPlaying);
  EXPECT_TRUE(Fendrel::playerManager()->playingCharacter.get());
}

TEST_F(MainmenuTest, ALevelTheBuildLacksOrAPortInUseIsRefusedOnThePage) {
  Mainmenu& menu = Pages();
  Network& net = world().system<Network>();
  Click("Network");
  Click("Host Game");
  Click("Master Server");
  Type(FieldAt(-30), "nowhere", 7);
  EXPECT_EQ(menu.SceneStart, "nowhere");
  for (const char* caption : {"Zombie Land", "Sandbox", "Death Match"})
    EXPECT_TRUE(Drawn(GuiCommandKind::Button, caption)) << "a level typed in selects none of the bar";
  Click("Host Game");
  EXPECT_EQ(menu.PageState, 5);
  EXPECT_FALSE(net.isServer());
  EXPECT_EQ(menu.status(), "The level \"nowhere\" is not in this build.");
  EXPECT_TRUE(gui().FindText("The level \"nowhere\" is not in this build."));

  // A port another host holds.
  Type(FieldAt(-30), "sandbox", 7);
  auto other = hub_.MakeTransport();
  std::string error;
  ASSERT_TRUE(other->Listen(Fendrel::gameServer()->Port, 4, error)) << error;
  Click("Host Game");
  EXPECT_EQ(menu.PageState, 5);
  EXPECT_NE(menu.status().find("could not be started on port 25000"), std::string::npos) << menu.status();
}

TEST_F(MainmenuTest, ThePortFieldTakesOnlyAPort) {
  Pages();
  GameServer* server = Fendrel::gameServer().get();
  Click("Network");
  Click("Connect IP");
  // Edits in a row: while the text is a port it is the server's port; otherwise the server
  // keeps the last one and the field shows red.
  struct Case {
    int erase;
    const char* typed;
    int port;
    bool red;
  } cases[] = {
      {3, "", 25, false}, {0, "o", 25, true}, {1, "001", 25001, false}, {0, "9", 25001, false}, {5, "70000", 7000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Type(FieldAt(20), c.typed, c.erase);
    EXPECT_EQ(server->Port, c.port);
    const GuiCommand* field = FieldAt(20);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->style.textColor.g < 0.5f, c.red) << field->text;
  }
  Type(FieldAt(80), "10.1.2.3", 9);
  EXPECT_EQ(server->IPServer, "10.1.2.3");
}

TEST_F(MainmenuTest, TheHostListShowsTheMasterServersAnswerAndJoinsTheClickedGame) {
  Mainmenu& menu = Pages();
  GameManager* gm = Fendrel::gameManager().get();
  GameClient* client = Fendrel::gameClient().get();
  Click("Network");
  Click("Connect IP");
  Click("Back");
  menu.PageState = 4;  // the list never asked for
  Step(2);
  EXPECT_TRUE(gui().FindText("No game Found"));
  EXPECT_TRUE(Drawn(GuiCommandKind::Button, "Refresh"));
  Click("Refresh");
  EXPECT_TRUE(gm->IsRefreshing);
  EXPECT_TRUE(gui().FindText("Refreshing.."));
  EXPECT_FALSE(gui().FindText("No game Found"));

  HostData a, b;
  a.gameName = "kitchen";
  a.ip = {"10.0.0.5", "192.168.1.5"};
  a.port = 25001;
  b.gameName = "attic";
  b.ip = {"10.0.0.6"};
  gm->IsRefreshing = false;
  gm->gameList = std::vector<HostData>{a, b};
  Step(2);
  const GuiCommand* row = Drawn(GuiCommandKind::Button, "kitchen 10.0.0.5192.168.1.5");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->rect.width, 550);
  EXPECT_TRUE(Drawn(GuiCommandKind::Button, "attic 10.0.0.6"));
  Click("attic 10.0.0.6");
  EXPECT_EQ(menu.PageState, 1);
  ASSERT_TRUE(client->ServerSelected);
  EXPECT_EQ(client->ServerSelected->gameName, "attic");

  // "Connect IP" afterwards joins the typed address, not the game picked before.
  Click("Back");
  Click("Network");
  Click("Connect IP");
  Click("Connect");
  EXPECT_EQ(menu.PageState, 1);
  EXPECT_FALSE(client->ServerSelected);
}

TEST_F(MainmenuTest, WhileAJoinRunsThePlayerPageShowsOnlyBackAndConnecting) {
  Mainmenu& menu = Pages();
  GameClient* client = Fendrel::gameClient().get();
  Click("Network");
  Click("Connect IP");
  Click("Connect");
  Click("Enter world");  // nothing listens on the hub at the address: the attempt fails
  client->isConnecting = true;
  Step(2);
  EXPECT_TRUE(gui().FindText("Connecting to server.."));
  EXPECT_FALSE(Drawn(GuiCommandKind::Button, "Enter world"));
  EXPECT_TRUE(Drawn(GuiCommandKind::Button, "Back"));
  client->isConnecting = false;
  Step(2);
  EXPECT_EQ(menu.status(), "Could not join the game.");
  EXPECT_TRUE(Drawn(GuiCommandKind::Button, "Enter world"));
  client->isConnecting = true;
  Step();
  Click("Back");
  EXPECT_EQ(menu.PageState, 0);
  EXPECT_FALSE(client->isConnecting) << "Back ends the attempt";
}

TEST_F(MainmenuTest, TheFrontEndSwitchesAndTheChoiceIsRemembered) {
  Mainmenu& menu = Pages();
  LobbyFrontEnd* front = world().FindObjectOfType<LobbyFrontEnd>();
  ASSERT_TRUE(front && front->showingPages());
  Click("Full Lobby");
  EXPECT_FALSE(menu.gameObject().activeSelf());
  EXPECT_TRUE(world().Find("Lobby Canvas")->activeSelf());
  EXPECT_EQ(prefs::GetString("lobbyfront"), "panels");
  prefs::DeleteAll();
  Load("before");
  Load("landing");
  Step(2);
  EXPECT_FALSE(world().FindObjectOfType<Mainmenu>()) << "a fresh store opens the panels";
}

TEST_F(MainmenuTest, SinglePlayerEntersTheSelectedLevelAloneWithTheChosenCharacter) {
  withCharacter_ = false;
  Mainmenu& menu = Pages();
  ASSERT_EQ(menu.SceneStart, "sandbox");
  Click("Single Player");
  EXPECT_EQ(menu.PageState, 1);
  // No character yet: the selection opens its preset picker, and there is no entering.
  ASSERT_TRUE(menu.characterCreate.get());
  EXPECT_EQ(menu.characterCreate->State, 1);
  EXPECT_TRUE(Drawn(GuiCommandKind::Button, "Back"));
  EXPECT_FALSE(Drawn(GuiCommandKind::Button, "Enter world"));
  Click("Back");
  Fendrel::playerSave()->AddCharacter("Ann", 2);
  Click("Single Player");
  EXPECT_EQ(menu.characterCreate->State, 0);
  Click("Enter world");
  Step(5);
  EXPECT_EQ(world().activeSceneName(), "sandbox");
  GameManager* gm = Fendrel::gameManager().get();
  ASSERT_TRUE(gm);
  EXPECT_TRUE(gm->OfflineMode);
  EXPECT_TRUE(gm->IsPlaying);
  EXPECT_EQ(gm->UserName, "Ann");
  EXPECT_FALSE(gm->CharacterKey.empty());
  EXPECT_TRUE(Fendrel::playerManager()->playingCharacter.get());
}

}  // namespace
}  // namespace gorrim
