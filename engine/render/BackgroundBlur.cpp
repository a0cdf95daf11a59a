/*
 * Adds the component to the world's render system on enable and removes it on disable, if that
 * system exists.
 */
#include "engine/render/BackgroundBlur.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace gorrim {

void BackgroundBlur::OnEnable() { world().system<RenderSystem>().Add(*this); }
void BackgroundBlur::OnDisable() {
  if (auto* s = world().findSystem<RenderSystem>()) s->Remove(*this);
}

}  // namespace gorrim
