#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/ScreenState.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiAssets.h"
#include "engine/input/Input.h"
#include "tests/support/WorldFixture.h"

namespace gorrim {
namespace {

// Runs a drawing function in every GUI pass.
struct GuiProbe : Component {
  std::function<void()> draw;
  void OnGui() override {
    if (draw) draw();
  }
};

class GuiTest : public test::WorldFixture {
 protected:
  void SetUp() override {
    UseMemoryContent();
    world().system<Gui>();
    probe = world().CreateObject("Probe").AddComponent<GuiProbe>();
  }
  Gui& gui() { return world().system<Gui>(); }
  Input& input() { return world().system<Input>(); }
  // Pointer down at `down` (screen pixels) in one frame, up at `up` in the next.
  void PressAndRelease(Vec2 down, Vec2 up) {
    input().MovePointer(Gui::ToInputPosition(down));
    input().PressPointer();
    Step();
    input().MovePointer(Gui::ToInputPosition(up));
    input().ReleasePointer();
    Step();
  }
  GuiProbe* probe = nullptr;
};

TEST_F(GuiTest, ButtonReturnsTrueOnceForAPressAndReleaseInsideIt) {
  const Rect button(100, 100, 200, 50);
  int clicks = 0;
  probe->draw = [&] { clicks += gui::Button(button, "Resume") ? 1 : 0; };
  Step();
  gui().ClickRect(button);
  Step(4);
  EXPECT_EQ(clicks, 1);
  // Drawn once per frame, however many passes the frame's events made.
  EXPECT_EQ(gui().FindAll(GuiCommandKind::Button).size(), 1u);
  EXPECT_EQ(gui().FindText("Resume")->rect, button);
}

// A menu's buttons slide in: one that moves a little between the pointer's down and up is
// still clicked; identical buttons of one pass (a list's "Use" per row) stay apart.
TEST_F(GuiTest, AMovingButtonIsClickedAndIdenticalButtonsStayApart) {
  float x = 100;
  int clicks = 0;
  probe->draw = [&] { clicks += gui::Button(Rect(x, 100, 200, 50), "Play") ? 1 : 0; };
  input().MovePointer(Gui::ToInputPosition({180, 120}));
  input().PressPointer();
  Step();
  x = 97.5f;
  input().ReleasePointer();
  Step();
  EXPECT_EQ(clicks, 1);

  int rows[3] = {0, 0, 0};
  probe->draw = [&] {
    for (int i = 0; i < 3; ++i) rows[i] += gui::Button(Rect(400, 100 + 40.0f * i, 50, 30), "Use") ? 1 : 0;
  };
  for (int i : {2, 1}) PressAndRelease({420, 110 + 40.0f * i}, {420, 110 + 40.0f * i});
  EXPECT_EQ(rows[0], 0);
  EXPECT_EQ(rows[1], 1);
  EXPECT_EQ(rows[2], 1);
}

TEST_F(GuiTest, PressOrReleaseOutsideTheButtonIsNoClick) {
  const Rect button(100, 100, 200, 50);
  struct Case {
    Vec2 down, up;
    int clicks;
  };
  const Case cases[] = {
      {{150, 120}, {160, 130}, 1},  // inside, inside
      {{150, 120}, {500, 500}, 0},  // dragged off before release
      {{500, 500}, {150, 120}, 0},  // pressed elsewhere, released on it
  };
  for (const Case& c : cases) {
    int clicks = 0;
    probe->draw = [&] { clicks += gui::Button(button, "Go") ? 1 : 0; };
    PressAndRelease(c.down, c.up);
    Step();
    EXPECT_EQ(clicks, c.clicks) << "down " << c.down.x << "," << c.down.y;
  }
}

TEST_F(GuiTest, OverlappingButtonsGiveTheClickToTheFirstDrawn) {
  int first = 0, second = 0;
  probe->draw = [&] {
    first += gui::Button(Rect(0, 0, 100, 100), "A") ? 1 : 0;
    second += gui::Button(Rect(50, 50, 100, 100), "B") ? 1 : 0;
  };
  PressAndRelease({75, 75}, {75, 75});
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST_F(GuiTest, RichTextColourTagsSplitTheLabelIntoRuns) {
  probe->draw = [] { gui::Label(Rect(0, 0, 200, 30), "HP <color=lime>30</color> % <color=#FF000080>low</color>"); };
  Step();
  const GuiCommand* label = gui().FindText("HP 30 % low");
  ASSERT_NE(label, nullptr);
  ASSERT_EQ(label->runs.size(), 4u);
  EXPECT_EQ(label->runs[0].text, "HP ");
  EXPECT_EQ(label->runs[0].color, Color::White());
  EXPECT_EQ(label->runs[1].text, "30");
  EXPECT_EQ(label->runs[1].color, Color(0, 1, 0, 1));
  EXPECT_EQ(label->runs[3].color, Color(1, 0, 0, 128.0f / 255.0f));
  EXPECT_EQ(label->text.find("<color=lime>"), 3u);
}

TEST_F(GuiTest, RichTextOffOrUnknownTagsKeepTheText) {
  GuiStyle plain;
  plain.richText = false;
  probe->draw = [&] {
    gui::Label(Rect(0, 0, 10, 10), "<color=lime>raw</color>", plain);
    gui::Label(Rect(0, 20, 10, 10), "a <u>b</u> <color=nosuch>c</color>");
  };
  Step();
  EXPECT_NE(gui().FindText("<color=lime>raw</color>"), nullptr);
  const GuiCommand* mixed = gui().FindText("a <u>b</u> c");
  ASSERT_NE(mixed, nullptr);
  EXPECT_EQ(mixed->runs.back().color, Color::White());
}

TEST_F(GuiTest, GroupsAndScrollViewsOffsetAndClipTheirContents) {
  Vec2 scroll{0, 0};
  int clicks = 0;
  probe->draw = [&] {
    gui::BeginGroup(Rect(100, 50, 400, 400));
    gui::Label(Rect(10, 10, 50, 20), "in group");
    scroll = gui::BeginScrollView(Rect(0, 100, 200, 100), scroll, Rect(0, 0, 200, 1000));
    clicks += gui::Button(Rect(0, 150, 100, 30), "row") ? 1 : 0;
    gui::EndScrollView();
    gui::EndGroup();
    gui::Label(Rect(10, 10, 50, 20), "outside");
  };
  Step();
  EXPECT_EQ(gui().FindText("in group")->rect, Rect(110, 60, 50, 20));
  EXPECT_EQ(gui().FindText("outside")->rect, Rect(10, 10, 50, 20));
  const GuiCommand* row = gui().FindText("row");
  EXPECT_EQ(row->rect, Rect(100, 300, 100, 30));  // below the view: clipped away
  EXPECT_EQ(row->clip, Rect(100, 150, 200, 100));

  // Clicking where the row would be drawn without clipping does nothing.
  PressAndRelease({120, 310}, {120, 310});
  EXPECT_EQ(clicks, 0);

  // Five wheel notches scroll the content up by 100 pixels; now the row is inside the view.
  input().MovePointer(Gui::ToInputPosition({150, 200}));
  input().Scroll(-5);
  Step();
  EXPECT_EQ(scroll.y, 100.0f);
  Step();
  EXPECT_EQ(gui().FindText("row")->rect, Rect(100, 200, 100, 30));
  PressAndRelease({120, 210}, {120, 210});
  EXPECT_EQ(clicks, 1);

  // Scrolling stops at the end of the content.
  input().Scroll(-200);
  Step(2);
  EXPECT_EQ(scroll.y, 900.0f);
}

TEST_F(GuiTest, TextFieldTakesTypedTextWhileFocused) {
  std::string name = "Ann";
  probe->draw = [&] { name = gui::TextField(Rect(0, 0, 200, 30), name, 5); };
  input().TypeText("x");
  Step();
  EXPECT_EQ(name, "Ann");  // not focused yet
  PressAndRelease({10, 10}, {10, 10});
  input().TypeText("ié!!");
  Step();
  EXPECT_EQ(name, "Annié");  // cut at five characters
  input().TapKey(KeyCode::Backspace);
  Step(2);
  EXPECT_EQ(name, "Anni");
  EXPECT_TRUE(gui().FindText("Anni")->active);
  PressAndRelease({500, 500}, {500, 500});
  input().TypeText("z");
  Step();
  EXPECT_EQ(name, "Anni");
}

// A world nobody looks at (a dedicated host) turns the GUI passes off: no OnGui hook runs,
// a click on a drawn button does nothing and the frame records nothing, while the other
// hooks go on; turned on again, the next frame draws and clicks as before.
TEST_F(GuiTest, AWorldWithoutGuiPassesRunsNoOnGuiHookAndRecordsNothing) {
  struct Ticker : Component {
    int updates = 0;
    void OnUpdate() override { ++updates; }
  };
  auto* ticker = world().CreateObject("Ticker").AddComponent<Ticker>();
  const Rect button(100, 100, 200, 50);
  int passes = 0, clicks = 0;
  probe->draw = [&] {
    ++passes;
    clicks += gui::Button(button, "Resume") ? 1 : 0;
  };
  Step();
  ASSERT_EQ(gui().FindAll(GuiCommandKind::Button).size(), 1u);

  world().guiPasses = false;
  passes = 0;
  const int updatesBefore = ticker->updates;
  PressAndRelease(button.center(), button.center());
  Step(2);
  EXPECT_EQ(passes, 0);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(gui().commands().empty()) << "the frame before turning the passes off is not left to draw";
  EXPECT_EQ(ticker->updates, updatesBefore + 4);

  world().guiPasses = true;
  Step();
  EXPECT_GT(passes, 0);
  EXPECT_EQ(gui().FindAll(GuiCommandKind::Button).size(), 1u);
  gui().ClickRect(button);
  Step(2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(GuiTest, TintDepthAndSkinResetEveryPass) {
  GuiSkin big;
  big.label.fontSize = 40;
  probe->draw = [&] {
    gui::Label(Rect(0, 0, 10, 10), "first");
    gui::System().color = Color(1, 0, 0, 0.5f);
    gui::System().depth = 3;
    gui::SetSkin(&big);
    gui::Label(Rect(0, 0, 10, 10), "second");
  };
  Step(2);
  const GuiCommand* first = gui().FindText("first");
  EXPECT_EQ(first->color, Color::White());
  EXPECT_EQ(first->depth, 0);
  EXPECT_EQ(first->style.fontSize, 12);
  const GuiCommand* second = gui().FindText("second");
  EXPECT_EQ(second->color, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(second->depth, 3);
  EXPECT_EQ(second->style.fontSize, 40);
}

TEST_F(GuiTest, SkinsAndTexturesLoadFromContentAndAreShared) {
  content->AddText("skins/hud.json", R"({"label": {"fontSize": 22, "alignment": "MiddleLeft", "textColor": "#FFCC00"}})");
  content->AddText("skins/bad.json", R"({"label": {"fontSize": "big"}})");
  content->AddText("textures/mark.json", R"({"width": 31, "height": 31, "color": "#FF00FF", "shape": "Cross"})");
  World::Scope scope(world());
  GuiSkinRef a("hud"), b("hud");
  ASSERT_NE(a.get(), nullptr);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(a.get()->label.fontSize, 22);
  EXPECT_EQ(a.get()->label.alignment, TextAnchor::MiddleLeft);
  EXPECT_EQ(a.get()->button.alignment, TextAnchor::MiddleCenter);  // default kept

  EXPECT_EQ(GuiSkinRef("bad").get(), nullptr);
  EXPECT_TRUE(log().ContainsFragment("skins/bad.json: label: fontSize: expected an integer"));
  EXPECT_EQ(GuiSkinRef("missing").get(), nullptr);

  const Texture* mark = TextureRef("mark").get();
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->width, 31);
  EXPECT_EQ(mark->shape, TextureShape::Cross);
}

TEST_F(GuiTest, AssetFieldsRefuseNamesThatLeaveTheirFolder) {
  for (const char* name : {"../secret", "a//b", "/abs", "a/./b", "sp ace"}) {
    TextureRef t;
    ReadContext ctx;
    std::string error;
    EXPECT_FALSE(FieldCodec<TextureRef>::Read(t, Json(name), ctx, error)) << name;
  }
  GuiSkinRef s("x");
  ReadContext ctx;
  std::string error;
  EXPECT_TRUE(FieldCodec<GuiSkinRef>::Read(s, Json(nullptr), ctx, error));
  EXPECT_TRUE(s.empty());
}

struct ScaleCase {
  int width, height;
  ScreenMatchMode mode;
  float factor;
};

// The factor for the shapes the game meets: the reference itself, a small window, a wide
// phone, a 4:3 window (where the two modes part) and a portrait screen.
TEST(ScreenScalerTest, FitsTheReferenceByHeightOrByTheSmallerRatio) {
  const ScaleCase cases[] = {
      {1280, 720, ScreenMatchMode::SmallerRatio, 1.0f},        {1280, 720, ScreenMatchMode::MatchHeight, 1.0f},
      {800, 450, ScreenMatchMode::SmallerRatio, 0.625f},       {2400, 1080, ScreenMatchMode::SmallerRatio, 1.5f},
      {2400, 1080, ScreenMatchMode::MatchHeight, 1.5f},        {1024, 768, ScreenMatchMode::SmallerRatio, 0.8f},
      {1024, 768, ScreenMatchMode::MatchHeight, 768.0f / 720}, {720, 1280, ScreenMatchMode::SmallerRatio, 0.5625f},
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_FLOAT_EQ((ScreenScaler{{1280, 720}, c.mode}.Factor(c.width, c.height)), c.factor);
  }
  // A reference with no area (a bad scene value) or an empty screen scales nothing.
  EXPECT_EQ((ScreenScaler{{0, 720}, ScreenMatchMode::SmallerRatio}.Factor(800, 450)), 1.0f);
  EXPECT_EQ((ScreenScaler{{1280, NAN}, ScreenMatchMode::MatchHeight}.Factor(800, 450)), 1.0f);
  EXPECT_EQ(ScreenScaler{}.Factor(0, 450), 1.0f);
}

struct ScreenCase {
  int width, height;
  float scale;
  Vec2 virtualSize;
};

// A layout made for 1280 x 720 on a small window and on a large phone screen: the hooks see
// the virtual screen, the commands land scaled on the real one, fonts and group clips
// included, and a click where the button is drawn is a click on it.
TEST_F(GuiTest, TheLayoutIsScaledToTheScreenAndClicksLandWhereItIsDrawn) {
  const ScreenCase cases[] = {{800, 450, 0.625f, {1280, 720}}, {2400, 1080, 1.5f, {1600, 720}}};
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    ASSERT_TRUE(world().system<ScreenState>().SetSize(c.width, c.height));
    int clicks = 0;
    Vec2 seen{0, 0}, pointer{0, 0};
    probe->draw = [&] {
      seen = {static_cast<float>(gui::ScreenWidth()), static_cast<float>(gui::ScreenHeight())};
      pointer = gui::event().mousePosition;
      gui::BeginGroup(Rect(960, 560, 320, 160));  // the lower-right corner of the layout
      clicks += gui::Button(Rect(40, 40, 200, 50), "Play") ? 1 : 0;
      gui::EndGroup();
    };
    Step();
    World::Scope scope(world());  // the pointer's y flips over this world's screen
    EXPECT_EQ(seen, c.virtualSize);
    ASSERT_NE(gui().FindText("Play"), nullptr);
    const GuiCommand play = *gui().FindText("Play");
    const float s = c.scale;
    EXPECT_EQ(play.rect, Rect(1000 * s, 600 * s, 200 * s, 50 * s));
    EXPECT_EQ(play.clip, Rect(960 * s, 560 * s, 320 * s, 160 * s));
    EXPECT_EQ(play.style.fontSize, static_cast<int>(std::lround(12 * s)));
    EXPECT_FLOAT_EQ(play.scale, s);
    EXPECT_LE(play.rect.xMax(), static_cast<float>(c.width));
    EXPECT_LE(play.rect.yMax(), static_cast<float>(c.height));

    // A press at the button's unscaled place misses it; the pointer reads in layout pixels.
    PressAndRelease({1100, 625}, {1100, 625});
    EXPECT_EQ(clicks, 0);
    gui().ClickRect(play.rect);
    Step(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(pointer.x, 1100, 0.01f);
    EXPECT_NEAR(pointer.y, 625, 0.01f);
  }
}

TEST_F(GuiTest, CentredTextureTruncatesOddSizes) {
  world().system<Gui>();
  const Texture& mark = world().system<GuiAssets>().AddTexture({"mark", 31, 31, Color::White(), TextureShape::Cross, 2});
  probe->draw = [&] { gui::DrawTextureCentred(&mark); };
  Step();
  auto textures = gui().FindAll(GuiCommandKind::Texture);
  ASSERT_EQ(textures.size(), 1u);
  EXPECT_EQ(textures[0]->rect, Rect(640 - 15, 360 - 15, 31, 31));
}

}  // namespace
}  // namespace gorrim
