/*
 * Names the fog modes and the settings' fields, and gives game code the live settings of the
 * current world.
 */
#include "engine/render/RenderSettings.h"

#include <cassert>

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace gorrim {

namespace {
// Same order as the enumerators of FogMode: Linear is 0, ExponentialSquared is 2.
constexpr std::string_view kFogNames[] = {"Linear", "Exponential", "ExponentialSquared"};
}

std::span<const std::string_view> GorrimEnumNames(FogMode) { return kFogNames; }

void RenderSettings::Describe(RecordFields<RenderSettings>& f) {
  f.Field("skybox", &RenderSettings::skybox)
      .Field("ambientLight", &RenderSettings::ambientLight)
      .Field("fog", &RenderSettings::fog)
      .Field("fogColor", &RenderSettings::fogColor)
      .Field("fogMode", &RenderSettings::fogMode)
      .Field("fogDensity", &RenderSettings::fogDensity)
      .Field("fogStartDistance", &RenderSettings::fogStartDistance)
      .Field("fogEndDistance", &RenderSettings::fogEndDistance);
}

// The reference is to the RenderSystem's live settings, so writes take effect there directly, and
// OnSceneBuilt overwrites them.
RenderSettings& RenderSettings::Current() {
  World* w = World::Current();
  assert(w && "RenderSettings::Current() needs a current world (World::Step or World::Scope)");
  return w->system<RenderSystem>().renderSettings();
}

}  // namespace gorrim
