#pragma once
// The crowd character that walks along navigation paths: it follows a guide object
// (NavAgent, copied from NavObject when the character starts, on the deciding peer) that
// runs the path ahead of it. Without a complete path it walks straight at its target.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ai/AICharacterController.h"

namespace gorrim {

class NavAgent;

class AICharacterControllerNav : public AICharacterController {
 public:
  Ref<GameObject> NavObject;  // template of the guide, with a NavAgent; optional
  Ref<NavAgent> nav;

  void OnStart() override;

 protected:
  Vec3 MovePosition() override;
};

}  // namespace gorrim
