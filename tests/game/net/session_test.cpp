/*
 * Drives game sessions from start to quit in worlds built from scene text held in memory, first
 * offline in one world and then as a host and a client over the loopback. Loading the landing
 * scene creates the managers and the next step runs their first frame. CreateGame then prepares
 * the session, StartGame starts it, and further steps carry out the scene load and the spawn. The
 * tests read the outcome from the Fendrel registry, the log and the stored preferences. Registry
 * lookups answer for the world whose scope is open, so a scope has to be open before a manager is
 * asked for.
 */
#include <gtest/gtest.h>

#include "engine/gui/Gui.h"
#include "engine/net/LoopbackHub.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "engine/prefs/Prefs.h"
#include "game/GameTypes.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/MouseLock.h"
#include "game/core/Fendrel.h"
#include "game/core/FendrelManager.h"
#include "game/net/GameClient.h"
#include "game/net/GameManager.h"
#include "game/net/GameServer.h"
#include "game/net/PlayerManager.h"
#include "game/net/PlayersManager.h"
#include "tests/support/LoopbackWorlds.h"
#include "tests/support/WorldFixture.h"

namespace gorrim {
namespace {

// The exact spelling matters: the chapter test searches this text for the GameManager component
// and for the first quoted "GameManager", which is the object's name because it stands before the
// component list. The key "test_key" turns up again as the GameKey of the roster entry made for
// the local player.
constexpr const char* kManagers = R"(
  {"name": "GameManager", "components": [
    {"type": "NetworkView"}, {"type": "GameManager"}, {"type": "GameServer"}, {"type": "GameClient"},
    {"type": "PlayersManager"}, {"type": "PlayerManager"},
    {"type": "CharacterManager", "CharacterPresets": [{"CharacterTemplate": {"template": "Character_Salary"}}]},
    {"type": "FendrelManager", "GameKeyVersion": "test_key"}]})";

// Offline fixture with one world and two scenes. The sandbox has no managers of its own, so a
// session there runs on the ones that came from the landing scene.
class SessionTest : public test::WorldFixture {
 protected:
  // Scenes and templates name their components by type text, so the types are registered before
  // any scene is loaded.
  void SetUp() override {
    RegisterAllTypes();
    UseMemoryContent(R"({"scenes": ["landing", "sandbox"]})");
    Setup(*content);
  }
  // Takes the library as a parameter so that a test which drops its world and starts with new
  // content can fill that content the same way.
  static void Setup(ContentLibrary& c) {
    c.AddSceneText("landing", std::string(R"({"objects": [)") + kManagers + "]}");
    c.AddSceneText("sandbox", R"({"objects": [
      {"name": "Ground", "position": [0, -0.5, 0], "scale": [20, 1, 20], "components": [{"type": "BoxCollider"}]},
      {"name": "Spawn", "position": [3, 4, 3], "components": [{"type": "PlayerSpawner"}]}]})");
    c.AddTemplateText("Character_Salary", R"({"components": [{"type": "NetworkView"}, {"type": "CharacterSystem"}]})");
  }
  // Dereferences the registry slot unchecked, so it may be called only while a GameManager is
  // registered in the current world.
  GameManager& gm() { return *Fendrel::gameManager().get(); }
  // The step after the load is the managers' first frame, in which the landing page is stored and
  // the user name is read. Whatever that frame should find in the preferences has to be set before
  // this call.
  void StartLanding() {
    Load("landing");
    Step();
  }
};

// The slots are already filled after the landing start. The style slot reads absent because
// kManagers has no StyleManager, which shows that a missing component leaves its slot empty and
// does not stop the others from being filled.
TEST_F(SessionTest, RegistryIsFilledDuringCreationAndReadsAbsentAfterDestruction) {
  World::Scope scope(world());
  EXPECT_EQ(Fendrel::GameKeyVersion(), "");
  StartLanding();
  EXPECT_TRUE(Fendrel::gameManager());
  EXPECT_TRUE(Fendrel::playersManager());
  EXPECT_FALSE(Fendrel::styleManager());
  EXPECT_EQ(Fendrel::GameKeyVersion(), "test_key");
  world().Destroy(Find("GameManager"));
  // The destruction is given a step to take effect before the slots are read again.
  Step();
  EXPECT_FALSE(Fendrel::gameManager());
  EXPECT_FALSE(Fendrel::playerManager());
}

