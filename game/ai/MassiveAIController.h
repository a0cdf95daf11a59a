#pragma once
// Decides for every crowd character of the scene from one place, once per frame: the same
// target search, hunt, attack and move as the character's own update, without its idle
// sounds, life time and wall check. Only the deciding peer (offline or the host) runs it.
#include <vector>

#include "engine/core/Component.h"

namespace gorrim {

class AICharacterController;

class MassiveAIController : public Component {
 public:
  std::vector<AICharacterController*> ai;  // found on the last update; valid during it only

  void OnUpdate() override;
};

}  // namespace gorrim
