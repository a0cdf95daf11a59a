#pragma once
// The root of a retained-UI hierarchy drawn over the game in screen space. Canvases draw in
// increasing sortingOrder (equal orders in creation order); later ones are on top and get
// the pointer first. A Canvas below another canvas's object is just part of that hierarchy.
// A world with a canvas always has the UI system (UiSystem) that draws it and routes the
// pointer to it: the canvas brings it along when it is switched on.
//
// Scale. A root canvas lays its hierarchy out in canvas pixels: with ScaleWithScreenSize
// (the default) the screen is referenceResolution canvas pixels fitted by screenMatchMode
// (GuiScale.h), so a layout made for 1280 x 720 fills a phone's screen or a small window
// the same way; with ConstantPixelSize a canvas pixel is a screen pixel. Sizes, positions
// and font sizes below the canvas are canvas pixels; ScreenRect and the pointer events are
// screen pixels (UiSystem::ScreenToLocal converts). A nested Canvas's scale settings are
// not used: it is part of its root's layout.
#include "engine/core/Component.h"
#include "engine/gui/GuiScale.h"

namespace gorrim {

enum class CanvasScaleMode : uint8_t { ConstantPixelSize, ScaleWithScreenSize };
std::span<const std::string_view> GorrimEnumNames(CanvasScaleMode);

class Canvas : public Component {
 public:
  int sortingOrder = 0;
  int depth = 0;  // GUI depth of everything the canvas records (lower is on top)
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{ScreenScaler::kReferenceWidth, ScreenScaler::kReferenceHeight};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::SmallerRatio;

  // Screen pixels per canvas pixel on the current screen (1 with ConstantPixelSize).
  float scaleFactor() const;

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
