#pragma once
// Paints the GUI's recorded draw commands over the scene through Dear ImGui's draw lists,
// so the window shows exactly what a headless test reads from Gui::commands(): boxes,
// buttons and text fields as their style's background fill, toggles as a check box,
// textures as their described shape (rect, circle, ring, cross) in their colour, labels and
// captions as text in the style's colour, size and alignment, rich-text colour tags as
// coloured runs. The GUI colour tints every command; each is clipped to its group. Lower
// GUI depth is drawn on top.
//
// Needs a current OpenGL 3.3 core context; ImGui is used only to batch and draw, never for
// its own widgets or input.
#include <functional>
#include <string>
#include <vector>

#include "engine/gui/GuiTypes.h"

struct ImDrawList;
struct ImFont;

namespace gorrim {

class GuiPainter {
 public:
  GuiPainter() = default;
  ~GuiPainter();
  GuiPainter(const GuiPainter&) = delete;
  GuiPainter& operator=(const GuiPainter&) = delete;

  // Creates the ImGui context and its GL objects. The font is DejaVu Sans when installed,
  // else ImGui's built-in one. False with a message on failure.
  bool Init(std::string& error);
  // Draws `commands` over the bound framebuffer of `width` x `height` pixels. At each Blur
  // command (in painting order) what is painted so far is put on the framebuffer and
  // `blurFrame` runs on it, when given; without it Blur commands are passed over.
  void Paint(const std::vector<GuiCommand>& commands, int width, int height, float deltaTime,
             const std::function<void()>& blurFrame = {});

 private:
  void PaintCommand(ImDrawList& dl, const GuiCommand& c);
  void PaintText(ImDrawList& dl, const GuiCommand& c, const Rect& area);
  void PaintTexture(ImDrawList& dl, const GuiCommand& c);

  ImFont* font_ = nullptr;
  std::vector<ImFont*> smallFonts_;  // smaller rasterisations, ascending, for text scaled down
  bool ready_ = false;
};

}  // namespace gorrim
