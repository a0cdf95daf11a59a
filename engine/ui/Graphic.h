#pragma once
// A visible element of the retained UI. The UI system draws every enabled graphic of an
// active canvas hierarchy, parents before children and siblings in order (later on top), and
// aims the pointer at the topmost graphic with raycastTarget whose rectangle holds it.
#include <cstdint>
#include <optional>

#include "engine/ui/UiBehaviour.h"

namespace gorrim {

class Gui;

struct UiDrawContext {
  Gui* gui = nullptr;
  float alpha = 1.0f;  // product of the CanvasGroup alphas above
  int depth = 0;
  float scale = 1.0f;  // screen pixels per canvas pixel (the root canvas's scaleFactor)
};

class Graphic : public UiBehaviour {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  uint32_t HandledEvents() const override { return 0; }
  // Records the graphic for its screen rectangle.
  virtual void Draw(const Rect& screen, const UiDrawContext& ctx) const = 0;

  // The colour drawn: `color`, or the state colour that a control on the same object set to
  // show the pointer (a button hovered or pressed). The state colour is never saved.
  Color drawColor() const { return stateColor_ ? *stateColor_ : color; }
  void SetStateColor(std::optional<Color> c) { stateColor_ = c; }

 protected:
  static Color Faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

 private:
  std::optional<Color> stateColor_;
};

}  // namespace gorrim
