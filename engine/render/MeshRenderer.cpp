/*
 * Tells the built-in shape names from mesh asset names by exact, case-sensitive comparison.
 */
#include "engine/render/MeshRenderer.h"

namespace gorrim {

bool MeshRenderer::IsPrimitive(std::string_view name) {
  for (std::string_view p : {"cube", "sphere", "capsule", "cylinder", "plane", "quad"})
    if (p == name) return true;
  return false;
}

}  // namespace gorrim
