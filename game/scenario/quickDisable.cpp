/*
 * Starts a coroutine at creation and looks the renderer up only after the wait, so one added
 * meanwhile is hidden too.
 */
#include "game/scenario/quickDisable.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace gorrim {

void quickDisable::OnCreate() { StartRoutine(HideLater()); }

Routine quickDisable::HideLater() {
  co_await WaitForSeconds(kDelay);
  if (Renderer* r = gameObject().GetComponent<Renderer>()) r->SetEnabled(false);
}

}  // namespace gorrim
