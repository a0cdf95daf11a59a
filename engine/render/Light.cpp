/*
 * Lists a light with its world's RenderSystem while it is enabled.
 */
#include "engine/render/Light.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace gorrim {

namespace {
// Same order as the enumerators of LightType: Directional is 1 in both.
constexpr std::string_view kLightNames[] = {"Spot", "Directional", "Point"};
}

std::span<const std::string_view> GorrimEnumNames(LightType) { return kLightNames; }

void Light::OnEnable() { world().system<RenderSystem>().Add(*this); }
void Light::OnDisable() {
  if (auto* s = world().findSystem<RenderSystem>()) s->Remove(*this);
}

}  // namespace gorrim
