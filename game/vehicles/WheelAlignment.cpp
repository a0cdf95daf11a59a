#include "game/vehicles/WheelAlignment.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace gorrim {

void WheelAlignment::OnUpdate() {
  WheelCollider* wheel = CorrespondingCollider.get();
  if (!wheel) return;
  World& w = world();
  const Transform& placement = wheel->transform();
  const Vec3 centre = placement.TransformPoint(wheel->center());
  const Vec3 down = -placement.up();
  const float reach = wheel->suspensionDistance + wheel->radius;
  std::optional<RaycastHit> hit;
  if (Physics* physics = w.findSystem<Physics>())
    for (const RaycastHit& h : physics->RaycastAll(centre, down, reach, {kDefaultRaycastLayers, QueryTriggers::Ignore})) {
      // The vehicle's own body is not the ground.
      if (h.rigidbody && wheel->attachedRigidbody() == h.rigidbody) continue;
      if (!hit || h.distance < hit->distance) hit = h;
    }
  if (hit) transform().SetPosition(hit->point + placement.up() * wheel->radius);
  else transform().SetPosition(centre - placement.up() * wheel->suspensionDistance);

  const Quat local = math::Euler({0, wheel->steerAngle, 0}) * math::Euler({RotationValue, 0, 0});
  transform().SetRotation(placement.rotation() * local);
  // The physics turns a wheel only on a body it moves; a kinematic body is moved from outside
  // (the host's pose on a client), so its wheels' revolutions come from that motion. Reading
  // the body's velocity was the other way, but a body placed from outside reports none.
  const float dt = w.deltaTime();
  const Rigidbody* body = wheel->attachedRigidbody();
  float rpm = wheel->rpm();
  if (body && body->isKinematic) {
    rpm = 0;
    const float circumference = 2.0f * math::kPi * wheel->radius;
    if (hasLastCentre_ && dt > 0 && circumference > 0) {
      const Vec3 rolling = placement.rotation() * (math::AngleAxis(wheel->steerAngle, math::kUp) * math::kForward);
      const float speed = glm::dot(centre - lastCentre_, rolling) / dt;
      if (std::isfinite(speed)) rpm = speed / circumference * 60.0f;
    }
  }
  hasLastCentre_ = math::IsFinite(centre);
  lastCentre_ = centre;
  RotationValue = std::fmod(RotationValue + rpm * 6.0f * dt, 360.0f);

  WheelHit ground;
  if (SlipTemplate && wheel->GetGroundHit(ground) && std::fabs(ground.sidewaysSlip) > kSlipLimit)
    w.Instantiate(*SlipTemplate, ground.point, math::kIdentity);
}

}  // namespace gorrim
