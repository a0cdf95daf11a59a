#include "game/ai/MassiveAIController.h"

#include "engine/core/World.h"
#include "engine/net/Network.h"
#include "game/ai/AICharacterController.h"

namespace gorrim {

void MassiveAIController::OnUpdate() {
  const Network* net = world().findSystem<Network>();
  if (net && net->isClient()) return;
  // The list keeps its room between frames (emptied after use, it holds no stale pointers),
  // and the characters come from the world's list of that type, not a walk of the scene.
  world().FindObjectsOfType(ai);
  for (AICharacterController* controller : ai) controller->Decide(false);
  ai.clear();
}

}  // namespace gorrim
