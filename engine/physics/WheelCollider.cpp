/*
 * Reads back a wheel's last step, as a contact and as a pose for its model.
 */
#include "engine/physics/WheelCollider.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace gorrim {

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
  const Transform& t = transform();
  const Vec3 c = t.TransformPoint(center());
  const Vec3 down = -t.up();
  position = grounded_ ? c + down * (suspensionDistance - compression_) : c + down * suspensionDistance;
  // Applied right to left, spin comes before steering, so a steered wheel still rolls about its
  // own axle.
  rotation = t.rotation() * math::AngleAxis(steerAngle, math::kUp) * math::AngleAxis(spinDegrees_, math::kRight);
}

}  // namespace gorrim
