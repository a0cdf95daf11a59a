// The fade and its loading indicator over scene loads, and the background blur switch,
// on small scenes (the pictures are in overlays_window_test).
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiAssets.h"
#include "engine/render/BackgroundBlur.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "game/ui/BlurMaster.h"
#include "game/ui/FadeComponent.h"
#include "game/ui/GameUiTypes.h"
#include "tests/support/WorldFixture.h"

namespace gorrim {
namespace {

constexpr const char* kFade = R"({"components": [{"type": "FadeComponent", "BG": "black", "loader": "Fade/Loader"}],
                                  "children": [{"name": "Loader", "active": false, "components": [{"type": "Canvas"}],
                                                "children": [{"name": "Label", "components": [
                                                  {"type": "RectTransform"}, {"type": "Text", "text": "Loading.."}]}]}]})";

class OverlaysTest : public test::WorldFixture {
 protected:
  void SetUp() override {
    RegisterGameUiTypes();
    RegisterRenderTypes();
    UseMemoryContent();
    scope_ = std::make_unique<World::Scope>(world());
    world().system<Gui>();
    world().system<GuiAssets>().AddTexture({"black", 4, 4, Color(0, 0, 0, 1), TextureShape::Rect, 1});
    AddTemplate("Fade", kFade);
    AddScene("first", R"({"objects": [{"template": "Fade", "name": "Fade", "persistent": true}]})");
    AddScene("next", R"({"objects": [{"name": "Floor"}]})");
  }
  // The fade drawn this frame: its tint's opacity, or 0 when it draws nothing.
  float Drawn() {
    for (const GuiCommand* c : world().system<Gui>().FindAll(GuiCommandKind::Texture))
      if (c->texture.name == "black" && c->depth == FadeComponent::kDepth) return c->color.a;
    return 0;
  }
  FadeComponent* Fade() { return world().FindObjectOfType<FadeComponent>(); }
  bool LoaderShown() { return Fade() && Fade()->loader && Fade()->loader->activeSelf(); }
  std::unique_ptr<World::Scope> scope_;
};

TEST_F(OverlaysTest, TheFadeApproachesItsTargetByDelayTimesFrameTime) {
  Load("first");
  Advance(1.0f);  // the load's own hold is over
  ASSERT_EQ(Drawn(), 0.0f);
  Fade()->Fade(1, 0, 0.5f);
  Step();
  EXPECT_NEAR(Fade()->Alpha, 1 - 0.5f / 60, 1e-5f) << "one frame at 60 per second";
  EXPECT_NEAR(Drawn(), Fade()->Alpha, 1e-5f);
  Fade()->Fade(0.2f, 0.005f, 1000);
  Step();
  EXPECT_NEAR(Fade()->Alpha, 0.005f, 1e-6f) << "the factor is clamped to 1";
  EXPECT_EQ(Drawn(), 0.0f) << "nothing at 0.01 or below";
  Fade()->Fade(0, 1);
  EXPECT_EQ(Fade()->Delay, 1.0f);
}

// Every load shows: opaque with the indicator from the frame that asks for it until the new
// scene has run a few frames, then fading out; a load that destroyed everything (the
// scenario's clean scene changes) gets a fade of its own again.
TEST_F(OverlaysTest, EveryLoadIsCoveredAndACleanLoadGetsANewFade) {
  Load("first");
  Advance(1.0f);
  for (bool clean : {false, true}) {
    SCOPED_TRACE(clean ? "clean load" : "plain load");
    ASSERT_FALSE(LoaderShown());
    struct Asker : Component {
      bool clean = false;
      void OnUpdate() override {
        world().LoadScene("next");
        if (clean)  // as the scenario's clean scene changes do
          for (GameObject* o : world().AllObjects())
            if (o->activeInHierarchy()) world().Destroy(o);
        SetEnabled(false);
      }
    };
    GameObject& asker = world().CreateObject("Asker");
    asker.AddComponent<Asker>()->clean = clean;
    Step();
    EXPECT_EQ(Drawn(), 1.0f) << "the asking frame is covered";
    const GuiCommand* indicator = world().system<Gui>().FindText("Loading..");
    EXPECT_TRUE(indicator) << "and shows the indicator";
    Step();
    EXPECT_EQ(world().activeSceneName(), "next");
    ASSERT_TRUE(Fade()) << "a fade lives after the load";
    EXPECT_EQ(Drawn(), 1.0f);
    EXPECT_TRUE(LoaderShown());
    Advance(0.3f);
    EXPECT_FALSE(LoaderShown()) << "the indicator goes once the level runs";
    EXPECT_GT(Drawn(), 0.0f);
    EXPECT_LT(Drawn(), 1.0f) << "fading out";
    Advance(1.0f);
    EXPECT_EQ(Drawn(), 0.0f);
    EXPECT_EQ(world().FindObjectsOfType<FadeComponent>().size(), 1u);
  }
  // The first scene again (the lobby a network game returns to): still one fade.
  Load("first");
  Step(2);
  EXPECT_EQ(world().FindObjectsOfType<FadeComponent>().size(), 1u);
}

TEST_F(OverlaysTest, TheBlurFollowsTheOpenInventoryOrSettings) {
  AddScene("room", R"({"objects": [
      {"name": "Blur", "components": [{"type": "BackgroundBlur", "enabled": false}]},
      {"name": "Counter"},
      {"name": "Master", "components": [{"type": "BlurMaster", "fps": "Counter"}]},
      {"name": "Inventory", "active": false}, {"name": "Settings", "active": false}]})");
  Load("room");
  RenderSystem& rs = world().system<RenderSystem>();
  BlurMaster* master = Get<BlurMaster>("Master");
  GameObject* counter = Find("Counter");
  std::vector<GameObject*> all = world().AllObjects();
  auto object = [&](const char* name) {
    for (GameObject* o : all)
      if (o->name == name) return o;
    return static_cast<GameObject*>(nullptr);
  };
  struct Case {
    bool inventory, settings, blurred;
  } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}, {false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.inventory) + std::to_string(c.settings));
    object("Inventory")->SetActive(c.inventory);
    object("Settings")->SetActive(c.settings);
    Step();
    EXPECT_EQ(rs.backgroundBlur(), c.blurred);
    EXPECT_EQ(counter->activeSelf(), !c.blurred) << "the counter hides behind the blur";
  }
  // With its inventory reference set, the component switches nothing.
  master->inventory = counter;
  object("Inventory")->SetActive(true);
  Step();
  EXPECT_FALSE(rs.backgroundBlur());
}

}  // namespace
}  // namespace gorrim
