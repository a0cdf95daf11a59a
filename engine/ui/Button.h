#pragma once
// A clickable control: a click (press and release on it, without dragging) calls each
// onClick action in order. Its look comes from the graphics on its object; `hovered` and
// `pressed` tell the pointer state, and the first Image on its object shows it: drawn in
// `highlightedColor` while the pointer is over the button, in `pressedColor` while it is
// held down on it, in its own colour otherwise (and always while not interactable).
#include <vector>

#include "engine/ui/UiAction.h"
#include "engine/ui/UiBehaviour.h"

namespace gorrim {

class Button : public UiBehaviour {
 public:
  bool interactable = true;
  std::vector<UiAction> onClick;
  Color highlightedColor{0.38f, 0.35f, 0.32f, 1.0f};
  Color pressedColor{0.62f, 0.18f, 0.12f, 1.0f};

  // Calls the actions as a click would (also when not interactable: code asked for it).
  void Press();
  bool hovered() const { return hovered_; }
  bool pressed() const { return pressed_; }

  uint32_t HandledEvents() const override { return kUiEnter | kUiExit | kUiDown | kUiUp | kUiClick; }
  void OnPointerEnter(PointerEventData&) override;
  void OnPointerExit(PointerEventData&) override;
  void OnPointerDown(PointerEventData&) override;
  void OnPointerUp(PointerEventData&) override;
  void OnPointerClick(PointerEventData&) override;
  // A button switched off (or its object hidden) forgets the pointer: shown again, it starts
  // in its own colour.
  void OnDisable() override;

 private:
  void ShowState();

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
