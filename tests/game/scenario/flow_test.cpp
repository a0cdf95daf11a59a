/*
 * Checks what moves the game from scene to scene: entrance volumes, buttons, the main menu, and
 * the stored keys that steer the chapter button and the intro. The scenes are small JSON rooms
 * held in memory, and the house is built anew around whichever component is being tested. A scene
 * change is first requested and then carried out by a later step, so tests can look at the world
 * between the two. Preferences and persistent objects outlast a scene change, which is why the
 * table-driven tests clear them between cases.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/prefs/KeyValueStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiAction.h"
#include "game/net/GameManager.h"
#include "game/scenario/ChaptersSave.h"
#include "game/scenario/FirstLaunch.h"
#include "game/scenario/MainMenu.h"
#include "tests/game/scenario/ScenarioWorld.h"

namespace gorrim {
namespace {

// The game's scenes as empty rooms, and a house whose entrance volume carries `volume`:
// one persistent manager, one persistent object switched off, a lamp with a bulb under it.
class SceneFlow : public test::ScenarioWorld {
 protected:
  void SetUp() override {
    ScenarioWorld::SetUp();
    // The order of this list gives the build indices: mainmenu is 0, house 1, nightmare_Loading 2.
    // The house is listed but gets its content later, from LoadHouse, because its volume differs
    // between tests.
    UseMemoryContent(R"({"scenes": ["mainmenu", "house", "nightmare_Loading", "Screamer", "end", "test_map"]})");
    for (const char* scene : {"mainmenu", "nightmare_Loading", "Screamer", "end", "test_map"})
      AddScene(scene, R"({"objects": [{"name": "Floor"}]})");
  }
  // The raw string is split so that `volume` can be spliced in as a component type name. The
  // entrance is a 2 m trigger at the origin, so a Mover placed at {0, 0, 0} stands inside it.
  void LoadHouse(const std::string& volume) {
    AddScene("house", R"({"objects": [
      {"name": "Managers", "persistent": true},
      {"name": "Stored", "persistent": true, "active": false},
      {"name": "Lamp", "children": [{"name": "Bulb"}]},
      {"name": "Entrance", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
                                          {"type": ")" +
                          volume + R"("}]}]})");
    Load("house");
  }
  // Takes Refs and not raw pointers, so the list can still be examined after a scene change has
  // destroyed its objects. Objects that are switched off are left out, since a clean change does
  // not remove a persistent one such as "Stored".
  std::vector<Ref<GameObject>> ActiveObjects() {
    std::vector<Ref<GameObject>> out;
    for (GameObject* o : world().AllObjects())
      if (o->activeInHierarchy()) out.emplace_back(o);
    return out;
  }
  // Goes through all objects, so one that is switched off is found too. Gives the first match, or
  // null.
  GameObject* FindAny(const std::string& name) {
    for (GameObject* o : world().AllObjects())
      if (o->name == name) return o;
    return nullptr;
  }
  // A Ref to a destroyed object tests false, so this counts the survivors.
  static int Alive(const std::vector<Ref<GameObject>>& objects) {
    int n = 0;
    for (const auto& o : objects) n += o ? 1 : 0;
    return n;
  }
  // Attaches a store kept in a file of its own.
  void UseFileStore() {
    // The test's own name is part of the file name, which keeps tests apart. A file left by an
    // earlier run is removed before opening, or its keys would be read as this test's.
    path_ = std::filesystem::temp_directory_path() /
            ("gorrim_scenario_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
    std::filesystem::remove(path_);
    std::string error;
    auto store = KeyValueStore::Open(path_.string(), error);
    ASSERT_TRUE(store) << error;
    world().system<Prefs>().Attach(std::move(store));
  }
  void TearDown() override {
    // The world goes first, because the store on this file was moved into its Prefs. The path
    // stays empty in tests that never called UseFileStore, and then there is nothing to delete.
    ScenarioWorld::TearDown();
    if (!path_.empty()) std::filesystem::remove(path_);
  }
  // Goes through UiAction with a "Type.method" string, the way a button is wired, so the lookup by
  // name is tested along with the method. Returns what Invoke reports.
  bool CallButton(GameObject& target, const std::string& method) {
    UiAction action;
    action.target = &target;
    action.method = method;
    return action.Invoke();
  }

  std::filesystem::path path_;
};

// Each volume first gets three strangers, among them the player's name without "(Clone)", and must
// ignore them; then the player enters. `clean` tells whether persistent objects such as "Managers"
// are destroyed with the old scene.
TEST_F(SceneFlow, PlayerVolumesChangeSceneOnlyForThePlayer) {
  struct Case {
    const char* volume;
    const char* scene;
    bool clean;
    bool unlocksChapter2;
  } cases[] = {
      {"Basement", "mainmenu", true, true},
      {"EndTutorial", "mainmenu", true, false},
      {"Koshmar", "nightmare_Loading", true, false},
      {"Nightmare1", "nightmare_Loading", true, false},
      {"Nightmares", "nightmare_Loading", true, false},
      {"Trailermapingyyu", "end", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    // Basement stores chapter2, which would otherwise still be there when the next volume is
    // checked for not writing it.
    prefs::DeleteAll();
    LoadHouse(c.volume);
    for (const char* stranger : {"GorrimBody(Clone)", "Character_Salary", "Key(Clone)"}) {
      GameObject& other = Mover(stranger, "Enemy", {0, 0, 0});
      Step(3);
      world().Destroy(&other);
    }
    Step();
    ASSERT_EQ(world().activeSceneName(), "house") << "no one but the player changes the scene";
    EXPECT_FALSE(prefs::HasKey("chapter2"));

    Mover("Character_Salary(Clone)", "Player", {0, 0, 0});
    // Steps until the change is requested and stops before it is carried out, with ten steps as
    // the limit. That is the moment when the old scene's objects can still be listed.
    int frames = 0;
    while (!world().loadPending() && frames++ < 10) Step();
    ASSERT_TRUE(world().loadPending());
    std::vector<Ref<GameObject>> before = ActiveObjects();
    Step();
    EXPECT_EQ(world().activeSceneName(), c.scene);
    // The default of -1 tells a missing key from a stored value: Basement must give 1, the others
    // must leave no key.
    EXPECT_EQ(prefs::GetInt("chapter2", -1), c.unlocksChapter2 ? 1 : -1);
    if (c.clean) {
      EXPECT_EQ(Alive(before), 0) << "a clean change leaves no object of the old scene, managers included";
    } else {
      EXPECT_TRUE(Find("Managers")) << "a plain change keeps the survivors";
    }
    GameObject* stored = FindAny("Stored");
    EXPECT_TRUE(stored && !stored->activeSelf()) << "a survivor that was switched off is left alone";
    // Persistent objects survive the load, so they are removed by hand; otherwise the next case
    // could find this one's "Stored".
    for (GameObject* o : world().AllObjects()) world().Destroy(o);
    Step();
  }
}

TEST_F(SceneFlow, BasementWritesTheChapterKeyToDiskBeforeTheChange) {
  UseFileStore();
  LoadHouse("Basement");
  Mover("Character_Salary(Clone)", "Player", {0, 0, 0});
  int frames = 0;
  while (!world().loadPending() && frames++ < 10) Step();
  ASSERT_TRUE(world().loadPending());
  EXPECT_EQ(prefs::GetInt("chapter2"), 1);
  // Checked while the load is still pending, so the write cannot have been left to the scene
  // change itself.
  EXPECT_FALSE(world().system<Prefs>().store().HasUnsavedChanges()) << "flushed when the change is asked for";
}

TEST_F(SceneFlow, EndingSwitchesTheSessionControllerOffAndKeepsIt) {
  LoadHouse("Trailermapingyyu");
  GameObject& session = world().CreateObject("Session");
  session.AddComponent<GameManager>();
  // Made persistent so that the plain change to "end" keeps it; what is tested is that it is kept
  // but switched off.
  world().DontDestroyOnLoad(session);
  Step();
  Mover("Character_Salary(Clone)", "Player", {0, 0, 0});
  Step(4);
  ASSERT_EQ(world().activeSceneName(), "end");
  // FindAny is needed because the object is expected to be inactive.
  GameObject* kept = FindAny("Session");
  ASSERT_TRUE(kept) << "the controller's object is not destroyed";
  EXPECT_FALSE(kept->activeSelf());
  EXPECT_TRUE(kept->GetComponent<GameManager>());
}

// Nobody enters the volume here: the methods are called as a button would call them, on the
// component that LoadHouse put on the entrance.
TEST_F(SceneFlow, ButtonsAndEventsLoadTheirScenes) {
  struct Case {
    const char* type;
    const char* method;
    const char* scene;
    bool clean;
  } cases[] = {
      {"EndTutorial", "EndTutorial.MainMenu", "mainmenu", true},
      {"Screamer", "Screamer.Skibidi", "Screamer", true},
      {"aaa", "aaa.onclick", "test_map", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    LoadHouse(c.type);
    ASSERT_TRUE(CallButton(*Find("Entrance"), c.method));
    Step();
    EXPECT_EQ(world().activeSceneName(), c.scene);
    // A clean change must remove the persistent "Managers" and a plain one must keep it, so its
    // presence is the opposite of `clean`.
    EXPECT_EQ(Find("Managers") != nullptr, !c.clean);
    for (GameObject* o : world().AllObjects()) world().Destroy(o);
    Step();
  }
}

TEST_F(SceneFlow, MenuStartsByBuildIndexAndQuits) {
  Load("mainmenu");
  GameObject& menu = world().CreateObject("Menu");
  world().DontDestroyOnLoad(menu);  // kept to press its buttons again in the next scene
  auto* buttons = menu.AddComponent<MainMenu>();
  // Index 2 is the third entry of the build list, nightmare_Loading. The list has six entries, so
  // the 17 used further down lies outside 0 to 5.
  buttons->level = 2;
  ASSERT_TRUE(CallButton(menu, "MainMenu.startGame"));
  Step();
  EXPECT_EQ(world().activeSceneName(), "nightmare_Loading");
  buttons->level = 17;
  buttons->startGame();
  Step();
  EXPECT_EQ(world().activeSceneName(), "nightmare_Loading") << "an index outside the build list changes nothing";
  EXPECT_TRUE(log().ContainsFragment("build index 17"));
  buttons->exitGame();
  EXPECT_TRUE(world().quitRequested());
}

// A stored 1 shows the button and 0 hides it, whatever the scene had set. With no key, or with
// another value such as 2, the scene's own setting stands.
TEST_F(SceneFlow, ChapterTwoButtonFollowsTheStoredKey) {
  struct Case {
    int stored;  // -1: no key
    bool shownByScene;
    bool shown;
  } cases[] = {
      {-1, true, true}, {-1, false, false}, {1, false, true}, {0, true, false}, {2, true, true}, {2, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "chapter2=" << c.stored << " shown by scene " << c.shownByScene);
    prefs::DeleteAll();
    if (c.stored >= 0) prefs::SetInt("chapter2", c.stored);
    GameObject& button = world().CreateObject("Chapter2");
    button.SetActive(c.shownByScene);
    auto* guard = world().CreateObject("Guard").AddComponent<ChaptersSave>();
    guard->ButtonChapter2 = &button;
    Step(2);
    EXPECT_EQ(button.activeSelf(), c.shown);
    // The button is switched on again behind the guard's back, to show that 0 is applied
    // repeatedly and not just at the start.
    if (c.stored == 0) {
      button.SetActive(true);
      Step();
      EXPECT_FALSE(button.activeSelf()) << "0 hides the button on every frame";
    }
    world().Destroy(&button);
    world().Destroy(&guard->gameObject());
    Step();
  }
}

class Intro : public SceneFlow {
 protected:
  // The menu scene's intro at a new start of the game (the run's state forgotten).
  FirstLaunch& Start() {
    // The flag belongs to the world and not to the intro object, so destroying the intro does not
    // reset it. Clearing it here stands for a new process, while the stored preferences stay as
    // they were.
    world().system<FirstLaunch::Run>().introPlayed = false;
    return Load();
  }
  // The menu scene loaded again within the same run.
  FirstLaunch& Load() {
    // Held back until Activate, so that the skip button and slides are assigned before the intro's
    // creation hooks run.
    GameObject& root = world().CreateObjectHeld("Intro");
    // The order matters: child(0) to child(3) below pick the skip button and the three slides by
    // position.
    for (const char* name : {"Skip", "Slide1", "Slide2", "Slide3"}) world().CreateObjectHeld(name, &root.transform());
    auto* intro = root.AddComponent<FirstLaunch>();
    auto child = [&](size_t i) { return &root.transform().children()[i]->gameObject(); };
    intro->skipper = child(0);
    intro->slider1 = child(1);
    intro->slider2 = child(2);
    intro->slider3 = child(3);
    world().Activate(root);
    return *intro;
  }
};

TEST_F(Intro, FirstLaunchHidesTheSkipButtonAndLaterLaunchesOfferItFor23Seconds) {
  FirstLaunch& first = Start();
  EXPECT_FALSE(first.skipper->activeSelf());
  EXPECT_EQ(prefs::GetString("firslaunch"), "first");
  EXPECT_TRUE(log().Contains("первый запуск"));
  world().Destroy(&first.gameObject());
  Step();
  // The first launch has already logged its message, so the capture is emptied before checking
  // that the second stays silent.
  log().ClearCapture();

  FirstLaunch& second = Start();
  EXPECT_TRUE(second.skipper->activeSelf());
  EXPECT_FALSE(log().Contains("первый запуск"));
  // 22.9 s and then 0.2 s more bracket the 23 s limit. The slides are not tied to this timer, so
  // Slide1 is still on afterwards.
  Advance(22.9f);
  EXPECT_TRUE(second.skipper->activeSelf());
  Advance(0.2f);
  EXPECT_FALSE(second.skipper->activeSelf()) << "hidden 23 s after the intro started, pressed or not";
  EXPECT_TRUE(second.slider1->activeSelf());

  second.Skip();
  EXPECT_FALSE(second.slider1->activeSelf() || second.slider2->activeSelf() || second.slider3->activeSelf());

  // After the reset the next start is a first launch again.
  prefs::SetInt("chapter2", 1);
  // Removes the launch marker as well as the chapter key, which is why the third start behaves
  // like the first.
  second.SaveDateDelete();
  EXPECT_FALSE(prefs::HasKey("chapter2"));
  FirstLaunch& third = Start();
  EXPECT_FALSE(third.skipper->activeSelf());
  EXPECT_TRUE(log().Contains("первый запуск"));
}

// Coming back to the menu in the same run: the slides and the skip button are gone at once,
// nothing is stored or logged; the next start plays the intro again.
TEST_F(Intro, PlaysOncePerStartNotOnEveryMenuLoad) {
  world().Destroy(&Start().gameObject());
  Step();
  log().ClearCapture();
  // Load leaves introPlayed as the first start set it, which makes this a return to the menu and
  // not a new start.
  FirstLaunch& again = Load();
  for (const Ref<GameObject>* part : {&again.skipper, &again.slider1, &again.slider2, &again.slider3})
    EXPECT_FALSE((*part)->activeSelf());
  // With the launch marker erased, the next start counts as a first launch: the message is logged
  // and the skip button stays hidden.
  prefs::DeleteAll();
  world().Destroy(&again.gameObject());
  Step();
  FirstLaunch& next = Start();
  EXPECT_TRUE(next.slider1->activeSelf());
  EXPECT_TRUE(log().Contains("первый запуск"));
  EXPECT_FALSE(next.skipper->activeSelf());
}

}  // namespace
}  // namespace gorrim