// Each FendrelManager sets the whole registry from its own scene, and what it doesn't find is
// cleared. The second scene has no StyleManager, so the slot filled by the first must not keep its
// old value.
TEST_F(SessionTest, ALaterRegistryManagerOverwritesEverySlot) {
  World::Scope scope(world());
  AddScene("styled", R"({"objects": [{"name": "Style", "components": [{"type": "StyleManager"}]},
                                     {"name": "Reg", "components": [{"type": "FendrelManager"}]}]})");
  AddScene("plain", R"({"objects": [{"name": "Reg2", "components": [{"type": "FendrelManager", "GameKeyVersion": ""}]}]})");
  Load("styled");
  EXPECT_TRUE(Fendrel::styleManager());
  // The first scene gives no GameKeyVersion, so this is the component's default. The second scene
  // sets the key explicitly and thereby replaces it.
  EXPECT_EQ(Fendrel::GameKeyVersion(), "first_build");
  Load("plain");
  EXPECT_FALSE(Fendrel::styleManager());
  EXPECT_EQ(Fendrel::GameKeyVersion(), "");
}

TEST_F(SessionTest, FirstFrameStoresTheLandingPageAndReadsTheName) {
  World::Scope scope(world());
  // Set before the landing scene starts, since the name is read in the managers' first frame; a
  // later change would not reach UserName in this test.
  prefs::SetString("user_name", "Ada");
  StartLanding();
  EXPECT_EQ(prefs::GetString("landingpage"), "landing");
  EXPECT_EQ(gm().UserName, "Ada");
}

// Follows the offline road in order: the request to load, the load itself one step later, then the
// roster entry, the character and the locked mouse that come with the level.
TEST_F(SessionTest, SinglePlayerStartLoadsTheLevelAfterReturningAndSpawns) {
  World::Scope scope(world());
  StartLanding();
  gm().UserName = "Ada";
  gm().CreateGame("sandbox", false);
  gm().StartGame("sandbox");
  EXPECT_EQ(world().activeSceneName(), "landing");  // the load completes after the call returned
  // The session counts as playing as soon as StartGame returns, one step before the level is
  // there.
  EXPECT_TRUE(gm().IsPlaying);
  Step();
  EXPECT_EQ(world().activeSceneName(), "sandbox");
  EXPECT_TRUE(log().Contains("Single player Load level sandbox"));
  EXPECT_TRUE(log().Contains("sandbox was loaded"));
  EXPECT_EQ(prefs::GetString("StartScene"), "sandbox");
  EXPECT_EQ(prefs::GetString("user_name"), "Ada");
  // The managers came with the landing scene and are still registered after the change to the
  // sandbox, so the roster can be read here. Its one entry combines the id "0", the name set above
  // and the registry's key.
  auto* players = Fendrel::playersManager().get();
  ASSERT_EQ(players->PlayerList.size(), 1u);
  EXPECT_EQ(players->PlayerList[0].ID, "0");
  EXPECT_EQ(players->PlayerList[0].Name, "Ada");
  EXPECT_EQ(players->PlayerList[0].GameKey, "test_key");
  // A character made from a template carries the template's name with "(Clone)" added, which is
  // how these tests tell a spawned body from the template.
  GameObject* player = Find("Character_Salary(Clone)");
  ASSERT_TRUE(player);
  EXPECT_EQ(Fendrel::playerManager()->playingCharacter.get(), player->GetComponent<CharacterSystem>());
  // A scale-1 spawner places the character straight below its centre, on the ground plus (0, 1, 0).
  EXPECT_NEAR(player->transform().position().x, 3.0f, 1e-4);
  // The ground box is centred at -0.5 with height 1, so its top is at 0 and the character stands
  // at 0 + 1 = 1, although the spawner itself is at height 4.
  EXPECT_NEAR(player->transform().position().y, 1.0f, 1e-3);
  EXPECT_TRUE(MouseLock::MouseLocked());
  EXPECT_TRUE(log().Contains("Instantiate character : "));
}

