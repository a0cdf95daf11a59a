/*
 * Drives the UI the way a player would and checks what it reports and draws. UiTest builds a
 * canvas, Box puts images on it and Probe makes them log their events; a test then feeds the
 * pointer, keys or touches to Input and calls Step, which lets the UI system handle them and
 * record draw commands in Gui. Input has to be set before the Step that should see it, and press
 * and release go in separate frames. Other tests load scenes to check actions bound by name, or
 * read rectangles straight from UiSystem.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ScreenState.h"
#include "engine/core/TypeRegistry.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SlideShow.h"
#include "engine/ui/Text.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchJoystick.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/WorldFixture.h"

namespace gorrim {
namespace {

// Logs every event it takes as "<object>:<event>".
struct EventProbe : UiBehaviour {
  // The kUi bits this object takes. An event whose bit is missing passes on to the nearest parent
  // that has it.
  uint32_t mask = 0;
  // Not owned, and used by Note without a check, so it must be set before the first event arrives.
  // Probe points it at the fixture's list.
  std::vector<std::string>* log = nullptr;
  uint32_t HandledEvents() const override { return mask; }
  void Note(const char* what) { log->push_back(gameObject().name + ":" + what); }
  void OnPointerEnter(PointerEventData&) override { Note("enter"); }
  void OnPointerExit(PointerEventData&) override { Note("exit"); }
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
  void OnBeginDrag(PointerEventData&) override { Note("begindrag"); }
  void OnDrag(PointerEventData&) override { Note("drag"); }
  void OnEndDrag(PointerEventData&) override { Note("enddrag"); }
  // The joined string is a temporary that lives until the end of the statement, long enough for
  // Note to copy it. The name is that of the dragged object, giving "Target:drop Slot".
  void OnDrop(PointerEventData& e) override { Note(("drop " + e.pointerDrag->name).c_str()); }
};

// A target for actions bound by name.
struct MenuProbe : Component {
  // The -1 values can't be mistaken for an argument that the tests pass, and plain counts calls,
  // so that an action run twice shows.
  int level = -1;
  float volume = -1;
  int plain = 0;
  void startGame(int32_t l) { level = l; }
  void setVolume(float v) { volume = v; }
  void resume() { ++plain; }
};

constexpr uint32_t kAll = kUiEnter | kUiExit | kUiDown | kUiUp | kUiClick | kUiBeginDrag | kUiDrag | kUiEndDrag | kUiDrop;

class UiTest : public test::WorldFixture {
 protected:
  void SetUp() override {
    RegisterUiTypes();
    TypeRegistry::Global()
        .Register<MenuProbe>("MenuProbe")
        .Method<&MenuProbe::startGame>("startGame")
        .Method<&MenuProbe::setVolume>("setVolume")
        .Method<&MenuProbe::resume>("resume");
    UseMemoryContent();
    world().system<Gui>();
    world().system<UiSystem>();
    canvas = &world().CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
  }
  // A child with an image covering `r` (screen pixels, the canvas being the screen).
  GameObject& Box(const std::string& name, Rect r, GameObject* parent = nullptr, Rect parentRect = {}) {
    // With anchors and pivot at the parent's top-left corner, anchoredPosition is simply the
    // offset from that corner and sizeDelta is the size. A parent that isn't at the origin needs
    // its rectangle in parentRect: r.x 110 in a parent at 100 gives 10.
    GameObject& go = world().CreateObject(name, &(parent ? parent : canvas)->transform());
    auto* rt = go.AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = {r.x - parentRect.x, r.y - parentRect.y};
    rt->sizeDelta = {r.width, r.height};
    go.AddComponent<Image>();
    return go;
  }
  EventProbe* Probe(GameObject& go, uint32_t mask = kAll) {
    auto* p = go.AddComponent<EventProbe>();
    p->mask = mask;
    p->log = &events;
    return p;
  }
  // Steps one frame per move, so two calls are two separate pointer positions for the UI and not
  // one jump.
  void MoveTo(Vec2 p) {
    input().MovePointer(Gui::ToInputPosition(p));
    Step();
  }
  Input& input() { return world().system<Input>(); }
  GameObject* canvas = nullptr;
  std::vector<std::string> events;
};

using ::testing::ElementsAre;

TEST_F(UiTest, EnterExitAndClickReachTheObjectUnderThePointer) {
  Probe(Box("A", {0, 0, 100, 100}));
  Probe(Box("B", {200, 0, 100, 100}));
  Step();
  MoveTo({50, 50});
  MoveTo({250, 50});
  input().PressPointer();
  Step();
  input().ReleasePointer();
  Step();
  EXPECT_THAT(events, ElementsAre("A:enter", "A:exit", "B:enter", "B:down", "B:up", "B:click"));
}

TEST_F(UiTest, ReleasingOffThePressedObjectIsNoClick) {
  // A gets its "up" even though the pointer has left it, since the press belongs to A. B takes
  // clicks but hears nothing, because the press didn't start there.
  Probe(Box("A", {0, 0, 100, 100}), kUiDown | kUiUp | kUiClick);
  Probe(Box("B", {200, 0, 100, 100}), kUiClick);
  Step();
  MoveTo({50, 50});
  input().PressPointer();
  Step();
  MoveTo({250, 50});
  input().ReleasePointer();
  Step();
  EXPECT_THAT(events, ElementsAre("A:down", "A:up"));
}

TEST_F(UiTest, EventsBubbleToTheNearestParentThatTakesThem) {
  GameObject& panel = Box("Panel", {0, 0, 400, 400});
  // Hovering reaches the parent as well as the child, the outer one first, whereas a click goes to
  // a single taker.
  Probe(panel, kUiClick | kUiEnter);
  GameObject& icon = Box("Icon", {10, 10, 50, 50}, &panel);
  Probe(icon, kUiEnter);  // takes hovering only: the click goes to the panel
  Step();
  MoveTo({20, 20});
  input().PressPointer();
  Step();
  input().ReleasePointer();
  Step();
  EXPECT_THAT(events, ElementsAre("Panel:enter", "Icon:enter", "Panel:click"));
}

TEST_F(UiTest, DragDeliversBeginDragDropAndEndDragWithoutAClick) {
  GameObject& slot = Box("Slot", {0, 0, 100, 100});
  // The slot takes clicks too, so the missing "click" in the result shows that a drag cancels it.
  Probe(slot, kUiClick | kUiBeginDrag | kUiDrag | kUiEndDrag);
  GameObject& target = Box("Target", {300, 0, 100, 100});
  Probe(target, kUiDrop);
  // A drag icon over everything that lets the pointer through to the drop target.
  GameObject& icon = Box("DragIcon", {0, 0, 1280, 720});
  // The icon is made last and so lies on top; without this flag it would take the pointer from
  // both the slot and the target.
  icon.AddComponent<CanvasGroup>()->blocksRaycasts = false;
  Step();
  MoveTo({50, 50});
  input().PressPointer();
  Step();
  MoveTo({52, 50});  // under the threshold: no drag yet
  EXPECT_TRUE(events.empty());
  // Now 100 pixels from the press: passing the threshold gives "begindrag" and the first "drag" in
  // the same frame. The next move adds the second "drag", and the release delivers the drop before
  // "enddrag".
  MoveTo({150, 50});
  MoveTo({350, 50});
  input().ReleasePointer();
  Step();
  EXPECT_THAT(events, ElementsAre("Slot:begindrag", "Slot:drag", "Slot:drag", "Target:drop Slot", "Slot:enddrag"));
}

TEST_F(UiTest, TheTopmostGraphicTakesThePointerAndGroupsCanLetItThrough) {
  Box("Back", {0, 0, 200, 200});
  GameObject& front = Box("Front", {0, 0, 200, 200});
  Step();
  auto& ui = world().system<UiSystem>();
  EXPECT_EQ(ui.Raycast({50, 50}), &front);
  // Takes effect in the very next Raycast, with no Step between.
  front.AddComponent<CanvasGroup>()->blocksRaycasts = false;
  EXPECT_EQ(ui.Raycast({50, 50})->name, "Back");
  front.GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(ui.Raycast({500, 500}), nullptr);
}

TEST_F(UiTest, RectTransformsAnchorScaleAndNest) {
  auto& ui = world().system<UiSystem>();
  GameObject& bar = world().CreateObject("Bar", &canvas->transform());
  auto* rt = bar.AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0, 1};  // bottom left
  rt->pivot = {0, 1};
  rt->anchoredPosition = {20, -20};
  rt->sizeDelta = {300, 100};
  // The canvas is 720 high, so the bar's lower-left pivot sits at y = 720 - 20 = 700, and a height
  // of 100 puts the top at 600.
  EXPECT_EQ(ui.ScreenRect(bar), Rect(20, 600, 300, 100));

  GameObject& fill = world().CreateObject("Fill", &bar.transform());
  auto* f = fill.AddComponent<RectTransform>();
  // With anchors at opposite corners the size follows the parent and sizeDelta is added to it: 300
  // - 20 = 280 wide and 100 - 20 = 80 high.
  f->anchorMin = {0, 0};
  f->anchorMax = {1, 1};
  f->sizeDelta = {-20, -20};  // 10 pixels inside on each side
  EXPECT_EQ(ui.ScreenRect(fill), Rect(30, 610, 280, 80));

  rt->scale = {2, 2};  // about the bar's pivot (its lower-left corner)
  // The pivot stays at (20, 700), so the doubled height of 200 moves the top to 500. The child's
  // 10-pixel margin doubles as well, which puts it at (40, 520).
  EXPECT_EQ(ui.ScreenRect(bar), Rect(20, 500, 600, 200));
  EXPECT_EQ(ui.ScreenRect(fill), Rect(40, 520, 560, 160));
}

TEST_F(UiTest, CanvasesRecordTheirGraphicsInOrder) {
  GameObject& a = Box("A", {0, 0, 100, 100});
  a.GetComponent<Image>()->color = Color::Red();
  // A quarter of the 100-pixel width is drawn, which gives the 25 expected below.
  a.GetComponent<Image>()->fillAmount = 0.25f;
  GameObject& hidden = Box("Hidden", {0, 0, 10, 10});
  hidden.SetActive(false);
  GameObject& faded = Box("Faded", {100, 0, 100, 100});
  faded.AddComponent<CanvasGroup>()->alpha = 0.5f;
  Step();
  // The inactive box records nothing, leaving two commands in the order of creation. The group's
  // alpha is multiplied into the second one's colour.
  auto textures = world().system<Gui>().FindAll(GuiCommandKind::Texture);
  ASSERT_EQ(textures.size(), 2u);
  EXPECT_EQ(textures[0]->rect, Rect(0, 0, 25, 100));
  EXPECT_EQ(textures[0]->color, Color::Red());
  EXPECT_EQ(textures[1]->color, Color(1, 1, 1, 0.5f));
}

TEST_F(UiTest, ButtonActionsAreBoundByNameInSceneFiles) {
  // A target can be written as a "ref" object or as a plain name. The slider's action has no
  // "argument", so setVolume receives the slider's value.
  AddScene("menu", R"({"objects": [
    {"name": "Menu", "components": [{"type": "MenuProbe"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Start", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [100, 40]},
        {"type": "Image"},
        {"type": "Button", "onClick": [
          {"target": {"ref": "Menu"}, "method": "MenuProbe.startGame", "argument": 2},
          {"target": "Menu", "method": "MenuProbe.resume"}]}]},
      {"name": "Volume", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "anchoredPosition": [0, 100], "sizeDelta": [200, 20]},
        {"type": "Image"},
        {"type": "Slider", "onValueChanged": [{"target": "Menu", "method": "MenuProbe.setVolume"}]}]}]}]})");
  Load("menu");
  Step();
  world().system<Gui>().ClickRect(Rect(0, 0, 100, 40));
  Step(3);
  auto* menu = Get<MenuProbe>("Menu");
  EXPECT_EQ(menu->level, 2);
  EXPECT_EQ(menu->plain, 1);
  // The centre of this rectangle is x = 50 on a slider 200 wide, so the value is 50 / 200 = 0.25.
  world().system<Gui>().ClickRect(Rect(0, 100, 100, 20));  // the middle of the slider's left half
  Step(3);
  EXPECT_FLOAT_EQ(menu->volume, 0.25f);
}

TEST_F(UiTest, AButtonShowsHoverAndPressInItsImageColour) {
  GameObject& go = Box("Start", {0, 0, 200, 60});
  Image* look = go.GetComponent<Image>();
  look->color = Color(0.2f, 0.2f, 0.2f, 1);
  Button* button = go.AddComponent<Button>();
  Step();
  // Reads the first texture command of the latest frame, which is the button's image because
  // nothing else here draws one. It must be called after a Step to see a change.
  auto drawn = [&] {
    auto t = world().system<Gui>().FindAll(GuiCommandKind::Texture);
    return t.empty() ? Color() : t[0]->color;
  };
  MoveTo({300, 300});
  EXPECT_EQ(drawn(), look->color);
  MoveTo({100, 30});
  // The state colour replaces the image's own colour and isn't multiplied with it: the dark 0.2
  // grey has no effect on the result.
  EXPECT_EQ(drawn(), button->highlightedColor);
  input().PressPointer();
  Step();
  EXPECT_EQ(drawn(), button->pressedColor);
  input().ReleasePointer();
  Step();
  EXPECT_EQ(drawn(), button->highlightedColor);
  MoveTo({300, 300});
  EXPECT_EQ(drawn(), look->color);
  button->interactable = false;
  MoveTo({100, 30});
  EXPECT_EQ(drawn(), look->color) << "a button that is not interactable shows no pointer state";
}

TEST_F(UiTest, SlidesPlayByTimeMoveOnWithAnyInputAndFinishOnce) {
  // The children stand in the reverse of the "slides" list, so the playing order must come from
  // the list. It also puts One last and therefore on top.
  AddScene("intro", R"({"objects": [
    {"name": "Menu", "components": [{"type": "MenuProbe"}]},
    {"name": "Intro", "components": [{"type": "Canvas"}], "children": [
      {"name": "Slides", "components": [{"type": "SlideShow", "secondsPerSlide": 2,
        "slides": [{"ref": "Intro/Slides/One"}, {"ref": "Intro/Slides/Two"}, {"ref": "Intro/Slides/Three"}],
        "onFinished": [{"target": "Menu", "method": "MenuProbe.resume"}]}],
       "children": [{"name": "Three", "components": [{"type": "Image"}]},
                    {"name": "Two", "components": [{"type": "Image"}]},
                    {"name": "One", "components": [{"type": "Image"}]}]}]}]})");
  Load("intro");
  std::map<std::string, Ref<GameObject>> slides;
  // Keeps references to the slides by path, so they can be asked about after they are hidden. It
  // has to run again after each Load, which replaces the objects.
  auto keep = [&] {
    for (const char* n : {"One", "Two", "Three"}) slides[n] = Find(std::string("Intro/Slides/") + n);
  };
  keep();
  auto shown = [&](const char* n) { return slides[n]->activeSelf(); };
  auto* menu = Get<MenuProbe>("Menu");
  Advance(1.9f);
  EXPECT_TRUE(shown("One"));
  // 1.9 + 0.2 = 2.1 seconds, just past the 2 seconds of one slide.
  Advance(0.2f);
  EXPECT_FALSE(shown("One")) << "the first slide goes after its 2 s";
  EXPECT_TRUE(shown("Two"));
  input().PressKey(KeyCode::Space);
  Step();
  input().ReleaseKey(KeyCode::Space);
  EXPECT_FALSE(shown("Two")) << "a key moves on at once";
  input().BeginTouch(0, {10, 10});
  Step();
  input().EndTouch(0);
  EXPECT_FALSE(shown("Three")) << "so does a tap";
  EXPECT_EQ(menu->plain, 1) << "the last slide gone, the show finishes";
  Advance(3);
  EXPECT_EQ(menu->plain, 1) << "once";

  Load("intro");
  // The reload made a new MenuProbe whose count starts at 0, and the old pointer belongs to the
  // scene that was replaced.
  menu = Get<MenuProbe>("Menu");
  keep();
  Step();
  for (auto& [n, slide] : slides) slide->SetActive(false);  // a skip button
  Step();
  EXPECT_EQ(menu->plain, 1) << "slides hidden from outside finish the show too";
}

// Uses a bare World and not the UiTest fixture, whose SetUp already asks for the UiSystem.
// findSystem only looks, so nullptr means that the system isn't there yet; adding the Canvas
// brings it in.
TEST(UiSystemTest, AWorldWithACanvasHasTheUiSystem) {
  RegisterUiTypes();
  World world;
  World::Scope scope(world);
  EXPECT_EQ(world.findSystem<UiSystem>(), nullptr);
  world.CreateObject("Canvas").AddComponent<Canvas>();
  EXPECT_NE(world.findSystem<UiSystem>(), nullptr);
}

TEST_F(UiTest, BadActionBindingsRefuseTheScene) {
  struct Case {
    const char* action;
    const char* error;
  };
  // The target exists in each case, so the scene can be refused only for the method name, the
  // argument or the extra field.
  const Case cases[] = {
      {R"({"target": "Menu", "method": "Nope.startGame"})", "unknown component type \"Nope\""},
      {R"({"target": "Menu", "method": "MenuProbe.fly"})", "MenuProbe has no method \"fly\""},
      {R"({"target": "Menu", "method": "startGame"})", "must be written \"Type.method\""},
      {R"({"target": "Menu", "method": "MenuProbe.startGame", "argument": "two"})", "takes a int, got a string"},
      {R"({"target": "Menu", "method": "MenuProbe.resume", "argument": 1})", "takes no argument"},
      {R"({"target": "Menu", "method": "MenuProbe.resume", "extra": 1})", "unknown field \"extra\""},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "bad" + std::to_string(n++);
    // The action is put into an open onClick list. The three "]}" at the end close the list and
    // the Button, then the components and B, then the objects and the scene.
    AddScene(name, std::string(R"({"objects": [{"name": "Menu", "components": [{"type": "MenuProbe"}]},
      {"name": "B", "components": [{"type": "Button", "onClick": [)") +
                       c.action + "]}]}]}");
    EXPECT_FALSE(world().LoadSceneNow(name)) << c.action;
    EXPECT_TRUE(log().ContainsFragment(c.error)) << c.error;
  }
}

// A canvas laid out for 1280 x 720 in an 800 x 450 window: rectangles, fonts and a stick's
// reach shrink by 0.625, the pointer finds what is drawn, and ScreenToLocal maps back. A
// ConstantPixelSize canvas keeps its pixels.
TEST_F(UiTest, ACanvasScalesItsLayoutToTheScreenAndThePointerFollows) {
  ASSERT_TRUE(world().system<ScreenState>().SetSize(800, 450));
  // Box takes layout units here, not screen pixels, because the canvas is scaled: 1000, 600, 200
  // and 50 times 0.625 give the 625, 375, 125 and 31.25 expected below.
  GameObject& play = Box("Play", {1000, 600, 200, 50});
  auto* label = play.AddComponent<Text>();
  label->text = "Play";
  label->fontSize = 20;
  Probe(play, kUiClick);
  GameObject& stick = Box("Stick", {0, 0, 400, 400});
  stick.AddComponent<TouchJoystick>()->radius = 80;
  GameObject& fixed = world().CreateObject("Fixed");
  fixed.AddComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
  Box("Badge", {700, 0, 100, 100}, &fixed);
  Step();
  World::Scope scope(world());
  UiSystem& ui = world().system<UiSystem>();
  EXPECT_EQ(ui.ScreenRect(play), Rect(625, 375, 125, 31.25f));
  EXPECT_EQ(ui.ScreenRect(*world().Find("Fixed/Badge")), Rect(700, 0, 100, 100));
  // The way back divides by the scale: 625 / 0.625 = 1000 and 375 / 0.625 = 600.
  const Vec2 local = ui.ScreenToLocal(*canvas, {625, 375});
  EXPECT_FLOAT_EQ(local.x, 1000);
  EXPECT_FLOAT_EQ(local.y, 600);
  EXPECT_EQ(ui.LocalSize(*canvas), Vec2(1280, 720));
  const GuiCommand* text = world().system<Gui>().FindText("Play");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->style.fontSize, 13);  // 20 x 0.625, rounded
  EXPECT_EQ(text->rect, Rect(625, 375, 125, 31.25f));

  // Nothing at the unscaled place; a click on the drawn button reaches it.
  MoveTo({1100, 400});
  EXPECT_EQ(ui.Raycast({1100, 400}), nullptr);
  // Inside the drawn rectangle, which runs from 625 to 750 across and from 375 to 406.25 down.
  MoveTo({687, 390});
  input().PressPointer();
  Step();
  input().ReleasePointer();
  Step();
  EXPECT_THAT(events, ElementsAre("Play:click"));

  // The stick's 80-pixel reach is 50 screen pixels here: 25 to the right is half way.
  input().BeginTouch(1, Gui::ToInputPosition({100, 100}));
  Step();
  input().MoveTouch(1, Gui::ToInputPosition({125, 100}));
  Step(2);
  EXPECT_NEAR(input::touch::GetAxis("Horizontal"), 0.5f, 1e-3);
}

TEST_F(UiTest, TouchJoystickAndButtonFeedTheTouchLayer) {
  // Made without Box, so it has no Image of its own; the touch area comes from the RectTransform
  // alone, 400 by 400 from the top-left corner.
  GameObject& stick = world().CreateObject("Stick", &canvas->transform());
  auto* rt = stick.AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
  rt->sizeDelta = {400, 400};
  auto* joystick = stick.AddComponent<TouchJoystick>();
  joystick->radius = 50;
  GameObject& jump = Box("Jump", {1000, 500, 100, 100});
  jump.AddComponent<TouchButton>()->buttonName = "Jump";
  Step();
  World::Scope scope(world());

  // A finger lands in the stick's area and slides 25 px right and 100 px up.
  input().BeginTouch(1, Gui::ToInputPosition({200, 200}));
  Step();
  // The move is (25, -100) with y pointing down, about 103.1 long and so beyond the radius of 50.
  // Clamping keeps the direction: 25 / 103.1 = 0.2425 and 100 / 103.1 = 0.9701, with up counted as
  // positive.
  input().MoveTouch(1, Gui::ToInputPosition({225, 100}));
  Step(2);
  EXPECT_NEAR(input::touch::GetAxis("Horizontal"), 0.2425f, 1e-3);  // clamped to length 1
  EXPECT_NEAR(input::touch::GetAxis("Vertical"), 0.9701f, 1e-3);
  // The knob is drawn at the deflection.
  auto circles = world().system<Gui>().FindAll(GuiCommandKind::Texture);
  ASSERT_GE(circles.size(), 3u);
  // The knob's offset is the clamped axis times the radius, about 12.1 pixels right of the landing
  // point, not the finger's full 25.
  EXPECT_NEAR(circles[2]->rect.center().x, 200 + 0.2425f * 50, 0.1f);

  // The mouse presses the on-screen Jump button while the finger keeps steering.
  input().MovePointer(Gui::ToInputPosition({1050, 550}));
  input().PressPointer();
  Step(2);
  EXPECT_TRUE(input::touch::GetButton("Jump"));
  input().ReleasePointer();
  input().EndTouch(1);
  Step(2);
  EXPECT_FALSE(input::touch::GetButton("Jump"));
  // Lifting the finger brings the axes back to exactly 0, so an exact comparison is right here.
  EXPECT_EQ(input::touch::GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(input::touch::GetAxis("Vertical"), 0.0f);
}

}  // namespace
}  // namespace gorrim
