/*
 * Runs an immediate-mode GUI: OnGui turns the frame's input into events and runs the world's GUI
 * hooks once for each, with Layout first and Repaint last. Controls called by the hooks react to
 * event_ and mark it Used when they take it; inside a pass, their drawing is recorded in commands_
 * during Repaint only. hot_ (the pressed control) and keyboard_ (the text field with focus) hold
 * ids between passes and frames, so a control must get the same id each time. Layout is in virtual
 * pixels, which Finish turns into screen pixels.
 */
#include "engine/gui/Gui.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/core/ScreenState.h"
#include "engine/gui/GuiAssets.h"
#include "engine/input/Input.h"

namespace gorrim {

namespace {

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

uint64_t FloatBits(float f) {
  uint32_t u;
  static_assert(sizeof u == sizeof f);
  __builtin_memcpy(&u, &f, sizeof u);
  return u;
}

// Splits typed text into UTF-8 characters.
std::vector<std::string> Characters(const std::string& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte tells the length: 0xC3 >> 5 is 6, so "é" (C3 A9) takes two bytes. A stray
    // continuation byte counts as one character, and substr cuts a sequence that runs past the
    // end.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

// Removes a whole UTF-8 character from the end. For "aé" (61 C3 A9) it drops A9, a continuation
// byte, then C3, and leaves "a".
void PopCharacter(std::string& s) {
  while (!s.empty()) {
    auto c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;  // stop after removing the lead byte
  }
}

}  // namespace

Gui::Gui(World& world) : world_(world) {}

// Input measures y from the bottom and the GUI from the top, so the same flip serves both ways: at
// height 600, y 100 becomes 500 and 500 becomes 100.
Vec2 Gui::ToInputPosition(Vec2 p) { return {p.x, static_cast<float>(Screen::height()) - p.y}; }
Vec2 Gui::FromInputPosition(Vec2 p) { return {p.x, static_cast<float>(Screen::height()) - p.y}; }

float Gui::scale() const {
  const ScreenState* s = world_.findSystem<ScreenState>();
  const int w = s ? s->width() : ScreenState::kDefaultWidth, h = s ? s->height() : ScreenState::kDefaultHeight;
  const float f = scaler.Factor(w, h);
  // Callers divide by this, so a zero, negative or non-finite factor falls back to 1.
  return f > 0 && std::isfinite(f) ? f : 1.0f;
}

// The screen's size in layout units: 1920x1080 at a factor of 1.5 gives 1280x720.
Vec2 Gui::virtualSize() const {
  const ScreenState* s = world_.findSystem<ScreenState>();
  const int w = s ? s->width() : ScreenState::kDefaultWidth, h = s ? s->height() : ScreenState::kDefaultHeight;
  const float f = scale();
  return {std::round(static_cast<float>(w) / f), std::round(static_cast<float>(h) / f)};
}

Vec2 Gui::ScreenToGui(Vec2 p) const {
  // Inside a pass the scale fixed by OnGui applies, so conversions agree with the layout even if
  // the screen or scaler changes midway.
  const float f = inPass_ ? scale_ : scale();
  return {p.x / f, p.y / f};
}

Rect Gui::ScreenToGui(const Rect& r) const {
  const float f = inPass_ ? scale_ : scale();
  return {r.x / f, r.y / f, r.width / f, r.height / f};
}

Rect Gui::GuiToScreen(const Rect& r) const {
  const float f = inPass_ ? scale_ : scale();
  return {r.x * f, r.y * f, r.width * f, r.height * f};
}

void Gui::OnFrameBegin() {
  // The finished frame's commands stay readable in lastFrame_ while the new list fills.
  lastFrame_.swap(commands_);
  commands_.clear();
}

// Lists downs, drags and ups in that order, so a press and release within one frame still make a
// click. Uses scale_, which OnGui must set first.
void Gui::CollectEvents(std::vector<GuiEvent>& out) const {
  const Input* in = world_.findSystem<Input>();
  if (!in) return;
  // Positions and motion in virtual pixels, as the controls' rectangles are.
  const float f = scale_;
  const Vec2 pointer = FromInputPosition(in->mousePosition()) / f;
  for (int b = 0; b < 3; ++b)
    if (in->GetMouseButtonDown(b)) out.push_back({GuiEventType::MouseDown, pointer, {}, b, KeyCode::None, {}});
  const Vec2 d = in->pointerDelta();
  if ((d.x != 0 || d.y != 0) && (in->GetMouseButton(0) || in->GetMouseButton(1)))
    out.push_back({GuiEventType::MouseDrag, pointer, Vec2{d.x, -d.y} / f, 0, KeyCode::None, {}});
  for (int b = 0; b < 3; ++b)
    if (in->GetMouseButtonUp(b)) out.push_back({GuiEventType::MouseUp, pointer, {}, b, KeyCode::None, {}});
  // The first finger acts as the pointer on touch screens.
  if (!in->touches().empty()) {
    // Only the began, moved and ended phases make events, always as button 0.
    const Touch& t = in->touches().front();
    const Vec2 p = FromInputPosition(t.position) / f;
    if (t.phase == TouchPhase::Began) out.push_back({GuiEventType::MouseDown, p, {}, 0, KeyCode::None, {}});
    if (t.phase == TouchPhase::Moved)
      out.push_back({GuiEventType::MouseDrag, p, Vec2{t.deltaPosition.x, -t.deltaPosition.y} / f, 0, KeyCode::None, {}});
    if (t.phase == TouchPhase::Ended) out.push_back({GuiEventType::MouseUp, p, {}, 0, KeyCode::None, {}});
  }
  const Vec2 wheel = in->mouseScrollDelta();
  // The sign is turned so that a wheel y of -1 becomes +1 and raises scroll.y in BeginScrollView.
  // It counts wheel steps, not pixels, so it isn't divided by the scale.
  if (wheel.y != 0) out.push_back({GuiEventType::ScrollWheel, pointer, {0, -wheel.y}, 0, KeyCode::None, {}});
  // Stops before the mouse buttons, which were reported above. A typed letter can make two events,
  // one with its key and one with its character; text fields insert only the latter.
  for (size_t k = 1; k < static_cast<size_t>(KeyCode::Mouse0); ++k) {
    auto key = static_cast<KeyCode>(k);
    if (in->GetKeyDown(key)) out.push_back({GuiEventType::KeyDown, pointer, {}, 0, key, {}});
  }
  // Control characters and DEL are dropped, so Backspace reaches a text field as a key and is not
  // inserted as text.
  for (std::string& c : Characters(in->inputString()))
    if (static_cast<unsigned char>(c[0]) >= 0x20 && c != "\x7f")
      out.push_back({GuiEventType::KeyDown, pointer, {}, 0, KeyCode::None, std::move(c)});
}

bool Gui::OnGui() {
  // One scale for the whole frame: every pass must see the same layout.
  scale_ = scale();
  std::vector<GuiEvent> events;
  events.push_back({GuiEventType::Layout, {}, {}, 0, KeyCode::None, {}});
  CollectEvents(events);
  const Input* in = world_.findSystem<Input>();
  // Without an Input the pointer sits at (-1, -1), outside the screen, so nothing is hovered.
  GuiEvent repaint{
      GuiEventType::Repaint, in ? FromInputPosition(in->mousePosition()) / scale_ : Vec2{-1, -1}, {}, 0, KeyCode::None, {}};
  events.push_back(repaint);
  passes_ = 0;
  for (const GuiEvent& e : events) {
    RunPass(e);
    // A released pointer that no control took leaves nothing held.
    if (e.type == GuiEventType::MouseUp) hot_ = 0;
  }
  // Undoes what the hooks did to event_, so a control called between passes sees Repaint and not a
  // half-used event.
  event_ = repaint;
  return true;
}

void Gui::RunPass(const GuiEvent& e) {
  ++passes_;
  event_ = e;
  current_ = nullptr;
  // Colour and depth start afresh, so what one pass's hooks set doesn't leak into the next.
  color = Color::White();
  depth = 0;
  const Vec2 size = virtualSize();
  screen_ = Rect(0, 0, size.x, size.y);
  groups_.clear();
  // Identical controls are numbered from 0 again in each pass; otherwise their ids would change
  // between the pointer's down and up.
  idUses_.clear();
  inPass_ = true;
  world_.RunGuiHooks();
  inPass_ = false;
  if (!groups_.empty()) world_.log().Warning("GUI: a group or scroll view was begun and not ended in an OnGui hook");
  // A group left open would shift and clip the controls of code that runs after this pass.
  groups_.clear();
}

// The top group's offset already includes its parents. With a group at (10, 10) and another at (5,
// 5) inside it, the offset is (15, 15) and a control at (1, 1) lands at (16, 16). The result is
// still in virtual pixels.
Rect Gui::ToScreen(const Rect& r) const {
  if (groups_.empty()) return r;
  const Vec2 o = groups_.back().offset;
  return {r.x + o.x, r.y + o.y, r.width, r.height};
}

const Rect& Gui::clip() const { return groups_.empty() ? screen_ : groups_.back().clip; }

// Testing the clip as well keeps a control that is scrolled out of view from taking the pointer.
bool Gui::PointerIn(const Rect& screen, Vec2 p) const { return screen.Contains(p) && clip().Contains(p); }

uint64_t Gui::ControlId(GuiCommandKind kind, const Rect& s, std::string_view text) {
  // Not the position: a control that slides (a menu's buttons easing in) stays the same
  // control between the pointer's down and up, and a text field keeps its focus.
  uint64_t h = HashName(text);
  h = Mix(h, static_cast<uint64_t>(kind));
  h = Mix(h, FloatBits(s.width));
  h = Mix(h, FloatBits(s.height));
  // Identical controls in one pass are told apart by their order (spread over the bits:
  // 0 and 1 alone would differ in the lowest bit only, which the mark below sets).
  const auto n = static_cast<uint64_t>(idUses_[h]++);
  // The low bit keeps an id from being 0, which means "no control" in hot_ and keyboard_. Two
  // "Buy" buttons of one size get n = 0 and 1, so hooks must call identical controls in the same
  // order in every pass.
  return Mix(h, n * 0x9e3779b97f4a7c15ull) | 1u;
}

void Gui::Draw(GuiCommandKind kind, const Rect& screen, std::string_view text, const GuiStyle& style, bool hover, bool active,
               bool on) {
  // A frame has a pass for each event, and recording in all of them would draw the control several
  // times. Outside a pass the command is recorded at once.
  if (inPass_ && !repainting()) return;
  GuiCommand c;
  c.kind = kind;
  c.text = std::string(text);
  c.runs = style.richText ? ParseRichText(c.text, style.textColor) : std::vector<TextRun>{{c.text, style.textColor}};
  if (c.text.empty()) c.runs.clear();
  for (const TextRun& r : c.runs) c.plainText += r.text;
  c.style = style;
  c.color = color;
  // Needs c.style in place, because it scales the font size there.
  Finish(c, screen);
  c.hover = hover;
  c.active = active;
  c.on = on;
  commands_.push_back(std::move(c));
}

// Moves a command to screen pixels and stamps depth, clip and scale on it. At a factor of 1.5 a
// font size of 14 becomes 21; a size that would round to 0 is held at 1. Outside any group the
// clip is left as it was.
void Gui::Finish(GuiCommand& c, const Rect& virtualRect) const {
  const float f = inPass_ ? scale_ : scale();
  auto scaled = [f](const Rect& r) { return Rect{r.x * f, r.y * f, r.width * f, r.height * f}; };
  c.rect = scaled(virtualRect);
  c.depth = depth;
  if (!groups_.empty()) c.clip = scaled(groups_.back().clip);
  // The text grows and shrinks with its box, so it fits the box as it does at the
  // reference size instead of overflowing it or being clipped.
  if (f != 1.0f) c.style.fontSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(c.style.fontSize) * f)));
  c.scale = f;
}

