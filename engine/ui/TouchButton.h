#pragma once
#include <string>

#include "engine/gui/AssetRefs.h"
#include "engine/ui/Graphic.h"

namespace gorrim {

// An on-screen button: held in the touch layer (input::touch::PressButton) from the press
// on it to the release, wherever the release happens.
class TouchButton : public Graphic {
 public:
  std::string buttonName = "Jump";
  std::string label;
  Color pressedColor{1, 1, 1, 0.6f};
  TextureRef texture;

  TouchButton() { color = Color(1, 1, 1, 0.3f); }
  bool held() const { return held_; }

  uint32_t HandledEvents() const override { return kUiDown | kUiUp; }
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnDisable() override;
  void Draw(const Rect& screen, const UiDrawContext& ctx) const override;

 private:
  bool held_ = false;
};

}  // namespace gorrim