TEST_F(SessionTest, ManualSpawnSkipsOnlyTheSpawn) {
  World::Scope scope(world());
  StartLanding();
  gm().CreateGame("sandbox", false);
  // Both switches are set before StartGame, because the spawn comes with the level load. As they
  // are set together, the test does not tell which of them holds the spawn back.
  Fendrel::playerManager()->ManualSpawn = true;
  Fendrel::playerManager()->DisabledSpawn = true;
  gm().StartGame("sandbox");
  // Three steps, where the normal start needs one, so that a spawn that is merely late would still
  // be noticed.
  Step(3);
  EXPECT_FALSE(Find("Character_Salary(Clone)"));
  // The rest of the level start has run: the start scene is recorded just as it is with a spawn.
  EXPECT_EQ(prefs::GetString("StartScene"), "sandbox");
}

// A session spawns its character for the level it was started with. The landing scene is loaded
// here by quitting, so its load must not be taken for the start of a level.
TEST_F(SessionTest, ALoadOfAnotherSceneSpawnsNothing) {
  World::Scope scope(world());
  StartLanding();
  gm().CreateGame("sandbox", false);
  gm().StartGame("sandbox");
  Step();
  ASSERT_TRUE(Find("Character_Salary(Clone)"));
  gm().QuitGame();  // offline: clears networked objects, loads the landing page
  Step(2);
  EXPECT_TRUE(log().Contains("Clear all object"));
  EXPECT_TRUE(log().Contains("landing was loaded"));
  EXPECT_EQ(world().activeSceneName(), "landing");
  EXPECT_FALSE(Find("Character_Salary(Clone)"));
  // A count of 2 would mean that the managers carried into the sandbox had outlived the return,
  // next to the new ones the landing scene brings.
  EXPECT_EQ(world().FindObjectsOfType<GameManager>().size(), 1u);  // the landing scene's own
}

TEST_F(SessionTest, QuittingOnTheLandingPageLoadsNothing) {
  World::Scope scope(world());
  StartLanding();
  // The reference reads as absent once its object is destroyed. If it still holds after quitting,
  // the manager is the same one and the scene was not loaded again.
  Ref<GameManager> before = &gm();
  gm().QuitGame();
  Step(2);
  EXPECT_TRUE(before);
  // Passes with no such line or with one; a second line would mean the landing page had been
  // loaded again.
  EXPECT_FALSE(log().Contains("landing was loaded") && log().Count("landing was loaded") > 1);
}