// Takes a command as it stands, with no scaling and no check for Repaint. Runs are built only if
// the command has none, and plainText is filled so that FindText can see it.
void Gui::Record(GuiCommand command) {
  if (command.plainText.empty() && !command.text.empty()) {
    if (command.runs.empty())
      command.runs = command.style.richText ? ParseRichText(command.text, command.style.textColor)
                                            : std::vector<TextRun>{{command.text, command.style.textColor}};
    for (const TextRun& r : command.runs) command.plainText += r.text;
  }
  commands_.push_back(std::move(command));
}

void Gui::Label(const Rect& r, std::string_view text) { Label(r, text, skin().label); }
void Gui::Label(const Rect& r, std::string_view text, const GuiStyle& style) {
  Draw(GuiCommandKind::Label, ToScreen(r), text, style);
}
void Gui::Box(const Rect& r, std::string_view text) { Box(r, text, skin().box); }
void Gui::Box(const Rect& r, std::string_view text, const GuiStyle& style) {
  Draw(GuiCommandKind::Box, ToScreen(r), text, style);
}

// A click is a left press and release on the same control, reported on the release. The release
// goes to the pressed control wherever the pointer is, so sliding off before letting go cancels
// the click but still uses up the event.
bool Gui::Clickable(uint64_t id, const Rect& s) {
  switch (event_.type) {
    case GuiEventType::MouseDown:
      if (event_.button == 0 && PointerIn(s, event_.mousePosition)) {
        hot_ = id;
        event_.type = GuiEventType::Used;
      }
      return false;
    case GuiEventType::MouseUp:
      if (hot_ == id && event_.button == 0) {
        hot_ = 0;
        const bool inside = PointerIn(s, event_.mousePosition);
        event_.type = GuiEventType::Used;
        return inside;
      }
      return false;
    default: return false;
  }
}

