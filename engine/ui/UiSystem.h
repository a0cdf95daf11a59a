#pragma once
// The retained UI of one world: draws the canvases and delivers pointer events.
//
// Layout: each root canvas lays out in its own pixels (Canvas scale: the screen over the
// canvas's scaleFactor) and maps them to the screen; rectangles, hits and pointer positions
// here are screen pixels.
//
// Drawing (GUI phase, before the immediate-mode GUI's passes): every active root Canvas in
// increasing sortingOrder, each hierarchy depth first, parents before children and siblings
// in order; each enabled Graphic records into the Gui system's command list (GuiTypes.h).
//
// Pointer events (input phase, after the frame's input is applied, before OnUpdate): the
// mouse and each finger are separate pointers. The UI ray hits the topmost graphic with
// raycastTarget whose rectangle holds the pointer (graphics under a CanvasGroup with
// blocksRaycasts false are passed through). An event goes to the UiBehaviour components of
// one object: the first object, from the hit object up through its parents, with a
// component that takes that event.
//   enter / exit  every object of the hit object's parent chain that the pointer newly
//                 entered or left (exits first, then enters, outermost first)
//   down          on press; the press goes to the object taking Down (else Click)
//   up            on release, to the object that took the press
//   click         on release, when the object taking Click under the pointer is the one
//                 found at the press and no drag started
//   begin drag    once the pointer has moved dragThreshold pixels while pressed, to the
//                 object taking drags found at the press; drag every frame it moves
//   drop, end drag on release after a drag: drop to the object taking Drop under the
//                 pointer, then end drag to the dragged object
// Objects below a CanvasGroup with interactable false block the ray but receive nothing.
#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBehaviour.h"

namespace gorrim {

class Graphic;

class UiSystem : public WorldSystem {
 public:
  explicit UiSystem(World& world) : world_(world) {}
  int order() const override { return 90; }
  void OnInput() override;
  bool OnGui() override;

  float dragThreshold = 5.0f;  // pixels

  // The object's rectangle on screen (the parent's when it has no RectTransform; the screen
  // outside any canvas).
  Rect ScreenRect(const GameObject& go) const;
  // A screen point (pixels, origin upper left) in the coordinates that `go`'s children are
  // laid out in (canvas pixels through the canvas scale and the RectTransform scales),
  // relative to the upper-left corner of `go`'s rectangle: the anchoredPosition that puts a
  // child anchored and pivoted at that corner under the point. Outside any canvas: the
  // point itself.
  Vec2 ScreenToLocal(const GameObject& go, Vec2 screenPoint) const;
  // The size of `go`'s rectangle in its own layout's pixels (unscaled; the screen outside
  // any canvas).
  Vec2 LocalSize(const GameObject& go) const;
  // Screen pixels per canvas pixel of the root canvas holding `go` (1 outside any canvas):
  // what fixed pixel sizes of a control (fonts, a stick's radius) are multiplied by.
  float CanvasScale(const GameObject& go) const;
  // The object hit by the UI ray at `p` (screen pixels, origin upper left), or null.
  GameObject* Raycast(Vec2 p) const;

  // Delivers one event (a UiEvent bit) to the components of `go` that take it. Used by the
  // pointer logic and by code that re-sends events (drag icons).
  static void Deliver(GameObject& go, UiEvent event, PointerEventData& data);
  // The first object from `go` up through its parents with a component taking `mask`.
  static GameObject* FindHandler(GameObject* go, uint32_t mask);

 private:
  struct Target {
    Graphic* graphic;
    Rect rect;
    bool interactable;
  };
  struct Pointer {
    PointerEventData data;
    std::vector<Ref<GameObject>> hovered;
    Ref<GameObject> clickTarget;
    bool pressed = false;
    bool seen = false;
  };
  void Walk(bool draw, std::vector<Target>* targets) const;
  void WalkObject(GameObject& go, const Rect& parentLocal, const UiSpace& space, float alpha, bool blocks, bool interactable,
                  bool draw, int depth, float scale, std::vector<Target>* targets) const;
  // The object's local and screen rectangles and the space of its children; false (the
  // screen) outside any canvas.
  bool Resolve(const GameObject& go, Rect& local, Rect& screen, UiSpace& childSpace) const;
  void UpdatePointer(Pointer& p, Vec2 position, bool down, bool up, const std::vector<Target>& targets);
  void Hover(Pointer& p, GameObject* hit);
  static bool Interactable(const GameObject& go);

  World& world_;
  std::map<int, Pointer> pointers_;
};

}  // namespace gorrim
