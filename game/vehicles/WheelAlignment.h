#pragma once
// Puts a wheel model where its physics wheel is: on the ground under the wheel (or one
// suspension distance below the centre in the air), turned by the steering angle and spun
// by the wheel's revolutions. Where the wheel slips sideways by more than 10 m/s it leaves
// a copy of SlipTemplate at the contact point every frame.
//
// A wheel whose body this peer does not simulate (a kinematic body: a client's copy of a
// vehicle that the host runs) has no revolutions of its own; its model spins by how far the
// wheel's centre went along its rolling direction since the last frame instead, so that it
// rolls with the replicated motion.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace gorrim {

class WheelCollider;

class WheelAlignment : public Component {
 public:
  static constexpr float kSlipLimit = 10.0f;

  Ref<WheelCollider> CorrespondingCollider;
  Ref<GameObject> SlipTemplate;
  float rotationValue() const { return RotationValue; }

  void OnUpdate() override;

 private:
  float RotationValue = 0;  // degrees of spin so far
  bool hasLastCentre_ = false;
  Vec3 lastCentre_{0.0f};  // the wheel's centre in the last frame, in world space
};

}  // namespace gorrim
