/*
 * Checks how network view ids are given out across scene loads. A provider builds two scenes in
 * code; the test loads one, keeps its manager alive, adds an object at run time, then loads the
 * other scene twice. Ids are looked up by object name, so the expected numbers depend on the order
 * in which the provider builds its objects.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/net/Network.h"

using namespace gorrim;

namespace {

// Two scenes built in code: "lobby" holds the session manager, "level" two networked
// objects and a plain one.
class TwoScenes : public SceneProvider {
 public:
  bool BuildScene(World& w, std::string_view name, std::vector<GameObject*>& roots, std::string& error) override {
    auto make = [&](const char* n, bool networked) {
      GameObject& o = w.CreateObjectHeld(n);
      if (networked) o.AddComponent<NetworkView>();
      roots.push_back(&o);
    };
    if (name == "lobby") {
      make("Manager", true);
    } else if (name == "level") {
      // Has no view, so it must not use up an id: A still gets 2 although this object is built
      // first.
      make("Plain", false);
      make("A", true);
      make("B", true);
    } else {
      error = "unknown scene";
      return false;
    }
    return true;
  }
  int BuildIndexOf(std::string_view) const override { return -1; }
  std::string SceneAt(int) const override { return {}; }
  int SceneCount() const override { return 2; }
  GameObject* Template(World&, std::string_view, std::string&) override { return nullptr; }
};

int IdOf(World& w, const char* name) { return w.Find(name)->GetComponent<NetworkView>()->viewID(); }

TEST(ViewIds, SceneIdsFollowLoadOrderAndSkipSurvivors) {
  RegisterNetTypes();
  World w;
  w.SetSceneProvider(std::make_unique<TwoScenes>());
  w.system<Network>();
  ASSERT_TRUE(w.LoadSceneNow("lobby"));
  EXPECT_EQ(IdOf(w, "Manager"), 1);
  w.DontDestroyOnLoad(*w.Find("Manager"));
  GameObject& runtime = w.CreateObject("Runtime");
  EXPECT_EQ(runtime.AddComponent<NetworkView>()->viewID(), 2);

  // "Runtime" was not marked to survive, so its id 2 is free again when "level" loads: the manager
  // keeps 1, A takes 2 and B takes 3. The second pass expects the same numbers, so the ids of the
  // unloaded copy must be given back.
  for (int load = 0; load < 2; ++load) {
    ASSERT_TRUE(w.LoadSceneNow("level"));
    EXPECT_EQ(IdOf(w, "Manager"), 1) << "a survivor keeps its id";
    EXPECT_EQ(IdOf(w, "A"), 2) << "load " << load;
    EXPECT_EQ(IdOf(w, "B"), 3) << "load " << load;
    EXPECT_EQ(w.system<Network>().FindView(2)->gameObject().name, "A");
  }
}

}  // namespace
