#pragma once
// Immediate-mode GUI: components draw in their OnGui hook with calls such as
// gui::Label(rect, text). Headless, every call is recorded so that tests and tools can read
// what was drawn where; the windowed runner draws the same commands.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/gui/GuiTypes.h"

namespace gorrim {

class Gui : public WorldSystem {
 public:
  explicit Gui(World& world);
  int order() const override { return 100; }
  void OnFrameBegin() override;
  bool OnGui() override;

  // The skin in use; never null (the built-in default when none was set).
  GuiSkin& skin() { return current_ ? *current_ : default_; }
  // Makes `skin` current for the rest of this pass (null restores the default).
  void SetSkin(GuiSkin* skin) { current_ = skin; }
  GuiSkin& defaultSkin() { return default_; }
  Color color = Color::White();
  int depth = 0;

  void Label(const Rect& r, std::string_view text);
  void Label(const Rect& r, std::string_view text, const GuiStyle& style);
  void Box(const Rect& r, std::string_view text);

  // Everything drawn since the start of this frame's GUI passes (cleared each frame).
  const std::vector<GuiCommand>& commands() const { return commands_; }
  // The commands of the last completed frame.
  const std::vector<GuiCommand>& lastFrame() const { return lastFrame_; }
  // First command whose plain text contains `fragment`, or null.
  const GuiCommand* FindText(std::string_view fragment) const;

 private:
  void Record(GuiCommandKind kind, const Rect& r, std::string_view text, const GuiStyle& style);
  World& world_;
  GuiSkin default_;
  GuiSkin* current_ = nullptr;
  std::vector<GuiCommand> commands_, lastFrame_;
};

namespace gui {
// Facade through the current world.
Gui& System();
inline GuiSkin& skin() { return System().skin(); }
inline void Label(const Rect& r, std::string_view text) { System().Label(r, text); }
inline void Box(const Rect& r, std::string_view text) { System().Box(r, text); }
}  // namespace gui

}  // namespace gorrim
