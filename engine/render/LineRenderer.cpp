/*
 * Edits a line's point list, checking counts, indices and single points first. A refused call logs
 * an error with the object's path and leaves the list unchanged.
 */
#include "engine/render/LineRenderer.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace gorrim {

void LineRenderer::SetPositionCount(int count) {
  if (count < 0 || count > kMaxPositions) {
    world().log().Error(
        fmt::format("LineRenderer on '{}': position count {} refused (0..{}).", gameObject().Path(), count, kMaxPositions));
    return;
  }
  // Growing keeps the points already there, and shrinking drops them from the end: going from 4 to
  // 2 keeps points 0 and 1.
  positions.resize(static_cast<size_t>(count), Vec3(0.0f));
}

void LineRenderer::SetPosition(int index, const Vec3& p) {
  if (index < 0 || index >= positionCount()) {
    world().log().Error(fmt::format("LineRenderer on '{}': SetPosition index {} is out of range (the line has {} points).",
                                    gameObject().Path(), index, positionCount()));
    return;
  }
  if (!math::IsFinite(p)) {
    world().log().Error(
        fmt::format("LineRenderer on '{}': SetPosition {} refused a point that is not finite.", gameObject().Path(), index));
    return;
  }
  positions[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vec3(0.0f);
}

void LineRenderer::SetPositions(std::span<const Vec3> points) {
  // Borrows SetPositionCount for its refusal: 10001 points are above kMaxPositions, so it logs and
  // returns before resizing, and the old points stay.
  if (points.size() > static_cast<size_t>(kMaxPositions)) return SetPositionCount(static_cast<int>(points.size()));  // logs
  positions.assign(points.begin(), points.end());
}

}  // namespace gorrim