// A level that brings its own managers, configured for play, as the game's chapters do. Both
// roads into it end with one controller (the level's own) and one character: from a playing
// session (--play) and from an idle landing controller (through the menu, a plain load).
TEST_F(SessionTest, ALevelWithItsOwnManagersEndsWithOneControllerAndOneCharacter) {
  struct Case {
    const char* road;
    bool playing;
  };
  for (const Case c : {Case{"from a playing session", true}, Case{"from the idle landing", false}}) {
    SCOPED_TRACE(c.road);
    // Each road needs a fresh world. The scope below is local to the loop body, so the one from
    // the previous pass is already closed when its world is dropped here.
    world_.reset();
    UseMemoryContent(R"({"scenes": ["landing", "sandbox", "chapter"]})");
    Setup(*content);
    std::string managers = kManagers;
    // The 23 is the length of {"type": "GameManager"}, and the 13 in the next replacement is the
    // length of "GameManager" with its quotes. That second search hits the object's name, which
    // comes first in the text, so the component type stays as it is. Changing the spelling or
    // spacing in kManagers means changing these numbers too.
    managers.replace(
        managers.find(R"({"type": "GameManager"})"), 23,
        R"({"type": "GameManager", "IsPlaying": true, "OfflineMode": true, "PlayerID": "0", "PlayingLevel": "chapter"})");
    managers.replace(managers.find("\"GameManager\""), 13, "\"Chapter Managers\"");
    AddScene("chapter", R"({"objects": [)" + managers + R"(,
      {"name": "Ground", "position": [0, -0.5, 0], "scale": [20, 1, 20], "components": [{"type": "BoxCollider"}]},
      {"name": "Spawn", "position": [1, 2, 1], "components": [{"type": "PlayerSpawner"}]}]})");
    World::Scope scope(world());
    StartLanding();
    // On the first road the landing session is already playing when the chapter's own managers
    // arrive, so two controllers meet and one has to give way. On the second the chapter's
    // managers alone carry the playing state, through the fields written into the scene text
    // above.
    if (c.playing) {
      gm().CreateGame("chapter", false);
      gm().StartGame("chapter");
    } else {
      world().LoadScene("chapter");
    }
    Step(3);
    EXPECT_EQ(world().activeSceneName(), "chapter");
    EXPECT_EQ(world().FindObjectsOfType<GameManager>().size(), 1u);
    EXPECT_TRUE(Find("Chapter Managers"));
    // One controller is not enough: it must be the chapter's, and the registry must point to it
    // and not to the one that came from the landing scene.
    EXPECT_EQ(&Fendrel::gameManager()->gameObject(), Find("Chapter Managers"));
    int characters = 0;
    for (GameObject* o : world().AllObjects()) characters += o->name == "Character_Salary(Clone)";
    EXPECT_EQ(characters, 1);
    // The log is counted as well as the bodies, since a second character that was spawned and then
    // destroyed would leave the count of objects at 1.
    EXPECT_EQ(log().Count("Instantiate character : "), 1);
    EXPECT_EQ(prefs::GetString("landingpage"), "landing");  // quitting still returns to the landing scene
  }
}

// The FirstScene component opens its scene some steps after the landing page is up. A session
// started in between has to win, and coming back from that session must not open the menu either.
TEST_F(SessionTest, TheLandingSceneOpensItsFirstSceneUnlessASessionStartedFirst) {
  for (bool play : {false, true}) {
    SCOPED_TRACE(play ? "a level started after the first frame" : "no other road");
    world_.reset();
    UseMemoryContent(R"({"scenes": ["landing", "sandbox", "menu"]})");
    Setup(*content);
    // Setup has already added a landing scene, so this text has to replace it under the same name.
    AddScene("landing", std::string(R"({"objects": [)") + kManagers +
                            R"(, {"name": "First", "components": [{"type": "FirstScene", "scene": "menu"}]}]})");
    AddScene("menu", R"({"objects": []})");
    World::Scope scope(world());
    StartLanding();
    EXPECT_EQ(world().activeSceneName(), "landing") << "the managers' first frame comes first";
    // StartGame is called after the managers' first frame but before the menu has opened, the
    // moment at which both loads could compete.
    if (play) {
      gm().CreateGame("sandbox", false);
      gm().StartGame("sandbox");
    }
    Step(3);
    EXPECT_EQ(world().activeSceneName(), play ? "sandbox" : "menu");
    EXPECT_TRUE(Fendrel::gameManager()) << "the landing scene's managers carry on";
    if (!play) continue;
    gm().QuitGame();  // back to the landing page: it stays there
    // Quitting loads the landing scene with its FirstScene component again, so there are enough
    // steps here for the menu to open if it were going to.
    Step(4);
    EXPECT_EQ(world().activeSceneName(), "landing");
  }
}

