#pragma once
// Draws one mesh: a primitive (cube, sphere, capsule, cylinder, plane, quad) or a mesh asset.
#include <string>
#include <string_view>

#include "engine/render/Renderer.h"

namespace gorrim {

class MeshRenderer : public Renderer {
 public:
  std::string mesh = "cube";

  // Whether `name` is one of the built-in primitives (the greybox shapes).
  static bool IsPrimitive(std::string_view name);
  bool isPrimitive() const { return IsPrimitive(mesh); }
};

}  // namespace gorrim
