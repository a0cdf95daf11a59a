/*
 * Loads JSON scenes and templates from memory into a world and checks what comes out: objects,
 * layers, component fields and references, or a refusal with a clear message. RegisterTestTypes
 * gives the component types their JSON names, and SceneTest::SetUp then adds shared scenes and
 * templates, so a test can load "first" or add a scene of its own. LoadScene takes effect at the
 * next Step, while LoadSceneNow answers at once. The refused cases share one body, which also
 * checks that the running scene is untouched.
 */
#include <gtest/gtest.h>

#include "tests/support/WorldFixture.h"

namespace gorrim {
namespace {

// Its registered fields cover the kinds of value a scene can hold here: float, int, byte, string,
// reference, list of references and colour. The counters and lastLoaded are left unregistered, so
// they change through the callbacks and not through JSON.
struct Door : Component {
  float Cooldown = 0.5f;
  int Uses = 0;
  // A byte on purpose: the refused cases for 256 and -1 rely on its range of 0 to 255.
  uint8_t Hinges = 2;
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

// Runs before each SceneTest on the global registry, so in one process the same names are
// registered again and again. The names here must match the "type" and field names in the JSON
// below.
void RegisterTestTypes() {
  TypeRegistry::Global()
      .Register<Door>("TestDoor")
      .Field("Cooldown", &Door::Cooldown)
      .Field("Uses", &Door::Uses)
      .Field("Hinges", &Door::Hinges)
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
    // The order of "scenes" gives the build indices: "first" is 0 and "second" is 1. The "layers"
    // entry lets a scene write "Scene" for layer 9.
    UseMemoryContent(R"({"scenes": ["first", "second"], "layers": {"9": "Scene"}})");
    // "./Frame" is relative to the template's own root, so a copy has to point at its own Frame
    // child and not at the template's.
    AddTemplate("DoorT", R"({"components": [{"type": "TestDoor", "Frame": {"ref": "./Frame"}}],
                             "children": [{"name": "Frame"}, {"name": "Hinge"}]})");
    // Door1 names TestDoor again on top of its template. The entry merges into the template's
    // component: Caption comes from here, Frame from DoorT, and a single Door is created. Doorway
    // stands outside House and refers into it by full path.
    AddScene("first", R"({"objects": [
      {"name": "House", "layer": "Scene", "position": [1, 2, 3], "children": [
        {"name": "Door1", "template": "DoorT", "components": [{"type": "TestDoor", "Caption": "Open"}]},
        {"name": "Wall", "tag": "Wall"}]},
      {"name": "Manager", "persistent": true, "components": [{"type": "TestKeeper"}]},
      {"name": "Doorway", "components": [{"type": "TestDoor", "Frame": {"ref": "House/Wall"},
        "Parts": [{"ref": "House/Door1/Hinge"}, null], "Tint": "#CC9578"}]}]})");
    AddTemplate("Loop", R"({"children": [{"template": "Loop"}]})");
    // Ping and Pong reach each other through nested children, one of them below a named object, so
    // the loop shows only after several levels. The copies have no "name", and the error path then
    // uses the template's name, as in Pong/Inner/Ping.
    AddTemplate("Ping", R"({"children": [{"name": "Edge"}, {"template": "Pong"}]})");
    AddTemplate("Pong", R"({"children": [{"name": "Inner", "children": [{"template": "Ping"}]}]})");
    AddTemplate("One", R"({"children": [{"template": "Two"}]})");
    AddTemplate("Two", R"({"children": [{"template": "Three"}]})");
    AddTemplate("Three", R"({"children": [{"template": "One"}]})");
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
  // A null entry keeps its place in the list as an empty reference, which is why the size above is
  // 2.
  EXPECT_FALSE(way->Parts[1]);
  // CC, 95 and 78 in hex are 204, 149 and 120, and 204 / 255 is 0.8. With no alpha given, alpha is
  // 1.
  EXPECT_TRUE(way->Tint == Color(0.8f, 149 / 255.0f, 120 / 255.0f, 1));
  EXPECT_EQ(way->loadedCalls, 1);
  EXPECT_EQ(way->lastLoaded, "first");
  EXPECT_EQ(world().activeSceneName(), "first");
  EXPECT_EQ(world().activeSceneBuildIndex(), 0);
}

