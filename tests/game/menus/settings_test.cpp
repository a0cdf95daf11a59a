// The settings' stored keys and what they do: sensitivity levels reaching the first-person
// controller, defaults when the keys are absent, the frame-rate switch and erasing all data.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/GameTypes.h"
#include "game/characters/FPSController.h"
#include "game/menus/SensMaster.h"
#include "game/menus/bl_FramesPerSecondsPro.h"
#include "game/menus/links.h"

#include <chrono>
#include <thread>
#include "engine/ui/Text.h"
#include "tests/support/WorldFixture.h"

namespace gorrim {
namespace {

// Each test starts with an empty preference store and a small "room" scene holding a Player and an
// Fps object. Most then add a SensMaster, change a key or call one of its methods, step the world,
// and compare the store, the component's fields and the player's controller. The stored keys
// outlive a scene load, which lets a test set a key first and then start a component that reads
// it. The last two tests need no SensMaster: they load the room and drive the frame-rate counter
// and the link opener.
class SettingsTest : public test::WorldFixture {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    UseMemoryContent();
    scope_ = std::make_unique<World::Scope>(world());
    AddScene("room", R"({"objects": [{"name": "Player", "components": [{"type": "FPSController"}]},
                                      {"name": "Fps"}]})");
    prefs::DeleteAll();
  }
  void TearDown() override { prefs::DeleteAll(); }
  // Loads the room again on every call, so a level has to be in the store before the call if the
  // new component is to start with it. The frame-rate object is looked up after the load, and
  // assigned before the first Step.
  SensMaster& Settings() {
    Load("room");
    GameObject& go = world().CreateObject("Settings");
    auto* s = go.AddComponent<SensMaster>();
    s->textfps = world().Find("Fps");
    return *s;
  }
  std::unique_ptr<World::Scope> scope_;
  // Looks the player up by name each time, so it finds the one in the current room; the room must
  // be loaded first.
  FPSController& Controller() { return *world().Find("Player")->GetComponent<FPSController>(); }
};

