/*
 * Drives an Input system through a World one frame at a time and checks what game code would read.
 * Injected presses, moves and touches wait in a queue until the next Step applies them, so the
 * tests follow the order inject, step, read. Reads go either straight to the system or through the
 * free functions in input::, which look up the current world and therefore need a World::Scope.
 * The later tests replace bindings from JSON blocks and follow which kind of input is in use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace gorrim {
namespace {

// Reads the E key and the "Jump" button in each per-frame hook, the way game components do.
struct KeyProbe : Component {
  std::vector<std::string> seen;  // one entry per hook call: "<hook>:<frame>:<state>"
  // Gives exactly three characters, for down, held and up, with a dash where the answer is no:
  // "DH-" in the press frame, "-H-" while held, "--U" in the release frame.
  static std::string State() {
    std::string s;
    s += input::GetKeyDown(KeyCode::E) ? "D" : "-";
    s += input::GetKey(KeyCode::E) ? "H" : "-";
    s += input::GetKeyUp(KeyCode::E) ? "U" : "-";
    return s;
  }
  // The state goes last so that a test can cut it off with the final three characters, however
  // long the hook name or frame number is.
  void Note(const char* hook) { seen.push_back(std::string(hook) + ":" + std::to_string(Time::frameCount()) + ":" + State()); }
  void OnUpdate() override { Note("update"); }
  void OnLateUpdate() override { Note("late"); }
  void OnFixedUpdate() override { Note("fixed"); }
};

// Builds its world on first use, so a test that needs other settings must change them before it
// calls world(), in() or Step(). The world is declared after the settings and is therefore
// destroyed before them.
class InputTest : public ::testing::Test {
 protected:
  // The axis expectations below rest on this frame length: a rate of 3 units per second moves an
  // axis by 3/60 = 0.05 each frame.
  InputTest() { settings.headlessFrameTime = 1.0f / 60.0f; }
  World& world() {
    if (!world_) world_ = std::make_unique<World>(settings);
    return *world_;
  }
  Input& in() { return world().system<Input>(); }
  void Step(int n = 1) { world().StepFrames(n); }
  // Reads a value as game code would, with the world current.
  template <class F>
  auto Read(F f) {
    // The scope lives until f has returned, so the value is read while this world is current. The
    // plain auto return type drops references, so the caller gets a copy.
    World::Scope scope(world());
    return f();
  }
  WorldSettings settings;
  std::unique_ptr<World> world_;
};

TEST_F(InputTest, KeyIsDownForOneFrameInEveryHookThenHeldThenUp) {
  TypeRegistry::Global().Ensure<KeyProbe>();
  auto* probe = world().CreateObject("probe").AddComponent<KeyProbe>();
  Step(3);  // settle: fixed steps run on their own cadence
  // Drops the settling frames, so the loop below sees entries of the press frame alone. It checks
  // whichever entries there are instead of a fixed number, since the fixed hook does not keep step
  // with frames.
  probe->seen.clear();
  in().PressKey(KeyCode::E);
  Step();
  // Every hook of the press frame sees Down and Held.
  for (const auto& s : probe->seen) EXPECT_EQ(s.substr(s.size() - 3), "DH-") << s;
  probe->seen.clear();
  Step();
  for (const auto& s : probe->seen) EXPECT_EQ(s.substr(s.size() - 3), "-H-") << s;
  // The release is only queued here; clearing the entries after it loses nothing, because no hook
  // runs before Step.
  in().ReleaseKey(KeyCode::E);
  probe->seen.clear();
  Step();
  for (const auto& s : probe->seen) EXPECT_EQ(s.substr(s.size() - 3), "--U") << s;
  probe->seen.clear();
  Step();
  for (const auto& s : probe->seen) EXPECT_EQ(s.substr(s.size() - 3), "---") << s;
}

TEST_F(InputTest, PressAndReleaseBetweenTwoFramesStillGivesDownThenUp) {
  // A press and its release that arrive together are spread over two frames. If both were applied
  // at once, the key would end the frame up and game code would miss the press.
  in().PressKey(KeyCode::Space);
  in().ReleaseKey(KeyCode::Space);
  in().PressKey(KeyCode::E);  // behind the release: waits with it
  Step();
  EXPECT_TRUE(in().GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(in().GetKey(KeyCode::Space));
  EXPECT_TRUE(in().GetButtonDown("Jump"));
  // Events keep their order: E was pressed after the delayed release, so it may not overtake it
  // and shows up one frame later, together with Space going up.
  EXPECT_FALSE(in().GetKey(KeyCode::E));
  Step();
  EXPECT_TRUE(in().GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(in().GetKey(KeyCode::Space));
  EXPECT_TRUE(in().GetButtonUp("Jump"));
  EXPECT_TRUE(in().GetKeyDown(KeyCode::E));
  Step();
  EXPECT_FALSE(in().GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(in().GetButtonUp("Jump"));
}

TEST_F(InputTest, NamedButtonsFollowAnyOfTheirKeysAndInjectedPresses) {
  in().PressPointer(0);
  Step();
  EXPECT_TRUE(in().GetButtonDown("Fire1"));
  EXPECT_TRUE(in().GetMouseButtonDown(0));
  in().PressKey(KeyCode::LeftControl);  // a second key of a held button: no second press
  Step();
  EXPECT_TRUE(in().GetButton("Fire1"));
  EXPECT_FALSE(in().GetButtonDown("Fire1"));
  // Fire1 goes up only when the last thing holding it lets go, so dropping the pointer while
  // LeftControl is down gives no up edge.
  in().ReleasePointer(0);
  Step();
  EXPECT_TRUE(in().GetButton("Fire1"));  // LeftControl still holds it
  EXPECT_FALSE(in().GetButtonUp("Fire1"));
  EXPECT_TRUE(in().GetButton("Fire3") == false);

  in().PressButton("Fire2");  // a bot holding the button without a key
  Step();
  EXPECT_TRUE(in().GetButtonDown("Fire2"));
  EXPECT_TRUE(in().anyKey());  // LeftControl
  in().ReleaseButton("Fire2");
  Step();
  EXPECT_TRUE(in().GetButtonUp("Fire2"));
}

TEST_F(InputTest, KeyAxisSmoothsAtThreeUnitsPerSecondAndSnapsOnReversal) {
  World::Scope scope(world());
  in().PressKey(KeyCode::D);
  Step();
  EXPECT_FLOAT_EQ(input::GetAxisRaw("Horizontal"), 1.0f);
  // One frame of smoothing: 3 * 1/60 = 0.05, while the raw value is already at 1.
  EXPECT_NEAR(input::GetAxis("Horizontal"), 3.0f / 60.0f, 1e-5);
  // With the first frame this makes 20 frames, and 20 * 0.05 = 1.0.
  Step(19);
  EXPECT_NEAR(input::GetAxis("Horizontal"), 1.0f, 1e-5);
  // Five more frames would add 0.25; the axis must stay at its limit of 1.
  Step(5);
  EXPECT_FLOAT_EQ(input::GetAxis("Horizontal"), 1.0f);

  // Reversal: through zero at once, then toward -1 at the same rate.
  in().ReleaseKey(KeyCode::D);
  in().PressKey(KeyCode::LeftArrow);
  // Without the snap the value would be 1 - 0.05 = 0.95 here; with it, the axis restarts from 0
  // and reads -0.05.
  Step();
  EXPECT_FLOAT_EQ(input::GetAxisRaw("Horizontal"), -1.0f);
  EXPECT_NEAR(input::GetAxis("Horizontal"), -3.0f / 60.0f, 1e-5);
  // Ten frames since the reversal: 10 * -0.05 = -0.5.
  Step(9);
  EXPECT_NEAR(input::GetAxis("Horizontal"), -0.5f, 1e-5);

  // Release: back to rest at the gravity rate.
  in().ReleaseKey(KeyCode::LeftArrow);
  // Six frames back toward rest: -0.5 + 6 * 0.05 = -0.2. The raw value drops to 0 without any such
  // delay.
  Step(6);
  EXPECT_NEAR(input::GetAxis("Horizontal"), -0.2f, 1e-5);
  EXPECT_FLOAT_EQ(input::GetAxisRaw("Horizontal"), 0.0f);
  // Four frames are enough to reach 0; the other six show that the axis does not overshoot to the
  // positive side.
  Step(10);
  EXPECT_FLOAT_EQ(input::GetAxis("Horizontal"), 0.0f);

  // Both directions held cancel out.
  in().PressKey(KeyCode::W);
  in().PressKey(KeyCode::S);
  Step(5);
  EXPECT_FLOAT_EQ(input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, PointerAxesAreThisFramesMotion) {
  // Sets a known starting position, so the next frame's motion is measured from (100, 100).
  in().MovePointer({100, 100});
  Step();
  in().MovePointer({110, 95});
  in().MovePointerBy({2, 0});  // captured-cursor motion adds to the delta, not the position
  Step();
  EXPECT_EQ(in().mousePosition(), Vec2(110, 95));
  // The move gives 110 - 100 = 10 and the captured motion 2 more; 12 at a factor of 0.1 is 1.2.
  // For y, 95 - 100 = -5 gives -0.5.
  EXPECT_NEAR(in().GetAxis("Mouse X"), 1.2f, 1e-5);
  EXPECT_NEAR(in().GetAxisRaw("Mouse Y"), -0.5f, 1e-5);
  in().Scroll(2);
  Step();
  EXPECT_FLOAT_EQ(in().GetAxis("Mouse X"), 0.0f);
  EXPECT_NEAR(in().GetAxis("Mouse ScrollWheel"), 0.2f, 1e-5);
  Step();
  EXPECT_FLOAT_EQ(in().GetAxis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(InputTest, TouchLayerIsSeparateFromKeyboardNames) {
  World::Scope scope(world());
  input::touch::SetAxis("Horizontal", 0.5f);
  input::touch::PressButton("Jump");
  Step();
  // Touch axes are not smoothed: the full deflection reads back after one frame, and the keyboard
  // axis of the same name stays at 0.
  EXPECT_FLOAT_EQ(input::touch::GetAxis("Horizontal"), 0.5f);
  EXPECT_FLOAT_EQ(input::GetAxis("Horizontal"), 0.0f);
  EXPECT_TRUE(input::touch::GetButtonDown("Jump"));
  EXPECT_FALSE(input::GetButton("Jump"));

  in().PressKey(KeyCode::Space);
  in().SetTouchAxis("Vertical", 3.0f);  // deflection is clamped to the stick's range
  Step();
  EXPECT_TRUE(input::GetButtonDown("Jump"));
  // The touch Jump has been held since the earlier frame, so it is held but has no new down edge,
  // even though the keyboard Jump goes down in this very frame.
  EXPECT_FALSE(input::touch::GetButtonDown("Jump"));
  EXPECT_TRUE(input::touch::GetButton("Jump"));
  EXPECT_FLOAT_EQ(input::touch::GetAxis("Vertical"), 1.0f);

  // A touch tap between frames: down one frame, up the next.
  in().TapTouchButton("Inventory");
  Step();
  EXPECT_TRUE(input::touch::GetButtonDown("Inventory"));
  Step();
  EXPECT_TRUE(input::touch::GetButtonUp("Inventory"));
  EXPECT_FALSE(input::touch::GetButton("Inventory"));

  // Every control the phone layout reads exists.
  for (const char* axis : {"Horizontal", "Vertical", "Mouse X touch", "Mouse Y touch"})
    EXPECT_TRUE(in().touch().HasAxis(axis)) << axis;
  for (const char* b : {"Jump", "Shoot", "Zoom", "Inventory", "Fire3", "Use", "Reload"})
    EXPECT_TRUE(in().touch().HasButton(b)) << b;
}

TEST_F(InputTest, UndefinedNamesReadAsNothingAndAreLoggedOnce) {
  World::Scope scope(world());
  EXPECT_FLOAT_EQ(input::GetAxis("Strafe"), 0.0f);
  EXPECT_FLOAT_EQ(input::GetAxis("Strafe"), 0.0f);
  // Two different queries for the same missing name still share a single log entry.
  EXPECT_FALSE(input::touch::GetButton("Crouch"));
  EXPECT_FALSE(input::touch::GetButtonDown("Crouch"));
  EXPECT_EQ(world().log().Count("Input axis \"Strafe\" is not defined; add it to the \"input\" settings block."), 1);
  EXPECT_EQ(
      world().log().Count("Touch control button \"Crouch\" is not defined; add it to \"touch\" in the \"input\" settings block."),
      1);
}

TEST_F(InputTest, FingersBeginMoveAndEndAcrossFrames) {
  in().BeginTouch(3, {10, 20});
  in().EndTouch(3);  // lifted before the frame: still seen touching once
  Step();
  ASSERT_EQ(in().touchCount(), 1);
  EXPECT_EQ(in().touches()[0].phase, TouchPhase::Began);
  Step();
  ASSERT_EQ(in().touchCount(), 1);
  // A lifted finger stays in the list for one frame as Ended, so that game code can react to it,
  // and is gone in the next.
  EXPECT_EQ(in().touches()[0].phase, TouchPhase::Ended);
  Step();
  EXPECT_EQ(in().touchCount(), 0);

  in().BeginTouch(1, {0, 0});
  Step();
  in().MoveTouch(1, {5, 5});
  Step();
  EXPECT_EQ(in().touches()[0].phase, TouchPhase::Moved);
  EXPECT_EQ(in().touches()[0].deltaPosition, Vec2(5, 5));
  Step();
  EXPECT_EQ(in().touches()[0].phase, TouchPhase::Stationary);
}

TEST_F(InputTest, SettingsBlockOverridesBindingsAndIsRefusedWhole) {
  std::string error;
  // A button named in the block has its keys replaced, not extended, so Space no longer triggers
  // Jump. The touch list adds to the defaults instead: Crouch appears and Shoot remains.
  auto block = nlohmann::json::parse(R"({"buttons": {"Jump": ["J"], "Use": ["F", "Return"]},
                                         "axes": {"Horizontal": {"negative": "Q", "positive": "E", "sensitivity": 6}},
                                         "touch": {"buttons": ["Crouch"]}})");
  ASSERT_TRUE(in().ConfigureProject(block, error)) << error;
  in().PressKey(KeyCode::Space);
  in().PressKey(KeyCode::F);
  in().PressKey(KeyCode::E);
  Step();
  EXPECT_FALSE(in().GetButton("Jump"));
  EXPECT_TRUE(in().GetButtonDown("Use"));
  // The new sensitivity gives 6/60 = 0.1 after one frame.
  EXPECT_NEAR(in().GetAxis("Horizontal"), 6.0f / 60.0f, 1e-5);
  EXPECT_TRUE(in().touch().HasButton("Crouch"));
  EXPECT_TRUE(in().touch().HasButton("Shoot"));

  struct Bad {
    const char* block;
    const char* error;
  };
  // The last block holds a valid binding for Use beside an unknown key. If valid parts were
  // applied before the error was found, Use would lose Return, which the final check would catch.
  const Bad bad[] = {
      {R"({"buttons": {"Jump": ["Spacebar"]}})", "buttons.Jump: unknown key \"Spacebar\""},
      {R"({"axes": {"Horizontal": {"positive": "D", "sensitivity": -1}}})",
       "axes.Horizontal: sensitivity: expected a number from 0"},
      {R"({"axes": {"Turn": {"source": "joystick"}}})", "axes.Turn: source: expected one of"},
      {R"({"buttons": {"Use": ["F"]}, "keys": {}})", "unknown key \"keys\""},
  };
  for (const Bad& b : bad) {
    std::string err;
    EXPECT_FALSE(in().ConfigureProject(nlohmann::json::parse(b.block), err)) << b.block;
    EXPECT_NE(err.find(b.error), std::string::npos) << err;
  }
  // Nothing of the refused blocks was applied.
  EXPECT_EQ(in().map().buttons()[in().map().FindButton("Jump")].keys, std::vector<KeyCode>{KeyCode::J});
  EXPECT_EQ(in().map().buttons()[in().map().FindButton("Use")].keys, (std::vector<KeyCode>{KeyCode::F, KeyCode::Return}));
}

TEST_F(InputTest, SceneBindingsLastForThatSceneOnly) {
  std::string error;
  ASSERT_TRUE(in().ConfigureScene(nlohmann::json::parse(R"({"buttons": {"Jump": ["J"]}})"), error)) << error;
  in().OnSceneBuilt();
  EXPECT_EQ(in().map().buttons()[in().map().FindButton("Jump")].keys, std::vector<KeyCode>{KeyCode::J});
  // With no new ConfigureScene call before it, this brings back the bindings from before the
  // scene's block.
  in().OnSceneBuilt();  // the next scene has no block of its own
  EXPECT_EQ(in().map().buttons()[in().map().FindButton("Jump")].keys, std::vector<KeyCode>{KeyCode::Space});
}

TEST(KeyCodeTest, NamesRoundTripAndReadCaseInsensitively) {
  // Starts at 1, leaving value 0 out of the round trip.
  for (size_t i = 1; i < kKeyCodeCount; ++i) {
    auto k = static_cast<KeyCode>(i);
    EXPECT_EQ(ParseKeyCode(KeyCodeName(k)), k);
  }
  EXPECT_EQ(ParseKeyCode("leftshift"), KeyCode::LeftShift);
  EXPECT_FALSE(ParseKeyCode("None"));
  EXPECT_FALSE(ParseKeyCode("Shift"));
  KeyCode k = KeyCode::A;
  ReadContext ctx;
  std::string error;
  EXPECT_TRUE(FieldCodec<KeyCode>::Read(k, "alpha1", ctx, error));
  EXPECT_EQ(k, KeyCode::Alpha1);
  EXPECT_FALSE(FieldCodec<KeyCode>::Read(k, "One", ctx, error));
  EXPECT_NE(error.find("unknown key \"One\""), std::string::npos);
}

// The kind of input in use follows the last input that means a choice; releases, lifted
// fingers, zeroed touch axes and text leave it; --touch pins it.
TEST_F(InputTest, TheKindInUseFollowsTheLastChoosingInput) {
  struct Case {
    const char* what;
    InputEvent event;
    InputKind after;
  };
  // The rows share one Input and run in order, so each expected kind depends on the rows before
  // it: the lifted finger, the key going up and the text stay at Touch only because the first row
  // chose it. Take care when moving or inserting rows.
  const Case cases[] = {
      {"a finger", InputEvent::TouchBeginEvent(0, {10, 10}), InputKind::Touch},
      {"the finger lifts", InputEvent::TouchEndEvent(0), InputKind::Touch},
      {"a key goes up", InputEvent::KeyEvent(KeyCode::W, false), InputKind::Touch},
      {"typed text", InputEvent::TextEvent("a"), InputKind::Touch},
      {"a key", InputEvent::KeyEvent(KeyCode::W, true), InputKind::KeyboardMouse},
      {"a touch button", InputEvent::TouchButtonEvent("Jump", true), InputKind::Touch},
      {"mouse motion", InputEvent::PointerDeltaEvent({3, 0}), InputKind::KeyboardMouse},
      {"a stick let go", InputEvent::TouchAxisEvent("Horizontal", 0), InputKind::KeyboardMouse},
      {"a stick deflected", InputEvent::TouchAxisEvent("Horizontal", 0.5f), InputKind::Touch},
      {"the wheel", InputEvent::ScrollEvent({0, 1}), InputKind::KeyboardMouse},
  };
  EXPECT_EQ(in().kind(), InputKind::KeyboardMouse);
  for (const Case& c : cases) {
    in().Feed(c.event);
    Step();
    EXPECT_EQ(in().kind(), c.after) << c.what;
  }
  in().ForceTouch(true);
  in().PressKey(KeyCode::A);
  Step();
  EXPECT_TRUE(in().touchInUse());
  // Lifting the pin takes effect without a Step and falls back to the last choice, which is the
  // keyboard or mouse.
  in().ForceTouch(false);
  EXPECT_FALSE(in().touchInUse());
}

}  // namespace
}  // namespace gorrim
