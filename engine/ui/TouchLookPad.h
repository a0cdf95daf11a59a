#pragma once
// An on-screen look pad: a finger (or the mouse) dragged across the object's rectangle sets
// the touch layer's look axes to its motion this frame times `sensitivity` per pixel (x to
// the right, y upward), clamped to -1..1, and back to 0 in the first frame without motion,
// so the view turns with the finger like a mouse turns it. Only the finger that pressed on
// the pad moves it; letting go or hiding the pad stops the look.
//
// Drawn as a faint area (areaColor) so the player sees where to look from.
#include <string>

#include "engine/ui/Graphic.h"

namespace gorrim {

class TouchLookPad : public Graphic {
 public:
  std::string horizontalAxis = "Mouse X touch";
  std::string verticalAxis = "Mouse Y touch";
  float sensitivity = 0.01f;  // axis units per pixel of motion
  Color areaColor{1, 1, 1, 0.03f};

  bool held() const { return pointer_ != kNone; }

  uint32_t HandledEvents() const override { return kUiDown | kUiUp | kUiBeginDrag | kUiDrag | kUiEndDrag; }
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override { Follow(e); }
  void OnDrag(PointerEventData& e) override { Follow(e); }
  void OnEndDrag(PointerEventData&) override {}
  void OnUpdate() override;
  void OnDisable() override;
  void Draw(const Rect& screen, const UiDrawContext& ctx) const override;

 private:
  static constexpr int kNone = -1000;
  void Follow(const PointerEventData& e);
  void Publish(Vec2 v);
  int pointer_ = kNone;
  Vec2 moved_{0, 0};      // pixels moved since the last publish (screen y down)
  Vec2 published_{0, 0};  // the axes' last value
};

}  // namespace gorrim