// The scene has no GameServer, so there is nothing that could start listening. The offline flag,
// the player id and the roster entry are set all the same, while the network stays offline.
TEST_F(SessionTest, CreateGameForMultiplayerWithoutAServerOnlyPrepares) {
  World::Scope scope(world());
  AddScene("noserver", R"({"objects": [{"name": "M", "components": [
      {"type": "NetworkView"}, {"type": "GameManager"}, {"type": "PlayersManager"}, {"type": "FendrelManager"}]}]})");
  Load("noserver");
  Step();
  EXPECT_FALSE(Fendrel::gameServer());
  gm().CreateGame("sandbox", true);
  EXPECT_FALSE(gm().OfflineMode);
  EXPECT_EQ(gm().PlayerID, "0");
  ASSERT_EQ(Fendrel::playersManager()->PlayerList.size(), 1u);
  EXPECT_EQ(Fendrel::playersManager()->PlayerList[0].ID, "0");
  EXPECT_TRUE(world().system<Network>().isOffline());
}

TEST(RosterTest, UpdatesFindTheFirstEntryAndReportsNeverCreate) {
  RegisterAllTypes();
  World world;
  World::Scope scope(world);
  auto* roster = world.CreateObject("R").AddComponent<PlayersManager>();
  // UpdatePlayerInfo adds an entry when the id is unknown and changes the existing one otherwise,
  // so two calls for "3" leave one entry.
  roster->UpdatePlayerInfo("3", 1, 0, "a", "", "k", true);
  roster->UpdatePlayerInfo("3", 2, 0, "b", "", "k", true);
  EXPECT_EQ(roster->PlayerList.size(), 1u);
  // AddPlayer does not look for an existing id. After two calls the roster is "3", "5", "5", and
  // UpdateMyInfo then names index 1, the first "5", and leaves index 2 without a name.
  roster->AddPlayer("5");
  roster->AddPlayer("5");
  roster->UpdateMyInfo("5", "five", "red", true);
  ASSERT_EQ(roster->PlayerList.size(), 3u);
  EXPECT_EQ(roster->PlayerList[1].Name, "five");
  EXPECT_EQ(roster->PlayerList[2].Name, "");
  // Unlike UpdatePlayerInfo, UpdateMyInfo makes no entry for an unknown id, so the size stays at
  // 3.
  roster->UpdateMyInfo("9", "nine", "", true);
  EXPECT_EQ(roster->PlayerList.size(), 3u);
}

// ---- networked session over the loopback --------------------------------------------------

class NetworkSessionTest : public test::LoopbackWorlds {
 protected:
  // The helpers use each world's managers without loading a scene first, so the worlds must come
  // from MakeWorld with their landing managers in place.
  void SetUp() override {
    host_ = MakeWorld("host", SessionContent());
    client_ = MakeWorld("client1", SessionContent());
  }
  // Called once for each world, so the host and the client own separate libraries and share no
  // content object.
  static std::unique_ptr<ContentLibrary> SessionContent() {
    std::string error;
    auto lib = ContentLibrary::FromMemory(R"({"scenes": ["landing", "sandbox"]})", error);
    SessionTest_Setup(*lib);
    return lib;
  }
  // Both sides need a scene named "sandbox": the client starts its game without a level name and
  // loads the level the host is running from its own library.
  static void SessionTest_Setup(ContentLibrary& c) {
    c.AddSceneText("landing", std::string(R"({"objects": [)") + kManagers + "]}");
    c.AddSceneText("sandbox", R"({"objects": [
      {"name": "Ground", "position": [0, -0.5, 0], "scale": [20, 1, 20], "components": [{"type": "BoxCollider"}]},
      {"name": "Spawn", "position": [3, 4, 3], "components": [{"type": "PlayerSpawner"}]}]})");
    c.AddTemplateText("Character_Salary", R"({"components": [{"type": "NetworkView"}, {"type": "CharacterSystem"}]})");
  }
  // Makes the host's world current while f runs and closes the scope on return. The result is
  // returned by value; a pointer handed out this way still points into the host's world and lives
  // no longer than what it points to.
  template <class F>
  auto OnHost(F f) {
    World::Scope s(*host_);
    return f();
  }
  template <class F>
  auto OnClient(F f) {
    World::Scope s(*client_);
    return f();
  }
  // The host starts a local-only game of the sandbox and runs until its level is up.
  void HostTheSandbox() {
    // LanOnly is set before CreateGame and StartGame so that it is in force when the server comes
    // up.
    OnHost([] {
      Fendrel::gameServer()->LanOnly = true;
      Fendrel::gameManager()->CreateGame("sandbox", true);
      Fendrel::gameManager()->StartGame("sandbox");
    });
    Step(4);
  }
  // The client joins the host through the game's own road and runs until it has spawned.
  void JoinFromTheClient() {
    // CreateGame with false prepares a session that hosts nothing. Clearing OfflineMode afterwards
    // makes StartGame connect to a host and not load a level by itself; the order matters, because
    // CreateGame sets that mode.
    OnClient([] {
      Fendrel::gameManager()->CreateGame("", false);
      Fendrel::gameManager()->OfflineMode = false;
      Fendrel::gameManager()->StartGame("");
    });
    // These steps cover the connection, the host's answer, the level load on the client and the
    // spawn request with its reply.
    Step(12);
  }
};

