/*
 * Turns layer names into a bit mask and has the world's Navigation system build and install the
 * mesh.
 */
#include "engine/nav/NavMeshSurface.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/nav/Navigation.h"

namespace gorrim {

bool NavMeshSurface::BuildNavMesh() {
  std::string who = fmt::format("NavMeshSurface '{}'", gameObject().Path());
  // Left unset, BuildFromScene uses the active settings' walkableLayers.
  std::optional<uint32_t> mask;
  if (!walkableLayers.empty()) {
    uint32_t m = 0;
    for (const std::string& name : walkableLayers) {
      int layer = Layers::NameToLayer(name);
      if (layer < 0) {
        world().log().Error(fmt::format("Navigation mesh for {} couldn't be built: unknown layer \"{}\".", who, name));
        return false;
      }
      // Layers 0 and 3 give mask 9; a repeated name changes nothing.
      m |= 1u << layer;
    }
    mask = m;
  }
  return world().system<Navigation>().BuildFromScene(mask, who);
}

}  // namespace gorrim
