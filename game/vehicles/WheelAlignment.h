#pragma once
// Puts a wheel model where its physics wheel is: on the ground under the wheel (or one
// suspension distance below the centre in the air), turned by the steering angle and spun
// by the wheel's revolutions. Where the wheel slips sideways by more than 10 m/s it leaves
// a copy of SlipTemplate at the contact point every frame.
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
};

}  // namespace gorrim
