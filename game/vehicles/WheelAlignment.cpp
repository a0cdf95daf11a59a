#include "game/vehicles/WheelAlignment.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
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
  RotationValue = std::fmod(RotationValue + wheel->rpm() * 6.0f * w.deltaTime(), 360.0f);

  WheelHit ground;
  if (SlipTemplate && wheel->GetGroundHit(ground) && std::fabs(ground.sidewaysSlip) > kSlipLimit)
    w.Instantiate(*SlipTemplate, ground.point, math::kIdentity);
}

}  // namespace gorrim
