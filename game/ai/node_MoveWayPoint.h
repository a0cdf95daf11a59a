#pragma once
// A waypoint the user moves by clicking: a primary click on a surface tagged "floor" puts
// the waypoint 1 m above the clicked point and sends the agent (myAI) back to its current
// waypoint at once. Clicks on anything else change nothing.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace gorrim {

class node_AIMovement;

class node_MoveWayPoint : public Component {
 public:
  Ref<GameObject> myAI;
  Vec3 newPosition{0.0f};
  Ref<node_AIMovement> myAIM;

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace gorrim
