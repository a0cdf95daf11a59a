/*
 * Puts the flare on its world's RenderSystem list while enabled, and takes it off when disabled.
 */
#include "engine/render/LensFlare.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace gorrim {

void LensFlare::OnEnable() { world().system<RenderSystem>().Add(*this); }
void LensFlare::OnDisable() {
  if (auto* s = world().findSystem<RenderSystem>()) s->Remove(*this);
}

}  // namespace gorrim
