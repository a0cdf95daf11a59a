#pragma once
// An on-screen stick: a press anywhere in the object's rectangle puts the stick's centre
// there, and dragging sets the touch layer's axes (input::touch::SetAxis) to the offset from
// that centre over `radius`, clamped to length 1, x to the right and y upward. Letting go
// returns both axes to 0. Driven by a finger or by the mouse, so the phone's controls also
// work on a desktop.
//
// Drawn as the area (areaColor, usually faint), the base circle and the knob; the base rests
// at the rectangle's centre while untouched.
#include <string>

#include "engine/gui/AssetRefs.h"
#include "engine/ui/Graphic.h"

namespace gorrim {

class TouchJoystick : public Graphic {
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  float radius = 60;  // pixels of travel for full deflection
  Color areaColor{1, 1, 1, 0.05f};
  Color baseColor{1, 1, 1, 0.25f};
  Color knobColor{1, 1, 1, 0.6f};
  TextureRef baseTexture;
  TextureRef knobTexture;

  Vec2 deflection() const { return deflection_; }
  bool held() const { return pointer_ != kNone; }

  uint32_t HandledEvents() const override { return kUiDown | kUiUp | kUiBeginDrag | kUiDrag | kUiEndDrag; }
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override { Follow(e); }
  void OnDrag(PointerEventData& e) override { Follow(e); }
  void OnEndDrag(PointerEventData&) override {}
  void OnDisable() override;
  void Draw(const Rect& screen, const UiDrawContext& ctx) const override;

 private:
  static constexpr int kNone = -1000;
  void Follow(const PointerEventData& e);
  void Publish(Vec2 d);
  int pointer_ = kNone;
  Vec2 centre_{0, 0};
  Vec2 deflection_{0, 0};
};

}  // namespace gorrim
