#pragma once
// Immediate-mode GUI: components draw and read controls in their OnGui hook with calls such
// as gui::Label(rect, text) or `if (gui::Button(rect, "Resume")) ...`.
//
// Passes. Each frame the Gui system runs the OnGui hooks several times: one Layout pass, one
// pass per input event of the frame (pointer down, drag, up, wheel, key, typed character),
// then one Repaint pass. Controls answer the event of their pass (a button returns true in
// the pass of the pointer-up that completes its click) and only the Repaint pass records
// drawing, so each control appears once per frame in commands() whatever the events were.
// Hooks must draw the same controls in every pass of a frame.
//
// Scale. The hooks lay out on a virtual screen: the screen divided by the GUI scale (`scaler`,
// GuiScale.h), so a layout made for 1280 x 720 fills a small window or a phone's large
// screen alike. Rectangles given to controls, gui::ScreenWidth/Height, event positions and
// scroll offsets are virtual pixels; what is recorded is screen pixels, fonts included.
// At 1280 x 720 the two are the same.
//
// Recording. Headless and windowed alike, each drawn thing becomes a GuiCommand (GuiTypes.h)
// in screen pixels, origin upper left, with the scale and the group and scroll offsets
// already applied and the clip rectangle of its groups. The retained UI and the touch controls record into the
// same list (Record). After World::Step, commands() is the frame's picture: the renderer
// draws it in list order after a stable sort by depth, higher depth first (lower depth on top).
//
// Pointer. Mouse buttons and the first finger drive the controls; the pointer comes from the
// world's Input system (bottom-left origin there, converted here). A button is clicked when
// the pointer goes down and later up inside it; it returns true once, in the up pass.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/gui/AssetRefs.h"
#include "engine/gui/GuiScale.h"
#include "engine/gui/GuiTypes.h"
#include "engine/input/KeyCode.h"

namespace gorrim {

enum class GuiEventType : uint8_t { Layout, MouseDown, MouseUp, MouseDrag, ScrollWheel, KeyDown, Repaint, Used };

struct GuiEvent {
  GuiEventType type = GuiEventType::Layout;
  Vec2 mousePosition{0, 0};  // GUI pixels (origin upper left)
  Vec2 delta{0, 0};          // drag motion, or wheel motion (y > 0 scrolls the content up)
  int button = 0;
  KeyCode key = KeyCode::None;
  std::string character;  // KeyDown of a typed character (UTF-8)
};

class Gui : public WorldSystem {
 public:
  static constexpr float kScrollStep = 20.0f;  // pixels per wheel notch

  explicit Gui(World& world);
  int order() const override { return 100; }
  void OnFrameBegin() override;
  bool OnGui() override;

  // The skin in use; never null (the built-in default when none was set). Every pass starts
  // with the default skin, the white tint and depth 0.
  GuiSkin& skin() { return current_ ? *current_ : default_; }
  // Makes `skin` current for the rest of this pass (null restores the default).
  void SetSkin(GuiSkin* skin) { current_ = skin; }
  GuiSkin& defaultSkin() { return default_; }
  // How the virtual screen is fitted to the real one (read at the start of each pass).
  ScreenScaler scaler;
  // Screen pixels per virtual pixel on the current screen.
  float scale() const;
  // The virtual screen's size: the screen's over scale(), rounded to whole pixels.
  Vec2 virtualSize() const;
  // A screen point (origin upper left) in virtual pixels, and a virtual rectangle on screen.
  Vec2 ScreenToGui(Vec2 screenPoint) const;
  Rect ScreenToGui(const Rect& screenRect) const;
  Rect GuiToScreen(const Rect& guiRect) const;
  Color color = Color::White();  // tint of everything drawn
  int depth = 0;                 // lower draws on top

  // The event of the running pass (Repaint outside the passes).
  const GuiEvent& event() const { return event_; }
  bool repainting() const { return event_.type == GuiEventType::Repaint; }

  // --- controls; rectangles are relative to the innermost group or scroll view ---
  void Label(const Rect& r, std::string_view text);
  void Label(const Rect& r, std::string_view text, const GuiStyle& style);
  void Box(const Rect& r, std::string_view text);
  void Box(const Rect& r, std::string_view text, const GuiStyle& style);
  bool Button(const Rect& r, std::string_view text);
  bool Button(const Rect& r, std::string_view text, const GuiStyle& style);
  // Returns the edited text: typed characters are appended while the field has keyboard
  // focus (given by a click in it, lost by a click elsewhere); Backspace removes the last
  // character. maxLength < 0: unlimited.
  std::string TextField(const Rect& r, std::string_view text, int maxLength = -1);
  // Returns the value, flipped when clicked.
  bool Toggle(const Rect& r, bool value, std::string_view text);
  // Stretches `texture` over r; null draws nothing.
  void DrawTexture(const Rect& r, const Texture* texture);
  void DrawTexture(const Rect& r, const TextureRef& texture) { DrawTexture(r, texture.get()); }
  // Fills r with a colour (times the tint).
  void DrawRect(const Rect& r, Color fill);

