#pragma once
// A horizontal slider over its object's rectangle: pressing or dragging sets the value from
// the pointer's x (left edge minValue, right edge maxValue). `fill`, when set, shows the
// value as its fillAmount. onValueChanged actions get the new value (float) when they give
// no argument.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/UiAction.h"
#include "engine/ui/UiBehaviour.h"

namespace gorrim {

class Image;

class Slider : public UiBehaviour {
 public:
  bool interactable = true;
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  bool wholeNumbers = false;
  Ref<Image> fill;
  std::vector<UiAction> onValueChanged;

  // Clamps (and rounds with wholeNumbers); the actions run only when the value changes.
  void SetValue(float v);
  float normalizedValue() const;

  uint32_t HandledEvents() const override { return kUiDown | kUiBeginDrag | kUiDrag; }
  void OnPointerDown(PointerEventData& e) override { FollowPointer(e); }
  void OnBeginDrag(PointerEventData& e) override { FollowPointer(e); }
  void OnDrag(PointerEventData& e) override { FollowPointer(e); }
  void OnStart() override;

 private:
  void FollowPointer(const PointerEventData& e);
  void ShowFill();
};

}  // namespace gorrim
