/*
 * Turns anchors, pivot and offsets into a rectangle in the parent's coordinates.
 */
#include "engine/ui/RectTransform.h"

namespace gorrim {

Rect RectTransform::LocalRect(const Rect& p) const {
  const float ax0 = p.x + anchorMin.x * p.width, ay0 = p.y + anchorMin.y * p.height;
  const float ax1 = p.x + anchorMax.x * p.width, ay1 = p.y + anchorMax.y * p.height;
  const float w = ax1 - ax0 + sizeDelta.x, h = ay1 - ay0 + sizeDelta.y;
  // Parent x 0, width 800, anchors and pivot 0.5, sizeDelta 200: px is 400, the left edge 300.
  const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
  const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
  return {px - pivot.x * w, py - pivot.y * h, w, h};
}

}  // namespace gorrim