bool Gui::Button(const Rect& r, std::string_view text) { return Button(r, text, skin().button); }
bool Gui::Button(const Rect& r, std::string_view text, const GuiStyle& style) {
  const Rect s = ToScreen(r);
  // Taken in every pass, even those the button ignores, because each call counts towards the
  // numbering of identical controls.
  const uint64_t id = ControlId(GuiCommandKind::Button, s, text);
  const bool clicked = Clickable(id, s);
  Draw(GuiCommandKind::Button, s, text, style, PointerIn(s, event_.mousePosition), hot_ == id);
  return clicked;
}

// Returns the new value in the pass of the release. The caller must store it and pass it back, or
// the Repaint pass draws the old one.
bool Gui::Toggle(const Rect& r, bool value, std::string_view text) {
  const Rect s = ToScreen(r);
  const uint64_t id = ControlId(GuiCommandKind::Toggle, s, text);
  if (Clickable(id, s)) value = !value;
  Draw(GuiCommandKind::Toggle, s, text, skin().toggle, PointerIn(s, event_.mousePosition), hot_ == id, value);
  return value;
}

// Returns the edited text for the caller to pass back. Characters typed in one frame arrive in
// separate passes, each building on the text stored after the one before.
std::string Gui::TextField(const Rect& r, std::string_view text, int maxLength) {
  const Rect s = ToScreen(r);
  // The id leaves the text out: it changes while typing.
  const uint64_t id = ControlId(GuiCommandKind::TextField, s, {});
  std::string value(text);
  if (event_.type == GuiEventType::MouseDown && event_.button == 0) {
    if (PointerIn(s, event_.mousePosition)) {
      keyboard_ = id;
      event_.type = GuiEventType::Used;
    } else if (keyboard_ == id) {
      // The press isn't marked Used, so the control under the pointer can still take it.
      keyboard_ = 0;
    }
  } else if (event_.type == GuiEventType::KeyDown && keyboard_ == id) {
    if (event_.key == KeyCode::Backspace) {
      PopCharacter(value);
      event_.type = GuiEventType::Used;
    } else if (!event_.character.empty()) {
      // The limit counts characters, not bytes: "aé" is 3 bytes but 2 characters, so a limit of 3
      // leaves room for one more. A negative limit means none. At the limit the key press is still
      // used up.
      if (maxLength < 0 || static_cast<int>(Characters(value).size()) < maxLength) value += event_.character;
      event_.type = GuiEventType::Used;
    }
  }
  GuiStyle style = skin().textField;
  // Markup typed by the user is shown as typed instead of being parsed.
  style.richText = false;
  Draw(GuiCommandKind::TextField, s, value, style, PointerIn(s, event_.mousePosition), keyboard_ == id);
  return value;
}

