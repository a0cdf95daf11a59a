#pragma once
// A teleport cube: the player walking into this trigger volume is moved by an independent
// random offset in [-10, 10] on each axis.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class GameObject;

class BlackCube : public Component {
 public:
  static constexpr float kReach = 10.0f;

  void OnCreate() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  Ref<GameObject> characterSalary;
};

}  // namespace gorrim
