/*
 * Flips the light's own active flag through a reference kept from creation, because a lookup by
 * name would miss the light once it is off.
 */
#include "game/scenario/flashlightscript.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/scenario/ScenarioNames.h"

namespace gorrim {

void flashlightscript::OnCreate() {
  spotlight = world().Find(scenario::kFlashlightLight);
  if (!spotlight) world().log().Error(scenario::kNoFlashlightLine);
}

void flashlightscript::OnUpdate() {
  if (spotlight && input::GetKeyDown(KeyCode::Z)) spotlight->SetActive(!spotlight->activeSelf());
}

}  // namespace gorrim
