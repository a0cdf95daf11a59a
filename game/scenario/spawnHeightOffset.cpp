/*
 * Adds the offset once to the current position; the default lowers the object by one unit.
 */
#include "game/scenario/spawnHeightOffset.h"

#include "engine/core/Transform.h"

namespace gorrim {

void spawnHeightOffset::OnCreate() {
  Transform& t = transform();
  t.SetPosition(t.position() + Vec3(0.0f, offset, 0.0f));
}

}  // namespace gorrim