  // Groups: later rectangles are relative to r's corner and clipped to r. Pairs must match.
  void BeginGroup(const Rect& r);
  void EndGroup();
  // A scroll view showing `viewRect`-sized content through r: contents are offset by
  // -scroll and clipped to r. The wheel over r scrolls (within the content's extent).
  // Returns the new scroll position.
  Vec2 BeginScrollView(const Rect& r, Vec2 scroll, const Rect& viewRect);
  void EndScrollView() { EndGroup(); }

  // --- recording ---
  // Adds a finished command (layers drawing outside the GUI passes: retained UI, touch).
  void Record(GuiCommand command);
  // Everything drawn since the start of this frame (cleared each frame).
  const std::vector<GuiCommand>& commands() const { return commands_; }
  // The commands of the last completed frame.
  const std::vector<GuiCommand>& lastFrame() const { return lastFrame_; }
  // First command whose plain text contains `fragment`, or null.
  const GuiCommand* FindText(std::string_view fragment) const;
  // Commands of one kind, in drawing order.
  std::vector<const GuiCommand*> FindAll(GuiCommandKind kind) const;

  // --- tools and tests ---
  // The Input position (origin bottom left) of a screen point (origin upper left), and back.
  // Screen pixels, not virtual ones: the retained UI and recorded commands use these.
  static Vec2 ToInputPosition(Vec2 screenPoint);
  static Vec2 FromInputPosition(Vec2 inputPoint);
  // Moves the pointer to the centre of r (screen pixels, as commands() records it) and
  // presses and releases button 0 through the Input system: down in the next frame, up in
  // the one after.
  void ClickRect(const Rect& r);
  int passesLastFrame() const { return passes_; }

 private:
  struct Group {
    Vec2 offset;
    Rect clip;
  };
  void RunPass(const GuiEvent& e);
  void CollectEvents(std::vector<GuiEvent>& out) const;
  Rect ToScreen(const Rect& r) const;  // group-relative to virtual screen pixels
  // Fills in the parts every drawn command shares and scales it to the screen.
  void Finish(GuiCommand& c, const Rect& virtualRect) const;
  const Rect& clip() const;
  bool PointerIn(const Rect& screen, Vec2 p) const;
  uint64_t ControlId(GuiCommandKind kind, const Rect& screen, std::string_view text);
  void Draw(GuiCommandKind kind, const Rect& screen, std::string_view text, const GuiStyle& style, bool hover = false,
            bool active = false, bool on = false);
  // Shared click logic: true in the up pass of a completed click.
  bool Clickable(uint64_t id, const Rect& screen);

  World& world_;
  GuiSkin default_;
  GuiSkin* current_ = nullptr;
  GuiEvent event_{GuiEventType::Repaint, {}, {}, 0, KeyCode::None, {}};
  bool inPass_ = false;
  int passes_ = 0;
  std::vector<Group> groups_;
  Rect screen_;      // the virtual screen of the running pass
  float scale_ = 1;  // the running pass's scale()
  std::unordered_map<uint64_t, int> idUses_;
  uint64_t hot_ = 0;       // control holding the pointer since its down event
  uint64_t keyboard_ = 0;  // control with keyboard focus
  std::vector<GuiCommand> commands_, lastFrame_;
};

namespace gui {
// Facade through the current world.
Gui& System();
inline GuiSkin& skin() { return System().skin(); }
inline void SetSkin(GuiSkin* skin) { System().SetSkin(skin); }
inline const GuiEvent& event() { return System().event(); }
inline void Label(const Rect& r, std::string_view text) { System().Label(r, text); }
inline void Label(const Rect& r, std::string_view text, const GuiStyle& style) { System().Label(r, text, style); }
inline void Box(const Rect& r, std::string_view text) { System().Box(r, text); }
inline bool Button(const Rect& r, std::string_view text) { return System().Button(r, text); }
inline std::string TextField(const Rect& r, std::string_view text, int maxLength = -1) {
  return System().TextField(r, text, maxLength);
}
inline bool Toggle(const Rect& r, bool value, std::string_view text) { return System().Toggle(r, value, text); }
inline void DrawTexture(const Rect& r, const Texture* t) { System().DrawTexture(r, t); }
inline void DrawTexture(const Rect& r, const TextureRef& t) { System().DrawTexture(r, t); }
inline void BeginGroup(const Rect& r) { System().BeginGroup(r); }
inline void EndGroup() { System().EndGroup(); }
inline Vec2 BeginScrollView(const Rect& r, Vec2 scroll, const Rect& view) { return System().BeginScrollView(r, scroll, view); }
inline void EndScrollView() { System().EndScrollView(); }
// The virtual screen's size (Gui::virtualSize: the screen's size over the GUI scale, so
// 1280 x 720 on a screen of that shape).
int ScreenWidth();
int ScreenHeight();
// Draws `texture` at its own pixel size centred on the screen: x = W div 2 - w div 2,
// y = H div 2 - h div 2 (integer halving, truncating). Null draws nothing.
void DrawTextureCentred(const Texture* texture);
}  // namespace gui

}  // namespace gorrim
