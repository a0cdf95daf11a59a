/*
 * Times the Gorrim's stay in the zone while the marker is not `Active`: `presec` counts up to
 * raising the blocker, then `sec` up to lowering it. Contacts advance the timers, and the fixed
 * update finds the marker and lowers the blocker when it turns `Active`.
 */
#include "game/scenario/TvZoneFixed.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/items/OpenDraw.h"
#include "game/scenario/ScenarioNames.h"

namespace gorrim {

void TvZoneFixed::SetBlocker(bool up) {
  if (blocker) blocker->SetActive(up);
}

void TvZoneFixed::Tvdraw() {
  // A missing driver leaves `fixi` unset, so a later call can still make the pick.
  if (fixi || !driver) return;
  driver->Pick();
  fixi = true;
}

void TvZoneFixed::OnTriggerStay(Collider& other) {
  if (other.gameObject().name != scenario::kGorrimBody || !pointer) return;
  if (pointer->material().color == Active) {
    SetBlocker(false);
    sec = 0;
    presec = 0;
    world().log().Debug(scenario::kTvIdleLine);
    return;
  }
  // Inside the contact pass the frame time is the fixed step length.
  float dt = world().deltaTime();
  presec += dt;
  // `presec` is not reset while the blocker is up, so each further contact lands here until `sec`
  // reaches `maxsec` and both start again from zero.
  if (presec >= kWaitBeforeBlock) {
    SetBlocker(true);
    sec += dt;
    if (driver) Tvdraw();
    if (sec >= maxsec) {
      SetBlocker(false);
      sec = 0;
      presec = 0;
    }
  }
  world().log().Debug(scenario::kTvTriggerLine);
}

void TvZoneFixed::OnFixedUpdate() {
  // The lookup repeats on each fixed step until a renderer is found; contacts before that are
  // ignored.
  if (!pointer)
    if (GameObject* cone = world().Find(scenario::kAlertMarker)) pointer = cone->GetComponent<Renderer>();
  if (pointer && pointer->material().color == Active) {
    world().log().Debug(scenario::kTvFixedLine);
    SetBlocker(false);
  }
}

}  // namespace gorrim
