#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"

namespace gorrim {

void Button::Press() {
  for (const UiAction& a : onClick) a.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
  if (interactable) Press();
}

void Toggle::SetIsOn(bool on) {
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