void Gui::DrawTexture(const Rect& r, const Texture* texture) {
  if (!texture || (inPass_ && !repainting())) return;
  GuiCommand c;
  c.kind = GuiCommandKind::Texture;
  c.color = color;
  Finish(c, ToScreen(r));
  c.texture = *texture;
  commands_.push_back(std::move(c));
}

void Gui::DrawRect(const Rect& r, Color fill) {
  if (inPass_ && !repainting()) return;
  GuiCommand c;
  c.kind = GuiCommandKind::Texture;
  c.rect = ToScreen(r);
  // The fill is tinted by the current colour: alpha 0.5 under a colour of alpha 0.5 gives 0.25.
  c.color = Color(fill.r * color.r, fill.g * color.g, fill.b * color.b, fill.a * color.a);
  Finish(c, ToScreen(r));
  c.texture.name.clear();
  commands_.push_back(std::move(c));
}

void Gui::BeginGroup(const Rect& r) {
  const Rect s = ToScreen(r);
  // Cutting the new clip against the current one means a nested group can only narrow the visible
  // area.
  groups_.push_back({{s.x, s.y}, Intersect(clip(), s)});
}

void Gui::EndGroup() {
  if (groups_.empty()) {
    world_.log().Warning("GUI: EndGroup without a matching BeginGroup");
    return;
  }
  groups_.pop_back();
}

