#include <gtest/gtest.h>

#include "tests/support/WorldFixture.h"

namespace gorrim {
namespace {

struct Door : Component {
  float Cooldown = 0.5f;
  std::string Caption;
  Ref<GameObject> Frame;
  std::vector<Ref<GameObject>> Parts;
  Color Tint;
  int created = 0, loadedCalls = 0;
  std::string lastLoaded;
  void OnCreate() override { created++; }
  void OnSceneLoaded(std::string_view name) override {
    loadedCalls++;
    lastLoaded = std::string(name);
  }
};

struct Keeper : Component {};

void RegisterTestTypes() {
  TypeRegistry::Global()
      .Register<Door>("TestDoor")
      .Field("Cooldown", &Door::Cooldown)
      .Field("Caption", &Door::Caption)
      .Field("Frame", &Door::Frame)
      .Field("Parts", &Door::Parts)
      .Field("Tint", &Door::Tint);
  TypeRegistry::Global().Register<Keeper>("TestKeeper");
}

class SceneTest : public test::WorldFixture {
 protected:
  void SetUp() override {
    RegisterTestTypes();
    UseMemoryContent(R"({"scenes": ["first", "second"], "layers": {"9": "Scene"}})");
    AddTemplate("DoorT", R"({"components": [{"type": "TestDoor", "Frame": {"ref": "./Frame"}}],
                             "children": [{"name": "Frame"}, {"name": "Hinge"}]})");
    AddScene("first", R"({"objects": [
      {"name": "House", "layer": "Scene", "position": [1, 2, 3], "children": [
        {"name": "Door1", "template": "DoorT", "components": [{"type": "TestDoor", "Caption": "Open"}]},
        {"name": "Wall", "tag": "Wall"}]},
      {"name": "Manager", "persistent": true, "components": [{"type": "TestKeeper"}]},
      {"name": "Doorway", "components": [{"type": "TestDoor", "Frame": {"ref": "House/Wall"},
        "Parts": [{"ref": "House/Door1/Hinge"}, null], "Tint": "#CC9578"}]}]})");
    AddScene("second", R"({"objects": [{"name": "Cellar", "components": [{"type": "TestDoor"}]}]})");
  }
};

TEST_F(SceneTest, BuildsObjectsTemplatesAndReferences) {
  Load("first");
  GameObject* house = Find("House");
  ASSERT_TRUE(house);
  EXPECT_EQ(house->layer(), 9);
  EXPECT_EQ(house->transform().position(), Vec3(1, 2, 3));
  auto* d1 = Get<Door>("Door1");
  ASSERT_TRUE(d1);
  EXPECT_EQ(d1->Caption, "Open");
  EXPECT_EQ(d1->created, 1);
  ASSERT_TRUE(d1->Frame);
  EXPECT_EQ(d1->Frame->Path(), "House/Door1/Frame");  // template-internal reference remapped to the copy
  auto* way = Get<Door>("Doorway");
  EXPECT_EQ(way->Frame.get(), Find("Wall"));
  ASSERT_EQ(way->Parts.size(), 2u);
  EXPECT_EQ(way->Parts[0]->Path(), "House/Door1/Hinge");
  EXPECT_FALSE(way->Parts[1]);
  EXPECT_TRUE(way->Tint == Color(0.8f, 149 / 255.0f, 120 / 255.0f, 1));
  EXPECT_EQ(way->loadedCalls, 1);
  EXPECT_EQ(way->lastLoaded, "first");
  EXPECT_EQ(world().activeSceneName(), "first");
  EXPECT_EQ(world().activeSceneBuildIndex(), 0);
}

TEST_F(SceneTest, LoadCompletesAfterTheFrameAndSparesPersistentObjects) {
  Load("first");
  Ref<GameObject> house = Find("House");
  Ref<GameObject> manager = Find("Manager");
  ASSERT_TRUE(world().LoadScene(1));
  EXPECT_TRUE(house);  // nothing happens before the next frame
  Step();
  EXPECT_FALSE(house);
  EXPECT_TRUE(manager);
  EXPECT_EQ(world().activeSceneName(), "second");
  EXPECT_TRUE(Find("Cellar"));
}

struct RefusedCase {
  const char* what;
  const char* scene;
  const char* expected;  // fragment of the error line
};

class RefusedContent : public SceneTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedContent, IsRefusedWholeWithAClearMessage) {
  Load("first");
  AddScene("bad", GetParam().scene);
  size_t objectsBefore = world().AllObjects().size();
  EXPECT_FALSE(world().LoadSceneNow("bad"));
  ASSERT_FALSE(log().Lines().empty());
  EXPECT_NE(log().Lines().back().text.find(GetParam().expected), std::string::npos) << log().Lines().back().text;
  EXPECT_EQ(world().AllObjects().size(), objectsBefore);
  EXPECT_EQ(world().activeSceneName(), "first");
  EXPECT_TRUE(Find("House"));
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, RefusedContent,
    ::testing::Values(
        RefusedCase{"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                    "scenes/bad.json: A: unknown component type \"Nope\""},
        RefusedCase{"unknown field", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "TestDoor", "Speed": 1}]}]}]})",
                    "scenes/bad.json: A/B: TestDoor.Speed: unknown field"},
        RefusedCase{"wrong type", R"({"objects": [{"name": "A", "components": [{"type": "TestDoor", "Cooldown": "fast"}]}]})",
                    "A: TestDoor.Cooldown: expected a number"},
        RefusedCase{"missing ref", R"({"objects": [{"name": "A", "components": [{"type": "TestDoor", "Frame": {"ref": "Ghost"}}]}]})",
                    "A: TestDoor.Frame: reference to a missing object \"Ghost\""},
        RefusedCase{"missing template", R"({"objects": [{"name": "A", "template": "Nothing"}]})", "missing template \"Nothing\""},
        RefusedCase{"bad json", R"({"objects": [)", "scenes/bad.json: not valid JSON"},
        RefusedCase{"bad colour", R"({"objects": [{"name": "A", "components": [{"type": "TestDoor", "Tint": "#GG0000"}]}]})",
                    "TestDoor.Tint: colour has a character"}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (char& c : n)
        if (c == ' ') c = '_';
      return n;
    });

TEST_F(SceneTest, MissingSceneKeepsTheCurrentOne) {
  Load("first");
  world().LoadScene("nowhere");
  Step();
  EXPECT_EQ(world().activeSceneName(), "first");
  EXPECT_TRUE(log().ContainsFragment("Scene 'nowhere' couldn't be loaded"));
  EXPECT_FALSE(world().LoadScene(7));
}

}  // namespace
}  // namespace gorrim
