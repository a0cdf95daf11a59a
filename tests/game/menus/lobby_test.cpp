// The lobby of the landing scene, headless on the repository's content: its level list (what
// the build holds and what it does not), the remembered level, playing a level alone through
// the lobby's operations, and the host list as the master server answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/net/Network.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/core/Fendrel.h"
#include "game/menus/LobbyHostList.h"
#include "game/menus/LobbyLevel.h"
#include "game/menus/MainMenuManager.h"
#include "game/net/GameClient.h"
#include "game/net/GameManager.h"
#include "game/net/PlayerManager.h"
#include "tests/support/WorldFixture.h"

namespace gorrim {
namespace {

class LobbyTest : public test::WorldFixture {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    UseRepositoryContent();
    scope_ = std::make_unique<World::Scope>(world());
    world().system<Gui>();
    world().system<UiSystem>();
    prefs::DeleteAll();
  }
  void TearDown() override { prefs::DeleteAll(); }
  // The landing page as a later visit shows it (the first scene of a run opens the game's menu).
  MainMenuManager& Lobby() {
    AddScene("before", R"({"objects": []})");
    Load("before");
    Load("landing");
    Step(2);
    GameObject* o = world().Find("Lobby Canvas/Lobby");
    EXPECT_TRUE(o);
    return *o->GetComponent<MainMenuManager>();
  }
  LobbyLevel* Entry(const std::string& caption) {
    GameObject* o = world().Find("Lobby Canvas/Main/Level " + caption);
    return o ? o->GetComponent<LobbyLevel>() : nullptr;
  }
  std::unique_ptr<World::Scope> scope_;
};

TEST_F(LobbyTest, TheLevelListOffersTheThreeLevelsAndRefusesOneTheBuildLacks) {
  MainMenuManager& lobby = Lobby();
  EXPECT_EQ(lobby.SceneStart, "zombieland") << "nothing remembered yet";
  EXPECT_TRUE(lobby.IsPanelOpened("Main"));
  for (const char* caption : {"Sandbox", "Zombie Land", "Training"}) {
    LobbyLevel* entry = Entry(caption);
    ASSERT_TRUE(entry) << caption;
    EXPECT_TRUE(entry->available()) << caption;
    EXPECT_EQ(entry->Label->text, caption);
  }
  lobby.LevelSelected("sandbox");
  Step();
  EXPECT_EQ(lobby.SceneStart, "sandbox");
  EXPECT_EQ(prefs::GetString("StartScene"), "sandbox");
  EXPECT_TRUE(Entry("Sandbox")->Selected->activeSelf());
  EXPECT_FALSE(Entry("Zombie Land")->Selected->activeSelf());

  // A level whose scene the build lacks is refused aloud and changes nothing.
  lobby.LevelSelected("nowhere");
  EXPECT_EQ(lobby.SceneStart, "sandbox");
  EXPECT_EQ(prefs::GetString("StartScene"), "sandbox");
  EXPECT_EQ(lobby.Status->text, "The level \"nowhere\" is not in this build.");

  // An entry for such a level shows as unavailable and cannot be clicked.
  Entry("Training")->Level = "nowhere";
  Entry("Training")->OnStart();
  EXPECT_FALSE(Entry("Training")->available());
  EXPECT_EQ(Entry("Training")->Label->text, "Training (unavailable)");
  EXPECT_FALSE(world().Find("Lobby Canvas/Main/Level Training")->GetComponent<Button>()->interactable);
}

TEST_F(LobbyTest, TheRememberedLevelIsPreselectedUnlessTheBuildLacksIt) {
  struct Case {
    const char* stored;
    const char* selected;
  } cases[] = {{"training", "training"}, {"sandbox", "sandbox"}, {"gone", "zombieland"}, {"", "zombieland"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    prefs::SetString("StartScene", c.stored);
    EXPECT_EQ(Lobby().SceneStart, c.selected);
  }
}

TEST_F(LobbyTest, PlayAloneLoadsTheSelectedLevelAndSpawnsThePlayer) {
  MainMenuManager& lobby = Lobby();
  lobby.LevelSelected("sandbox");
  lobby.StartSinglePlayer();
  Step();
  EXPECT_TRUE(lobby.IsPanelOpened("LoadCharacter"));
  lobby.EnterWorld();
  Step(5);
  EXPECT_EQ(world().activeSceneName(), "sandbox");
  GameManager* gm = Fendrel::gameManager().get();
  ASSERT_TRUE(gm);
  EXPECT_TRUE(gm->IsPlaying);
  EXPECT_TRUE(gm->OfflineMode);
  ASSERT_TRUE(Fendrel::playerManager().get());
  EXPECT_TRUE(Fendrel::playerManager()->playingCharacter.get());
}

TEST_F(LobbyTest, TheHostListShowsWhatTheMasterServerAnswered) {
  MainMenuManager& lobby = Lobby();
  GameManager* gm = Fendrel::gameManager().get();
  ASSERT_TRUE(gm);
  lobby.OpenPanelByName("FindGame");
  gm->IsRefreshing = true;
  Step();
  GameObject* listObject = world().Find("Lobby Canvas/FindGame/List");
  ASSERT_TRUE(listObject);
  LobbyHostList* list = listObject->GetComponent<LobbyHostList>();
  ASSERT_TRUE(list && list->Rows.size() == 7 && list->Status.get());
  auto row = [&](int i) { return list->Rows[i].get(); };
  Text* status = list->Status.get();
  EXPECT_EQ(status->text, "Refreshing..");
  gm->IsRefreshing = false;
  gm->gameList = std::vector<HostData>{};
  Step();
  EXPECT_EQ(status->text, "No game Found");
  EXPECT_FALSE(row(0)->activeSelf());

  HostData a, b;
  a.gameName = "kitchen";
  a.ip = {"10.0.0.5", "192.168.1.5"};
  a.port = 25001;
  b.gameName = "attic";
  b.ip = {"10.0.0.6"};
  gm->gameList = std::vector<HostData>{a, b};
  Step();
  EXPECT_EQ(status->text, "");
  GameObject* row0 = row(0);
  ASSERT_TRUE(row0->activeSelf());
  EXPECT_EQ(row0->GetComponentInChildren<Text>()->text, "kitchen 10.0.0.5192.168.1.5");
  EXPECT_TRUE(row(1)->activeSelf());
  EXPECT_FALSE(row(2)->activeSelf());

  // A click on a row picks that host to join and goes on to the player page.
  row0->GetComponent<Button>()->Press();
  Step();
  GameClient* client = Fendrel::gameClient().get();
  ASSERT_TRUE(client && client->ServerSelected);
  EXPECT_EQ(client->ServerSelected->port, 25001);
  EXPECT_FALSE(gm->OfflineMode);
  EXPECT_TRUE(lobby.IsPanelOpened("LoadCharacter"));
  lobby.SelectHost(7);  // out of the list: nothing changes
  EXPECT_EQ(client->ServerSelected->gameName, "kitchen");
}

}  // namespace
}  // namespace gorrim