TEST_F(SceneTest, LoadCompletesAfterTheFrameAndSparesPersistentObjects) {
  Load("first");
  // Held as Ref and not as raw pointers, because a Ref turns false once its object is destroyed,
  // and the checks after the Step depend on that.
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

// The text of what also becomes the test's name, so it must be unique in the table and use only
// letters, digits and spaces.
struct RefusedCase {
  const char* what;
  const char* scene;
  const char* expected;  // fragment of the error line
};

class RefusedContent : public SceneTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedContent, IsRefusedWholeWithAClearMessage) {
  Load("first");
  AddScene("bad", GetParam().scene);
  // Counted after "first" is loaded, so an object left over from a half-built scene would raise
  // the number.
  size_t objectsBefore = world().AllObjects().size();
  EXPECT_FALSE(world().LoadSceneNow("bad"));
  // An ASSERT, since the next line takes back() of the lines, which is undefined on an empty list.
  ASSERT_FALSE(log().Lines().empty());
  EXPECT_NE(log().Lines().back().text.find(GetParam().expected), std::string::npos) << log().Lines().back().text;
  EXPECT_EQ(world().AllObjects().size(), objectsBefore);
  EXPECT_EQ(world().activeSceneName(), "first");
  EXPECT_TRUE(Find("House"));
}

// The limits are chosen to lie just past a conversion. 4294967305 is 2^32 + 9, which would pass as
// the valid layer 9 if it were cut to 32 bits. 1e39 fits a double but not a float, whose largest
// value is about 3.4e38, while 1e400 doesn't even fit a double.
INSTANTIATE_TEST_SUITE_P(
    Scenes, RefusedContent,
    ::testing::Values(
        RefusedCase{"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                    "scenes/bad.json: A: unknown component type \"Nope\""},
        RefusedCase{
            "unknown field",
            R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "TestDoor", "Speed": 1}]}]}]})",
            "scenes/bad.json: A/B: TestDoor.Speed: unknown field"},
        RefusedCase{"wrong type", R"({"objects": [{"name": "A", "components": [{"type": "TestDoor", "Cooldown": "fast"}]}]})",
                    "A: TestDoor.Cooldown: expected a number"},
        RefusedCase{"missing ref",
                    R"({"objects": [{"name": "A", "components": [{"type": "TestDoor", "Frame": {"ref": "Ghost"}}]}]})",
                    "A: TestDoor.Frame: reference to a missing object \"Ghost\""},
        RefusedCase{"missing template", R"({"objects": [{"name": "A", "template": "Nothing"}]})", "missing template \"Nothing\""},
        RefusedCase{"bad json", R"({"objects": [)", "scenes/bad.json: not valid JSON"},
        // Numbers are checked against the field they go to, before anything is stored.
        RefusedCase{
            "too large for a double",
            R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "TestDoor", "Cooldown": 1e400}]}]}]})",
            "scenes/bad.json: A/B: TestDoor.Cooldown: the number 1e400 is out of range"},
        RefusedCase{"too large for a double in a position", R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})",
                    "scenes/bad.json: A: position[0]: the number 1e400 is out of range"},
        RefusedCase{"too large for a double in settings", R"({"settings": {"render": {"fogDensity": -1e999}}, "objects": []})",
                    "scenes/bad.json: settings.render.fogDensity: the number -1e999 is out of range"},
        RefusedCase{"too large for an int",
                    R"({"objects": [{"name": "A", "components": [{"type": "TestDoor", "Uses": 18446744073709551615}]}]})",
                    "scenes/bad.json: A: TestDoor.Uses: integer 18446744073709551615 is out of range (-2147483648..2147483647)"},
        RefusedCase{"too large for a count",
                    R"({"objects": [{"name": "A", "components": [{"type": "TestDoor", "Hinges": 256}]}]})",
                    "scenes/bad.json: A: TestDoor.Hinges: integer 256 is out of range (0..255)"},
        RefusedCase{"negative count", R"({"objects": [{"name": "A", "components": [{"type": "TestDoor", "Hinges": -1}]}]})",
                    "A: TestDoor.Hinges: integer -1 is out of range (0..255)"},
        RefusedCase{"too large for a float",
                    R"({"objects": [{"name": "A", "components": [{"type": "TestDoor", "Cooldown": 1e39}]}]})",
                    "scenes/bad.json: A: TestDoor.Cooldown: number 1e+39 is out of range for a float"},
        RefusedCase{"layer past 32 bits", R"({"objects": [{"name": "A", "layer": 4294967305}]})",
                    "scenes/bad.json: A: layer: not a layer number"},
        RefusedCase{"name not a string", R"({"objects": [{"name": "A", "children": [{"name": [1]}]}]})",
                    "scenes/bad.json: A/children[0]: name: expected a string, got a list"},
        RefusedCase{"root name not a string", R"({"objects": [{"name": "A"}, {"name": {"x": 1}}]})",
                    "scenes/bad.json: objects[1]: name: expected a string, got an object"},
        RefusedCase{"object not an object", R"({"objects": [7]})",
                    "scenes/bad.json: objects[0]: an object must be a JSON object"},
        RefusedCase{"template contains itself", R"({"objects": [{"name": "A", "template": "Loop"}]})",
                    "templates/Loop.json: Loop/Loop: template: the templates contain each other (Loop -> Loop)"},
        RefusedCase{"two templates contain each other", R"({"objects": [{"name": "A", "template": "Ping"}]})",
                    "templates/Pong.json: Pong/Inner/Ping: template: the templates contain each other (Ping -> Pong -> Ping)"},
        RefusedCase{"three templates in a loop", R"({"objects": [{"name": "A", "template": "One"}]})",
                    "templates/Three.json: Three/One: template: the templates contain each other (One -> Two -> Three -> One)"},
        RefusedCase{"bad colour", R"({"objects": [{"name": "A", "components": [{"type": "TestDoor", "Tint": "#GG0000"}]}]})",
                    "TestDoor.Tint: colour has a character"}),
    [](const auto& info) {
      // GoogleTest takes only letters, digits and underscores in a parameter name, so "bad json"
      // becomes "bad_json".
      std::string n = info.param.what;
      for (char& c : n)
        if (c == ' ') c = '_';
      return n;
    });

