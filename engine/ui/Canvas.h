#pragma once
// The root of a retained-UI hierarchy drawn over the game in screen space. Canvases draw in
// increasing sortingOrder (equal orders in creation order); later ones are on top and get
// the pointer first. A Canvas below another canvas's object is just part of that hierarchy.
// A world with a canvas always has the UI system (UiSystem) that draws it and routes the
// pointer to it: the canvas brings it along when it is switched on.
#include "engine/core/Component.h"

namespace gorrim {

class Canvas : public Component {
 public:
  int sortingOrder = 0;
  int depth = 0;  // GUI depth of everything the canvas records (lower is on top)

  void OnEnable() override;
};

// Fades and gates a subtree: `alpha` multiplies the colours below it; with `interactable`
// false its controls ignore the pointer; with `blocksRaycasts` false the pointer passes
// through its graphics to whatever is behind (drag icons, overlays).
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace gorrim
