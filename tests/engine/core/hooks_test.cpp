// Hooks that change the world while the world walks its lists: adding components and objects,
// destroying, deactivating and loading scenes from OnDestroy, OnDisable and OnApplicationQuit.
// Each case must be safe (the sanitizer build runs these) or refused with a message.
#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace gorrim;

namespace {

struct Counter : Component {
  static inline int created = 0, destroyed = 0;
  void OnCreate() override { created++; }
  void OnDestroy() override { destroyed++; }
};

// Adds components and objects from the hooks that run while the world walks its lists.
struct Grower : Component {
  int addOnQuit = 0, addOnDestroy = 0, addOnDisable = 0;
  Ref<GameObject> other;  // a second object that a hook adds to or destroys
  bool destroyOtherOnQuit = false;
  bool loadOnDestroy = false;
  int refusedAdds = 0, madeAdds = 0;
  void Add(int n) {
    for (int i = 0; i < n; ++i) {
      if (gameObject().AddComponent<Counter>()) madeAdds++;
      else refusedAdds++;
    }
  }
  void OnApplicationQuit() override {
    Add(addOnQuit);
    world().CreateObject("BornOnQuit").AddComponent<Counter>();
    if (destroyOtherOnQuit && other) world().Destroy(other.get());
  }
  void OnDisable() override { Add(addOnDisable); }
  void OnDestroy() override {
    Add(addOnDestroy);
    if (other && other->AddComponent<Counter>()) madeAdds++;
    world().CreateObject("BornOnDestroy").AddComponent<Counter>();
    if (loadOnDestroy) world().LoadSceneNow("next");
  }
};

// A scene provider with one empty root per scene, named after it.
class TinyScenes : public SceneProvider {
 public:
  bool BuildScene(World& world, std::string_view name, std::vector<GameObject*>& roots, std::string&) override {
    roots.push_back(&world.CreateObjectHeld(std::string(name)));
    return true;
  }
  int BuildIndexOf(std::string_view) const override { return -1; }
  std::string SceneAt(int) const override { return {}; }
  int SceneCount() const override { return 0; }
  GameObject* Template(World&, std::string_view, std::string&) override { return nullptr; }
};

class HooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TypeRegistry::Global().Register<Counter>("HooksCounter");
    TypeRegistry::Global().Register<Grower>("HooksGrower");
    Counter::created = Counter::destroyed = 0;
    consoleLevel_ = Log::ConsoleLevel();
    Log::SetConsoleLevel(LogLevel::Off);  // the refusals are checked on the captured log
  }
  void TearDown() override { Log::SetConsoleLevel(consoleLevel_); }
  LogLevel consoleLevel_ = LogLevel::Info;
  World world;
};

TEST_F(HooksTest, ComponentsAddedInOnApplicationQuitAreSafeAndNotAsked) {
  std::vector<Grower*> growers;
  for (int i = 0; i < 4; ++i) {
    GameObject& go = world.CreateObject("g" + std::to_string(i));
    auto* g = go.AddComponent<Grower>();
    g->addOnQuit = 40;           // enough for the component list to move in memory several times
    go.AddComponent<Counter>();  // a component after the grower: the walk goes on past the hook
    growers.push_back(g);
  }
  GameObject& victim = world.CreateObject("victim");
  victim.AddComponent<Counter>();
  growers[0]->other = &victim;
  growers[0]->destroyOtherOnQuit = true;
  world.Step();
  world.Quit();
  for (Grower* g : growers) EXPECT_EQ(g->madeAdds, 40);
  EXPECT_EQ(Counter::created,
            1 + 4 + 4 * 40 + 4);  // the victim's, the growers' neighbours, the added ones, one per object born in a hook
  EXPECT_TRUE(world.quitRequested());
  world.Step();  // the destroy asked for during quit happens at the end of the frame
  EXPECT_EQ(world.Find("victim"), nullptr);
}

TEST_F(HooksTest, AddingToAnObjectBeingDestroyedIsRefusedWithAMessage) {
  GameObject& go = world.CreateObject("doomed");
  auto* g = go.AddComponent<Grower>();
  g->addOnDestroy = 40;
  g->addOnDisable = 40;
  GameObject& keeper = world.CreateObject("keeper");
  g->other = &keeper;
  world.Step();
  world.Destroy(&go);
  EXPECT_EQ(go.AddComponent<Counter>(), nullptr);  // already marked: nothing is created and destroyed in one breath
  world.Step();
  EXPECT_EQ(world.Find("doomed"), nullptr);
  EXPECT_TRUE(
      world.log().ContainsFragment("Component HooksCounter cannot be added to \"doomed\": the object is being destroyed."));
  EXPECT_EQ(keeper.components().size(), 1u);  // another object takes one, with its hooks
  EXPECT_EQ(Counter::created, 2);             // keeper's and the object born in OnDestroy
  EXPECT_EQ(Counter::destroyed, 0);
  EXPECT_TRUE(world.Find("BornOnDestroy"));
}

TEST_F(HooksTest, AHierarchyDestroyedWithHooksThatAddEverywhereInIt) {
  GameObject& root = world.CreateObject("root");
  GameObject& child = world.CreateObject("child", &root.transform());
  for (GameObject* o : {&root, &child}) {
    auto* g = o->AddComponent<Grower>();
    g->addOnDestroy = 8;
    g->other = o == &root ? &child : &root;  // each adds to the other object of the same hierarchy
  }
  world.Destroy(&root);
  world.Step();
  EXPECT_EQ(world.Find("root"), nullptr);
  EXPECT_EQ(world.Find("child"), nullptr);
  EXPECT_EQ(Counter::created, 2);  // only the objects born in the hooks got one
}

TEST_F(HooksTest, ComponentsAddedInOnDisableOfADeactivatedObjectAreSafe) {
  GameObject& go = world.CreateObject("lamp");
  auto* g = go.AddComponent<Grower>();
  g->addOnDisable = 40;
  world.Step();
  go.SetActive(false);
  EXPECT_EQ(g->madeAdds, 40);
  EXPECT_EQ(Counter::created, 0);  // added to an inactive object: created when it is activated
  go.SetActive(true);
  EXPECT_EQ(Counter::created, 40);
}

TEST_F(HooksTest, ASceneLoadAskedForWhileObjectsAreDestroyedWaitsForTheNextFrame) {
  world.SetSceneProvider(std::make_unique<TinyScenes>());
  ASSERT_TRUE(world.LoadSceneNow("first"));
  auto* g = world.Find("first")->AddComponent<Grower>();
  g->loadOnDestroy = true;
  world.LoadScene("second");
  world.Step();  // unloads "first": its OnDestroy asks for "next" now
  EXPECT_EQ(world.activeSceneName(), "second");
  EXPECT_TRUE(world.log().ContainsFragment("Scene 'next' is loaded at the start of the next frame"));
  world.Step();
  EXPECT_EQ(world.activeSceneName(), "next");
  EXPECT_TRUE(world.Find("next"));
}

}  // namespace
