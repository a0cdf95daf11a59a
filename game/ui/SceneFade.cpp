#include "game/ui/SceneFade.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/ui/FadeComponent.h"

namespace gorrim {

SceneFade::SceneFade(World& world) : world_(world) {
  world.AddSceneLoadedCallback([this](const std::string&) { AfterLoad(); });
}

bool SceneFade::Loading(World& world) {
  if (world.loadPending()) return true;
  const SceneFade* self = world.findSystem<SceneFade>();
  // Real time, so a level that starts paused (time scale 0) still lets the indicator go.
  return self && (self->framesSinceLoad_ < kHoldFrames || world.clock().realtimeSinceStartup - self->loadedAt_ < kHoldSeconds);
}

void SceneFade::OnFrameBegin() {
  if (framesSinceLoad_ < (1 << 20)) ++framesSinceLoad_;
}

FadeComponent* SceneFade::LiveFade() const { return world_.FindObjectOfType<FadeComponent>(); }

void SceneFade::AfterLoad() {
  framesSinceLoad_ = 0;
  loadedAt_ = world_.clock().realtimeSinceStartup;
  if (LiveFade()) return;
  std::string error;
  if (!world_.Template(kTemplate, error)) return;  // content without a fade (tests)
  if (GameObject* copy = world_.Instantiate(kTemplate, Vec3(0.0f))) world_.DontDestroyOnLoad(*copy);
}

}  // namespace gorrim
