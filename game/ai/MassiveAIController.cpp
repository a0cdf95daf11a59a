#include "game/ai/MassiveAIController.h"

#include "engine/core/World.h"
#include "engine/net/Network.h"
#include "game/ai/AICharacterController.h"

namespace gorrim {

void MassiveAIController::OnUpdate() {
  const Network* net = world().findSystem<Network>();
  if (net && net->isClient()) return;
  ai = world().FindObjectsOfType<AICharacterController>();
  for (AICharacterController* controller : ai) controller->Decide(false);
  ai.clear();
}

}  // namespace gorrim
