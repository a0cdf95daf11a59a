#pragma once
// Shows demoText while the agent on this object stands still (navigation speed 0) and
// hides it while it walks.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace gorrim {

class node_AIMovement;

class node_ConditionalText : public Component {
 public:
  Ref<GameObject> demoText;
  node_AIMovement* myaiMovement = nullptr;

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace gorrim