TEST_F(NetworkSessionTest, HostStartsThroughTheNetworkedLoadAndAClientJoinsAndSpawns) {
  OnHost([] {
    auto& gm = *Fendrel::gameManager().get();
    Fendrel::gameServer()->LanOnly = true;
    gm.CreateGame("sandbox", true);
    gm.StartGame("sandbox");
  });
  Step(4);
  EXPECT_TRUE(host_->log().Contains("Server initialized!"));
  EXPECT_TRUE(host_->log().Contains("Server Load level sandbox"));
  EXPECT_TRUE(host_->log().Contains("Network : Loading sandbox"));
  EXPECT_TRUE(OnHost([] { return Fendrel::gameServer()->isActive; }));
  // UserName is set before StartGame because the name travels with the client's join; the host's
  // roster is checked for it further down.
  OnClient([] {
    auto& gm = *Fendrel::gameManager().get();
    gm.UserName = "Bo";
    gm.CreateGame("", false);
    gm.OfflineMode = false;
    gm.StartGame("");
  });
  Step(12);
  EXPECT_TRUE(client_->log().Contains("Connecting to : 127.0.0.1"));
  EXPECT_TRUE(client_->log().Contains("Callback from server !!"));
  EXPECT_TRUE(client_->log().Contains("Client Load level sandbox"));
  EXPECT_EQ(client_->activeSceneName(), "sandbox");
  EXPECT_TRUE(client_->log().Contains("your character has been spawn on a server side"));
  // An ASSERT inside such a lambda leaves the lambda, not the test, so the lines that depend on it
  // have to be in the same lambda.
  OnClient([] {
    auto& gm = *Fendrel::gameManager().get();
    EXPECT_EQ(gm.PlayerID, "1");
    ASSERT_TRUE(Fendrel::playerManager()->playingCharacter);
    EXPECT_EQ(Fendrel::playerManager()->playingCharacter->ID, "1");
  });
  OnHost([] {
    // The client's character is not the host's.
    EXPECT_EQ(Fendrel::playerManager()->playingCharacter->ID, "0");
    // The roster id of a client is its peer number as text, so the first client is found under "1"
    // while the host has "0".
    auto* roster = Fendrel::playersManager().get();
    ASSERT_TRUE(roster->Find("1"));
    EXPECT_EQ(roster->Find("1")->Name, "Bo");
  });
  // The client's status line: IsPlaying, mode word, its id, an empty team at the end.
  const GuiCommand* line = OnClient([] { return gui::System().FindText("Client : Your ID is :"); });
  ASSERT_TRUE(line);
  EXPECT_EQ(line->plainText, "True - Online  Client : Your ID is :1 Team : ");
}