// Returns the scroll position after the wheel and the limits, for the caller to keep. Content 250
// high in a view 100 high scrolls from 0 to 150; content that fits stays at 0.
Vec2 Gui::BeginScrollView(const Rect& r, Vec2 scroll, const Rect& viewRect) {
  const Rect s = ToScreen(r);
  if (event_.type == GuiEventType::ScrollWheel && PointerIn(s, event_.mousePosition)) {
    scroll.y += event_.delta.y * kScrollStep;
    event_.type = GuiEventType::Used;
  }
  // The inner max keeps the upper bound from falling below 0, since std::clamp needs ordered
  // bounds.
  scroll.x = std::clamp(scroll.x, 0.0f, std::max(0.0f, viewRect.width - r.width));
  scroll.y = std::clamp(scroll.y, 0.0f, std::max(0.0f, viewRect.height - r.height));
  // Taking the scroll off the offset moves the content up: in a view at y 10 scrolled by 30, an
  // item at y 50 lands at 30.
  groups_.push_back({{s.x - scroll.x, s.y - scroll.y}, Intersect(clip(), s)});
  return scroll;
}

// Takes a rectangle in screen pixels measured from the top, as recorded commands hold, not in
// virtual pixels.
void Gui::ClickRect(const Rect& r) {
  Input& in = world_.system<Input>();
  // This world's screen, whether or not it is the current one.
  const ScreenState* screen = world_.findSystem<ScreenState>();
  const float h = static_cast<float>(screen ? screen->height() : ScreenState::kDefaultHeight);
  in.MovePointer({r.center().x, h - r.center().y});
  in.PressPointer(0);
  in.ReleasePointer(0);
}

// The pointer leads into commands_, so it holds only until another command is added or the next
// frame begins. FindAll's pointers follow the same rule.
const GuiCommand* Gui::FindText(std::string_view fragment) const {
  for (const auto& c : commands_)
    if (c.plainText.find(fragment) != std::string::npos) return &c;
  return nullptr;
}

std::vector<const GuiCommand*> Gui::FindAll(GuiCommandKind kind) const {
  std::vector<const GuiCommand*> out;
  for (const auto& c : commands_)
    if (c.kind == kind) out.push_back(&c);
  return out;
}

namespace gui {
// Needs a current world, as the pointer is used unchecked.
Gui& System() { return World::Current()->system<Gui>(); }
namespace {
// Without a world (a tool, a test between steps) or a Gui yet: the default scaler.
Vec2 VirtualSize() {
  World* w = World::Current();
  if (const Gui* g = w ? w->findSystem<Gui>() : nullptr) return g->virtualSize();
  const float f = ScreenScaler{}.Factor(Screen::width(), Screen::height());
  return {std::round(static_cast<float>(Screen::width()) / f), std::round(static_cast<float>(Screen::height()) / f)};
}
}  // namespace
int ScreenWidth() { return static_cast<int>(VirtualSize().x); }
int ScreenHeight() { return static_cast<int>(VirtualSize().y); }
// Centres in virtual pixels: 1280 wide with a texture of 100 gives x = 640 - 50 = 590. Inside a
// group, the group's offset is added on top.
void DrawTextureCentred(const Texture* t) {
  if (!t) return;
  const int x = ScreenWidth() / 2 - t->width / 2;
  const int y = ScreenHeight() / 2 - t->height / 2;
  System().DrawTexture(
      Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(t->width), static_cast<float>(t->height)), t);
}
}  // namespace gui

}  // namespace gorrim
