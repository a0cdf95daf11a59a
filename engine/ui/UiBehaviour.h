#pragma once
// Base of the retained UI's components and the pointer events they receive.
//
// Events are virtual hooks. A component says which events it takes with HandledEvents();
// the UI system delivers each event to the components of one object found by a UI ray
// against the rectangles of the canvases (see UiSystem.h for the rules). Choosing hooks over
// named messages lets the system ask "does this object take clicks?" before any event is
// sent, which is how a press finds the object it will click and a drop its receiver.
//
// Positions are screen pixels with the origin at the upper left and y downward, like the
// GUI's rectangles.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace gorrim {

class GameObject;

enum UiEvent : uint32_t {
  kUiEnter = 1u << 0,
  kUiExit = 1u << 1,
  kUiDown = 1u << 2,
  kUiUp = 1u << 3,
  kUiClick = 1u << 4,
  kUiBeginDrag = 1u << 5,
  kUiDrag = 1u << 6,
  kUiEndDrag = 1u << 7,
  kUiDrop = 1u << 8,
};

struct PointerEventData {
  int pointerId = -1;            // -1 the mouse, else the finger id
  int button = 0;                // mouse button (0 for fingers)
  Vec2 position{0, 0};           // now
  Vec2 delta{0, 0};              // motion since the last event of this pointer
  Vec2 pressPosition{0, 0};      // where the pointer went down
  Ref<GameObject> pointerEnter;  // object under the pointer
  Ref<GameObject> pointerPress;  // object that took the press (Down, else Click)
  Ref<GameObject> pointerDrag;   // object being dragged
  bool dragging = false;
  bool eligibleForClick = false;  // pressed and not dragged yet
};

class UiBehaviour : public Component {
 public:
  // The events of UiEvent this component takes (bit set).
  virtual uint32_t HandledEvents() const = 0;

  virtual void OnPointerEnter(PointerEventData&) {}
  virtual void OnPointerExit(PointerEventData&) {}
  virtual void OnPointerDown(PointerEventData&) {}
  virtual void OnPointerUp(PointerEventData&) {}
  virtual void OnPointerClick(PointerEventData&) {}
  virtual void OnBeginDrag(PointerEventData&) {}
  virtual void OnDrag(PointerEventData&) {}
  virtual void OnEndDrag(PointerEventData&) {}
  virtual void OnDrop(PointerEventData&) {}
};

}  // namespace gorrim