TEST_F(SettingsTest, TheLevelReachesBothLookAxesAndOddLevelsChangeNothing) {
  struct Case {
    bool stored;
    float level;
    float expected;  // before the look scale; negative: the controller keeps its own
  } cases[] = {{false, 0, 0.4f}, {true, 1, 0.15f}, {true, 2, 0.25f}, {true, 3, 0.4f},
               {true, 4, 0.5f},  {true, 5, 0.6f},  {true, 2.5f, -1}, {true, 9, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    prefs::DeleteAll();
    if (c.stored) prefs::SetFloat("sensdata", c.level);
    SensMaster& s = Settings();
    s.LookScale = 1;
    // No level produces 7, so a 7 that survives the steps shows that nothing was written.
    Controller().sensitivityX = Controller().sensitivityY = 7;
    Step(3);  // the controller is found, then written every frame
    const float want = c.expected < 0 ? 7 : c.expected;
    EXPECT_FLOAT_EQ(Controller().sensitivityX, want);
    EXPECT_FLOAT_EQ(Controller().sensitivityY, want);
    // The component keeps even an odd level as it was stored: 9 stays 9 here while the controller
    // is left alone.
    EXPECT_FLOAT_EQ(s.sensx, c.stored ? c.level : 3);
  }
}

TEST_F(SettingsTest, ASliderValueIsStoredAsGivenAndTakesEffectNextFrame) {
  SensMaster& s = Settings();
  Step(3);
  EXPECT_FLOAT_EQ(Controller().sensitivityX, 0.4f * s.LookScale) << "level 3 is the controller's tuned look";
  s.Sensitivity(5);
  EXPECT_FLOAT_EQ(prefs::GetFloat("sensdata"), 5);
  // One frame is enough now, because the controller was already found during the first three.
  Step();
  EXPECT_FLOAT_EQ(Controller().sensitivityY, 0.6f * s.LookScale);
  s.Sensitivity2(2.5f);
  EXPECT_FLOAT_EQ(prefs::GetFloat("sensdata"), 2.5f);
  Step();
  EXPECT_FLOAT_EQ(Controller().sensitivityY, 0.6f * s.LookScale) << "2.5 is no level";
}

TEST_F(SettingsTest, TheFrameRateSwitchFollowsItsKey) {
  SensMaster& s = Settings();
  Step();
  EXPECT_FALSE(s.mode);
  EXPECT_FALSE(s.textfps->activeSelf()) << "off when absent";
  s.Showfps();
  Step();
  EXPECT_EQ(prefs::GetFloat("showfps", 0), 1);
  EXPECT_TRUE(s.textfps->activeSelf());
  s.Showfps();
  Step();
  EXPECT_FALSE(prefs::HasKey("showfps")) << "pressed twice: no key";
  EXPECT_FALSE(s.textfps->activeSelf());
  prefs::SetFloat("showfps", 1);
  // No Step runs here, so the key must have been read by the time the component is added.
  EXPECT_TRUE(Settings().mode) << "a later start reads it";
}

// The HUD's own settings (sensitivity in every level, the frame-rate counter) live beside the
// pause menu's settings panel: a change made on the panel is followed by the HUD's instead of
// being overwritten by its older level every frame.
TEST_F(SettingsTest, TwoSettingsComponentsFollowEachOtherThroughTheStore) {
  SensMaster& hud = Settings();
  GameObject& panelObject = world().CreateObject("Panel");
  // Added directly, because a second Settings() call would load the room again.
  SensMaster& panel = *panelObject.AddComponent<SensMaster>();
  Step(3);
  panel.Sensitivity(5);
  panel.Showfps();
  Step(2);
  EXPECT_FLOAT_EQ(hud.sensx, 5);
  EXPECT_TRUE(hud.mode);
  EXPECT_FLOAT_EQ(Controller().sensitivityX, 0.6f * hud.LookScale);
  EXPECT_TRUE(hud.textfps->activeSelf()) << "the HUD's counter shows";
  // The HUD's mode has followed the panel to on, so this press switches the counter off for both.
  hud.Showfps();
  hud.Sensitivity(1);
  Step(2);
  EXPECT_FALSE(panel.mode);
  EXPECT_FLOAT_EQ(panel.sensx, 1);
  EXPECT_FLOAT_EQ(Controller().sensitivityY, 0.15f * hud.LookScale);
}

TEST_F(SettingsTest, ErasingAllDataLeavesAFreshStoreAfterTheConfirmation) {
  for (const char* key : {"chapter2", "firslaunch", "StartScene", "CHARACTERS"}) prefs::SetString(key, "x");
  SensMaster& s = Settings();
  GameObject& question = world().CreateObject("Erase?");
  // Hidden first, so that only AskDeletePrefs can account for it being active below.
  question.SetActive(false);
  s.confirm = &question;
  s.Sensitivity(4);
  s.AskDeletePrefs();
  EXPECT_TRUE(question.activeSelf());
  s.CancelDeletePrefs();
  EXPECT_FALSE(question.activeSelf());
  EXPECT_TRUE(prefs::HasKey("chapter2")) << "No keeps everything";
  s.AskDeletePrefs();
  s.DeletePrefs();
  EXPECT_FALSE(question.activeSelf());
  for (const char* key : {"chapter2", "firslaunch", "StartScene", "CHARACTERS", "sensdata"})
    EXPECT_FALSE(prefs::HasKey(key)) << key;
}

TEST_F(SettingsTest, TheFrameRateCounterConvergesToTheSteadyRate) {
  Load("room");
  GameObject& go = world().CreateObject("Counter");
  Text* text = go.AddComponent<Text>();
  auto* counter = go.AddComponent<bl_FramesPerSecondsPro>();
  counter->FPSText = text;
  Step(1);
  // A tenth of 1/60 s is 1/600 s, hence 600.
  EXPECT_EQ(text->text, "600 FPS") << "a tenth of the first frame's time";
  Step(200);
  EXPECT_EQ(text->text, "60 FPS") << "the headless world steps at 60 frames a second";
}

TEST_F(SettingsTest, ALinkSaysSoWhenNoBrowserCanBeStarted) {
  Load("room");
  GameObject& go = world().CreateObject("Links");
  Text* status = go.AddComponent<Text>();
  auto* l = go.AddComponent<links>();
  l->Status = status;
  l->Opener = "gorrim-no-such-opener";
  EXPECT_FALSE(l->Open("https://gorrim.example/video"));
  EXPECT_EQ(status->text, "No browser could be started to open https://gorrim.example/video");
  // An opener that starts but fails (as xdg-open does without a browser) is reported when it ends.
  status->text.clear();
  // The standard "false" command starts normally and exits with a failure status, so Open succeeds
  // and the message can only come later.
  l->Opener = "false";
  EXPECT_TRUE(l->Open("https://gorrim.example/chat"));
  // Stepping lets the component notice that the process has ended, and the sleep gives that
  // process real time to do so. The loop gives up after 200 rounds, about a second, leaving the
  // text empty for the check below to fail on.
  for (int i = 0; i < 200 && status->text.empty(); ++i) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(status->text, "No browser could be started to open https://gorrim.example/chat");
}

}  // namespace
}  // namespace gorrim
