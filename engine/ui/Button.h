#pragma once
// A clickable control: a click (press and release on it, without dragging) calls each
// onClick action in order. Its look comes from the graphics on its object; `hovered` and
// `pressed` tell the pointer state for them.
#include <vector>

#include "engine/ui/UiAction.h"
#include "engine/ui/UiBehaviour.h"

namespace gorrim {

class Button : public UiBehaviour {
 public:
  bool interactable = true;
  std::vector<UiAction> onClick;

  // Calls the actions as a click would (also when not interactable: code asked for it).
  void Press();
  bool hovered() const { return hovered_; }
  bool pressed() const { return pressed_; }

  uint32_t HandledEvents() const override { return kUiEnter | kUiExit | kUiDown | kUiUp | kUiClick; }
  void OnPointerEnter(PointerEventData&) override { hovered_ = true; }
  void OnPointerExit(PointerEventData&) override { hovered_ = false; }
  void OnPointerDown(PointerEventData&) override { pressed_ = interactable; }
  void OnPointerUp(PointerEventData&) override { pressed_ = false; }
  void OnPointerClick(PointerEventData&) override;

 private:
  bool hovered_ = false;
  bool pressed_ = false;
};

// An on/off control: a click flips isOn, shows `graphic` while on, and calls each
// onValueChanged action (with the new state when the action gives no argument).
class Toggle : public UiBehaviour {
 public:
  bool interactable = true;
  bool isOn = false;
  Ref<GameObject> graphic;  // the check mark; active exactly while isOn
  std::vector<UiAction> onValueChanged;

  // Sets the state; the actions run only when it changes.
  void SetIsOn(bool on);

  uint32_t HandledEvents() const override { return kUiClick; }
  void OnPointerClick(PointerEventData&) override;
  void OnStart() override;
};

}  // namespace gorrim