// The host's roster check: an entry is connected when its id is a connected peer's number
// written exactly, and a peer with an entry of another version key is let go.
TEST_F(NetworkSessionTest, TheHostsRosterCheckMatchesEntriesToPeersByExactIdAndLetsAWrongKeyGo) {
  HostTheSandbox();
  JoinFromTheClient();
  ASSERT_EQ(client_->activeSceneName(), "sandbox");
  // Reads the flag from the host's roster. Find must have an entry for the id, as its result is
  // used unchecked.
  auto connected = [&](const char* id) { return OnHost([id] { return Fendrel::playersManager()->Find(id)->IsConnected; }); };
  OnHost([] {
    auto* roster = Fendrel::playersManager().get();
    roster->UpdatePlayerInfo("01", 0, 0, "", "", "old_build", true);               // not peer 1's text: no effect on it
    roster->UpdatePlayerInfo("7", 0, 0, "", "", Fendrel::GameKeyVersion(), true);  // no such peer
  });
  Step(2);
  EXPECT_TRUE(connected("0"));
  EXPECT_TRUE(connected("1"));
  EXPECT_FALSE(connected("01"));
  EXPECT_FALSE(connected("7"));
  // Entry "01" has the wrong key. Were ids compared as numbers, 01 would equal 1 and peer 1 would
  // have been let go; that it is still connected shows the match is made on the text.
  EXPECT_EQ(OnHost([] { return World::Current()->system<Network>().connections(); }), std::vector<int>{1});

  // The same wrong key, now in the entry whose id is exactly the peer's number, makes the host
  // close that connection.
  OnHost([] { Fendrel::playersManager()->Find("1")->GameKey = "old_build"; });
  Step(3);
  EXPECT_FALSE(connected("1"));
  EXPECT_TRUE(OnHost([] { return World::Current()->system<Network>().connections().empty(); }));
  EXPECT_TRUE(client_->log().Contains("Disconnected from server!"));
}

TEST_F(NetworkSessionTest, AHostEntryOfAnotherKeyLetsEveryPeerGo) {
  HostTheSandbox();
  JoinFromTheClient();
  ASSERT_EQ(client_->activeSceneName(), "sandbox");
  // The changed entry belongs to the host itself, which is no peer that could be let go. The
  // client's own entry keeps the right key, yet its connection is closed.
  OnHost([] { Fendrel::playersManager()->Find("0")->GameKey = "old_build"; });
  Step(3);
  EXPECT_TRUE(OnHost([] { return World::Current()->system<Network>().connections().empty(); }));
  EXPECT_TRUE(client_->log().Contains("Disconnected from server!"));
}

TEST_F(NetworkSessionTest, ARequestClaimingAnotherPeersIdIsRefused) {
  HostTheSandbox();
  // Connects through the network system directly, without the game manager's StartGame. The client
  // still sends its regular spawn request once connected, which explains the second body counted
  // at the end.
  OnClient([] {
    std::string error;
    World::Current()->system<Network>().Connect("127.0.0.1", 25000, error);
  });
  Step(4);
  OnClient([] {
    auto* view = Fendrel::playerManager()->gameObject().GetComponent<NetworkView>();
    // The first argument is the id the request claims. The sender is peer 1, so "0" names the
    // host's player and the host drops the call before anything is spawned.
    view->RPC(PlayerManager::kRequestSpawnRpc, RpcTarget::Server, std::string("0"), std::string(), std::string("Eve"),
              std::string(), int32_t(0), std::string(), int32_t(-1));
  });
  Step(3);
  EXPECT_TRUE(host_->log().ContainsFragment("dropped call 'RequestSpawn' from peer 1 to view"));
  EXPECT_TRUE(host_->log().ContainsFragment("a peer may only ask for its own character"));
  // The host's own character and the one built for the client's real request, nothing more:
  // the client sends no second request while the first is under way.
  EXPECT_EQ(OnHost([] { return World::Current()->FindObjectsOfType<CharacterSystem>().size(); }), 2u);
}

