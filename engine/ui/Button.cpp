/*
 * Pointer events set two flags, and ShowState turns them into a state colour on the Image of the
 * same object, whose own colour stays untouched. Clicks run the action lists, Button through Press
 * and Toggle through SetIsOn.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace gorrim {

void Button::Press() {
  for (const UiAction& a : onClick) a.Invoke();
}

void Button::ShowState() {
  Image* look = gameObject().GetComponent<Image>();
  if (!look) return;
  // Pressed wins over hovered; nullopt gives the Image its own colour back.
  if (!interactable || (!hovered_ && !pressed_)) look->SetStateColor(std::nullopt);
  else look->SetStateColor(pressed_ ? pressedColor : highlightedColor);
}

void Button::OnPointerEnter(PointerEventData&) {
  hovered_ = true;
  ShowState();
}

void Button::OnPointerExit(PointerEventData&) {
  hovered_ = false;
  ShowState();
}

void Button::OnPointerDown(PointerEventData&) {
  pressed_ = interactable;
  ShowState();
}

void Button::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  ShowState();
}

void Button::OnDisable() {
  hovered_ = pressed_ = false;
  ShowState();
}

void Button::OnPointerClick(PointerEventData&) {
  if (interactable) Press();
}

void Toggle::SetIsOn(bool on) {
  // Comes before the equality check, so a graphic out of step with isOn is corrected even when no
  // action runs.
  if (GameObject* g = graphic.get()) g->SetActive(on);
  if (on == isOn) return;
  isOn = on;
  const Value v = on;
  for (const UiAction& a : onValueChanged) a.Invoke(&v);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (interactable) SetIsOn(!isOn);
}

void Toggle::OnStart() {
  if (GameObject* g = graphic.get()) g->SetActive(isOn);
}

}  // namespace gorrim
