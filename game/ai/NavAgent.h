#pragma once
// The guide of a navigating crowd character (AICharacterControllerNav): an invisible object
// with a navigation agent that walks the path to the character's goal and is pulled back
// onto its owner whenever it runs a metre ahead, so the owner follows the path's next bend.
// It removes itself once its owner is gone or shrunk to nothing.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace gorrim {

class NavMeshAgent;

class NavAgent : public Component {
 public:
  Ref<GameObject> Owner;
  float DistanceLimit = 1;
  Ref<NavMeshAgent> navMeshAgent;

  void SetTarget(Vec3 pos);

  void OnCreate() override;
  void OnUpdate() override;
};

}  // namespace gorrim