// Joins by a chosen host entry, where JoinFromTheClient connects without one. The entry's address
// and port lead to the loopback host, and GameSelected has to come before StartMultiplayerGame,
// which uses the selection.
TEST_F(NetworkSessionTest, QuitAsAClientDisconnectsAndClearsTheSelectedHost) {
  HostTheSandbox();
  OnClient([] {
    auto& gm = *Fendrel::gameManager().get();
    HostData entry;
    entry.gameType = "FL_coop";
    entry.gameName = "World x";
    entry.ip = {"127.0.0.1"};
    entry.port = 25000;
    Fendrel::gameClient()->GameSelected(entry);
    gm.StartMultiplayerGame();
  });
  Step(12);
  ASSERT_EQ(client_->activeSceneName(), "sandbox");
  OnClient([] {
    Fendrel::gameManager()->QuitGame();
    EXPECT_FALSE(Fendrel::gameClient()->ServerSelected);
    EXPECT_EQ(World::Current()->activeSceneName(), "sandbox");  // the disconnection handler goes back
  });
  // The return to the landing page comes with the disconnection, so it needs steps after QuitGame
  // has returned.
  Step(3);
  EXPECT_TRUE(client_->log().Contains("Disconnected from server!"));
  EXPECT_EQ(client_->activeSceneName(), "landing");
}

TEST_F(NetworkSessionTest, AClientWhoseHostEndsTheSessionIsToldWhyOnTheLandingPage) {
  HostTheSandbox();
  JoinFromTheClient();
  ASSERT_EQ(client_->activeSceneName(), "sandbox");
  OnHost([] { Fendrel::gameManager()->QuitGame(); });
  Step(4);
  EXPECT_EQ(client_->activeSceneName(), "landing");
  EXPECT_TRUE(client_->log().Contains("The host ended the session."));
  EXPECT_FALSE(host_->log().Contains("The host ended the session."));  // the host itself quit
  // Looked up after the client has changed scenes, so the message must outlast the load and be
  // drawn on the landing page, not merely be logged in the level.
  const GuiCommand* notice = OnClient([] { return gui::System().FindText("The host ended the session."); });
  EXPECT_TRUE(notice);
  // The host, which quit on its own, shows nothing.
  EXPECT_FALSE(OnHost([] { return gui::System().FindText("The host ended the session."); }));
}

TEST_F(NetworkSessionTest, FiftySpawnRequestsGiveAClientOneCharacterWhoseAuthorityIsThatClient) {
  HostTheSandbox();
  OnClient([] {
    std::string error;
    World::Current()->system<Network>().Connect("127.0.0.1", 25000, error);
  });
  // Waits for up to 60 steps until the host has two bodies, its own and the one for the client's
  // regular request. The burst below therefore meets a client that already has a character. The
  // loop steps only after a check has failed, so it stops at the first match.
  ASSERT_TRUE([&] {
    for (int i = 0; i < 60; ++i, Step())
      if (OnHost([] { return World::Current()->FindObjectsOfType<CharacterSystem>().size(); }) == 2u) return true;
    return false;
  }());
  OnClient([] {
    auto* view = Fendrel::playerManager()->gameObject().GetComponent<NetworkView>();
    // All fifty requests are sent between two steps and claim the client's true id "1", so a
    // refusal for a foreign id cannot be what keeps the number of bodies down.
    for (int i = 0; i < 50; ++i)
      view->RPC(PlayerManager::kRequestSpawnRpc, RpcTarget::Server, std::string("1"), std::string(), std::string("Eve"),
                std::string(), int32_t(0), std::string(), int32_t(-1));
  });
  Step(4);
  std::vector<CharacterSystem*> bodies = OnHost([] { return World::Current()->FindObjectsOfType<CharacterSystem>(); });
  ASSERT_EQ(bodies.size(), 2u) << "the host's character and the client's, nothing more";
  int clients = 0;
  for (CharacterSystem* c : bodies)
    if (c->ID == "1") {
      ++clients;
      // Owner and authority differ on purpose: the host, number 0, created the object, and peer 1
      // is the one that may control it.
      EXPECT_EQ(c->networkView()->authority(), 1);
      EXPECT_EQ(c->networkView()->owner(), 0) << "the host made it";
    }
  EXPECT_EQ(clients, 1);
  // Its copy on the client knows whose it is.
  CharacterSystem* mine = OnClient([] { return Fendrel::playerManager()->playingCharacter.get(); });
  ASSERT_TRUE(mine);
  EXPECT_TRUE(mine->networkView()->hasAuthority());
}

}  // namespace
}  // namespace gorrim
