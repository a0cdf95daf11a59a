#pragma once
// The television zone. While the Gorrim's body ("GorrimBody(Clone)") stands in this trigger
// volume and his marker shows anything but `Active`, `presec` counts up; from 2.5 s on the
// blocker is raised, `sec` counts up and the drawer `driver` is toggled (once in the zone's
// life); when `sec` reaches `maxsec` the blocker drops and both timers restart from 0. A
// marker in `Active` lowers the blocker: on contact (timers reset) and on every fixed step
// (timers kept).
//
// Debug log lines (written on every contact or fixed step, so shown only with --log-level
// debug): "realtime" (idle contact), "triger" (every non-idle contact), "fixedup" (every
// fixed step with the marker in `Active`).
//
// Expects: a trigger collider on this object; `pointer` set, or an object named "Cone" with
// a renderer somewhere in the scene.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace gorrim {

class GameObject;
class OpenDraw;
class Renderer;

class TvZoneFixed : public Component {
 public:
  static constexpr float kWaitBeforeBlock = 2.5f;  // seconds of presence before the blocker

  Ref<GameObject> blocker;  // activated while the zone holds the Gorrim
  float sec = 0;            // seconds the blocker has been up in this cycle
  float presec = 0;         // seconds the Gorrim has been present, not idle
  float maxsec = 0;         // seconds the blocker stays up per cycle
  Ref<Renderer> pointer;    // marker read; filled from "Cone" when empty
  Color Active = Color::Clear();
  Ref<OpenDraw> driver;  // optional drawer or door toggled once

  // Toggles the driver the first time only; nothing without a driver.
  void Tvdraw();
  bool driverToggled() const { return fixi; }

  void OnFixedUpdate() override;
  void OnTriggerStay(Collider& other) override;

 private:
  void SetBlocker(bool up);
  bool fixi = false;
};

}  // namespace gorrim
