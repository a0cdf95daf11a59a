#pragma once
// The rectangle of a retained-UI object inside its parent's rectangle (the screen for a
// canvas root or an object without a RectTransform parent).
//
// Coordinates are pixels, origin upper left, y down. Anchors are fractions of the parent
// rectangle ((0, 0) its upper-left corner, (1, 1) its lower-right); the anchor box spans
// anchorMin..anchorMax. The rectangle's size is the anchor box's size plus sizeDelta; its
// pivot (a fraction of its own size) sits at anchoredPosition from the point of the anchor
// box given by the same fraction. `scale` scales the rectangle and everything below it
// about the pivot.
//
//   centred 200 x 50 button:   anchors (0.5, 0.5), pivot (0.5, 0.5), sizeDelta (200, 50)
//   bottom-left 300 x 100 bar: anchors (0, 1), pivot (0, 1), anchoredPosition (20, -20)
//   full parent:               anchorMin (0, 0), anchorMax (1, 1), sizeDelta (0, 0)
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace gorrim {

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  Vec2 scale{1, 1};

  // The unscaled rectangle inside `parent`.
  Rect LocalRect(const Rect& parent) const;
};

// Maps a parent's coordinates to the screen: screen = origin + (p - pivot) * factor, where
// pivot is the parent's pivot point; chained down the hierarchy by the UI system.
struct UiSpace {
  Vec2 pivot{0, 0};
  Vec2 origin{0, 0};
  Vec2 factor{1, 1};
  Vec2 Apply(Vec2 p) const { return {origin.x + (p.x - pivot.x) * factor.x, origin.y + (p.y - pivot.y) * factor.y}; }
  Rect Apply(const Rect& r) const {
    Vec2 a = Apply(Vec2{r.x, r.y});
    return {a.x, a.y, r.width * factor.x, r.height * factor.y};
  }
};

}  // namespace gorrim
