#pragma once
// An editor marker for any object: a solid sphere (radius gizmoSize) or cube (edge
// gizmoSize) in gizmoColor. No behaviour in play; other shape values draw nothing.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace gorrim {

enum class GizmoShape : int32_t { Sphere = 0, Cube = 1 };
inline std::span<const std::string_view> GorrimEnumNames(GizmoShape) {
  static constexpr std::array<std::string_view, 2> n{"Sphere", "Cube"};
  return n;
}

class node_Gizmo : public Component {
 public:
  GizmoShape gizmoShape = GizmoShape::Sphere;
  Color gizmoColor{1, 0, 0, 1};
  float gizmoSize = 1;
};

}  // namespace gorrim