// Templates may name each other in fields (a dropped item and the item in the hand) and name
// themselves: a reference is no copy, so no loop.
TEST_F(SceneTest, TemplatesThatReferToEachOtherLoad) {
  // Held names Dropped in one field and itself in another, and Dropped names Held back, so neither
  // can be finished before the other is at least known.
  AddTemplate("Held",
              R"({"components": [{"type": "TestDoor", "Frame": {"template": "Dropped"}, "Parts": [{"template": "Held"}]}]})");
  AddTemplate("Dropped", R"({"components": [{"type": "TestDoor", "Frame": {"template": "Held"}}]})");
  AddScene("refs", R"({"objects": [{"name": "Hand", "template": "Held"}, {"name": "Floor", "template": "Dropped"}]})");
  ASSERT_TRUE(world().LoadSceneNow("refs")) << log().Lines().back().text;
  auto* hand = Get<Door>("Hand");
  ASSERT_TRUE(hand && hand->Frame);
  // A template reference from outside the copied tree keeps pointing at the template object
  // itself, not at the Floor copy made from it.
  EXPECT_EQ(hand->Frame.get(), world().Template("Dropped"));
  ASSERT_EQ(hand->Parts.size(), 1u);
  EXPECT_EQ(hand->Parts[0].get(), Find("Hand"));  // inside the copied template: remapped to the copy
  EXPECT_EQ(Get<Door>("Floor")->Frame.get(), world().Template("Held"));
}

// A refused template leaves nothing behind: the loop is reported again on the next use, and
// the templates outside the loop still load.
TEST_F(SceneTest, ARefusedTemplateLoopLeavesNoHalfBuiltTemplate) {
  Load("first");
  EXPECT_EQ(world().Instantiate("Ping"), nullptr);
  EXPECT_TRUE(log().ContainsFragment("(Ping -> Pong -> Ping)"));
  // The chain starts at the template that was asked for, so the same loop now reads from Pong. A
  // half-built Pong left by the call above would have been returned here instead of nullptr.
  EXPECT_EQ(world().Instantiate("Pong"), nullptr);
  EXPECT_TRUE(log().ContainsFragment("(Pong -> Ping -> Pong)"));
  EXPECT_NE(world().Instantiate("DoorT"), nullptr);
}

TEST_F(SceneTest, MissingSceneKeepsTheCurrentOne) {
  Load("first");
  // A name that isn't known shows up in the log, and the Step that would have switched scenes
  // leaves "first" in place.
  world().LoadScene("nowhere");
  Step();
  EXPECT_EQ(world().activeSceneName(), "first");
  EXPECT_TRUE(log().ContainsFragment("Scene 'nowhere' couldn't be loaded"));
  // The content lists two scenes, so index 7 is out of range and the call itself returns false.
  EXPECT_FALSE(world().LoadScene(7));
}

}  // namespace
}  // namespace gorrim
