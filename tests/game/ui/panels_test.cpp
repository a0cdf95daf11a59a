/*
 * Drives PanelsManager and GameMenu on objects built in code, without a scene file. The fixture
 * fills one manager with three plain pages and one animated page, then activates the tree, which
 * already opens the first page. The tests open, toggle and close pages by name and step frames
 * where an animator has to run. The last test leaves the pages alone and taps Escape to follow the
 * menu, its drawn buttons and the static cursor lock together.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "game/characters/MouseLock.h"
#include "game/ui/GameMenu.h"
#include "game/ui/GameUiTypes.h"
#include "game/ui/PanelsManager.h"
#include "tests/support/WorldFixture.h"

namespace gorrim {
namespace {

// Idle -> Shown while "Open"; Shown -> Closing (0.5 s long) when "Open" clears.
std::shared_ptr<AnimatorController> PanelController() {
  auto c = std::make_shared<AnimatorController>();
  c->AddParameter("Open", AnimatorParameterType::Bool);
  c->AddState("Idle");
  c->AddState("Shown");
  // The half second of closing is spent here, so "Closing" is reached only after the fade has
  // played.
  c->AddState("Fading", 0.5f, false);
  c->AddState("Closing");
  c->AddTransition("Idle", "Shown").When("Open", AnimatorConditionMode::If);
  c->AddTransition("Shown", "Fading").When("Open", AnimatorConditionMode::IfNot);
  // No condition, only the exit time: 1.0 is the end of the state, 0.5 s after it was entered.
  c->AddTransition("Fading", "Closing").exitTime = 1.0f;
  // "Fading" has no way back to "Shown", so a page reopened during its fade first runs on to
  // "Closing".
  c->AddTransition("Closing", "Shown").When("Open", AnimatorConditionMode::If);
  std::string error;
  EXPECT_TRUE(c->Finalize(error)) << error;
  return c;
}

class PanelsTest : public test::WorldFixture {
 protected:
  void SetUp() override {
    RegisterGameUiTypes();
    UseMemoryContent();
    scope = std::make_unique<World::Scope>(world());
    GameObject& root = world().CreateObjectHeld("Menu");
    manager = root.AddComponent<PanelsManager>();
    for (const char* name : {"Main", "Options", "Credits"}) {
      GameObject& page = world().CreateObjectHeld(name, &root.transform());
      // The order counts: "Main" goes in first and is therefore the page that opens at the start.
      manager->Pages.emplace_back(page.AddComponent<PanelInstance>());
    }
    GameObject& animated = world().CreateObjectHeld("Animated", &root.transform());
    animated.AddComponent<Animator>()->SetController(PanelController());
    manager->Pages.emplace_back(animated.AddComponent<PanelInstance>());
    // Activation comes last, so the manager starts with its list of pages complete.
    world().Activate(root);
  }
  // The name must be that of a page in the list, as the result of FindPage is used unchecked.
  bool Active(const char* name) { return manager->FindPage(name)->gameObject().activeSelf(); }

  std::unique_ptr<World::Scope> scope;
  PanelsManager* manager = nullptr;
};

TEST_F(PanelsTest, TheFirstPageOpensWhenTheManagerIsCreated) {
  // Checked before any frame has run: activation in SetUp has already chosen the page.
  EXPECT_EQ(manager->currentPanel.get(), manager->Pages[0].get());
  Step();
  EXPECT_TRUE(Active("Main"));
  EXPECT_FALSE(Active("Options"));
}

TEST_F(PanelsTest, ToggleTwiceOpensThenClosesAndPagesWithoutAnimatorCloseAtOnce) {
  EXPECT_TRUE(manager->TogglePanelByName("Options"));
  EXPECT_TRUE(Active("Options"));
  EXPECT_FALSE(Active("Main"));  // closed in the same call: no animator to wait for
  // The result is the state after the call: true when opened, false when closed, and also false
  // for an unknown name.
  EXPECT_FALSE(manager->TogglePanelByName("Options"));
  EXPECT_FALSE(Active("Options"));
  EXPECT_FALSE(manager->IsPanelOpened("Options"));
  // Closing the current page leaves no page current; "Main" does not come back by itself.
  EXPECT_EQ(manager->currentPanel.get(), nullptr);

  EXPECT_FALSE(manager->TogglePanelByName("Nowhere"));
  EXPECT_FALSE(manager->IsPanelOpened("Nowhere"));
  manager->OpenPanelByName("Nowhere");  // nothing happens
  EXPECT_EQ(manager->currentPanel.get(), nullptr);
}

TEST_F(PanelsTest, AClosingPageCountsAsOpenUntilItsAnimatorReachesClosing) {
  manager->OpenPanelByName("Animated");
  Step(5);
  ASSERT_EQ(manager->FindPage("Animated")->gameObject().GetComponent<Animator>()->GetCurrentStateName(), "Shown");
  manager->ClosePanelByName("Animated");
  // Ten frames at 60 per second are about 0.17 s, inside the fade; the 0.5 s added below makes
  // 0.67 s, past its end.
  Step(10);  // fading: 0.5 s
  EXPECT_TRUE(manager->IsPanelOpened("Animated"));
  Advance(0.5f);
  EXPECT_FALSE(manager->IsPanelOpened("Animated"));
}

TEST_F(PanelsTest, OpenPreviousPanelWalksBackAlongTheChain) {
  // "Main" is current from SetUp, so the links become Credits to Options to Main.
  manager->OpenPanelByName("Options");
  manager->OpenPanelByName("Credits");
  manager->OpenPreviousPanel();
  EXPECT_EQ(manager->currentPanel->gameObject().name, "Options");
  EXPECT_TRUE(Active("Options"));
  EXPECT_FALSE(Active("Credits"));
  manager->OpenPreviousPanel();
  EXPECT_EQ(manager->currentPanel->gameObject().name, "Main");
  manager->OpenPreviousPanel();  // Main has no previous panel
  EXPECT_EQ(manager->currentPanel->gameObject().name, "Main");

  // Opening without saving keeps the page's own link.
  manager->OpenPanelByNameNoPreviousSave("Credits");
  // "Main" is current at this point, so a saving open would have stored "Main" here instead of
  // "Options".
  EXPECT_EQ(manager->FindPage("Credits")->PanelBefore->gameObject().name, "Options");
}

TEST_F(PanelsTest, EscapeTwiceShowsThenHidesTheMenuAndTheCursorLockEndsWhereItStarted) {
  GameObject& go = world().CreateObject("GameMenu");
  auto* menu = go.AddComponent<GameMenu>();
  world().system<Gui>();
  // The lock is static state outside the world, so the test sets its starting value itself.
  MouseLock::MouseLocked() = true;
  Input& input = world().system<Input>();
  input.TapKey(KeyCode::Escape);
  Step();
  EXPECT_TRUE(menu->Toggle);
  EXPECT_FALSE(MouseLock::MouseLocked());
  const GuiCommand* resume = world().system<Gui>().FindText("Resume");
  ASSERT_NE(resume, nullptr);
  // Centred on a 1280 x 720 screen: 640 - 130 = 510 and 360 - 80 = 280, 260 wide and 50 high.
  EXPECT_EQ(resume->rect, Rect(640 - 130, 360 - 80, 260, 50));
  EXPECT_EQ(world().system<Gui>().FindText("Main menu")->style.fontSize, 50);
  input.TapKey(KeyCode::Escape);
  Step(2);
  EXPECT_FALSE(menu->Toggle);
  EXPECT_TRUE(MouseLock::MouseLocked());
  EXPECT_EQ(world().system<Gui>().FindText("Resume"), nullptr);

  // Resume hides the menu and captures the cursor.
  input.TapKey(KeyCode::Escape);
  Step(2);
  // The same rectangle as checked above, so the click lands on "Resume".
  world().system<Gui>().ClickRect(Rect(640 - 130, 360 - 80, 260, 50));
  Step(3);
  EXPECT_FALSE(menu->Toggle);
  EXPECT_TRUE(MouseLock::MouseLocked());
}

}  // namespace
}  // namespace gorrim
