#include "game/scenario/androidflashlight.h"

#include "engine/core/World.h"
#include "game/scenario/ScenarioNames.h"

namespace gorrim {

void androidflashlight::OnUpdate() {
  // Lookups see active objects only: a light switched off is kept from an earlier frame.
  if (GameObject* light = world().Find(scenario::kFlashlightLight)) spotlight = light;
  flashlight = world().Find(scenario::kFlashlightModel);
  if (button) button->SetActive(flashlight != nullptr);
}

void androidflashlight::ToggleSpotlight() {
  if (spotlight) spotlight->SetActive(!spotlight->activeSelf());
}

}  // namespace gorrim
