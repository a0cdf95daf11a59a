/*
 * Compares the agent's navigation speed with zero each frame and calls SetActive only when
 * demoText's state disagrees; without the agent or the text it does nothing.
 */
#include "game/ai/node_ConditionalText.h"

#include "engine/nav/NavMeshAgent.h"
#include "game/ai/node_AIMovement.h"

namespace gorrim {

void node_ConditionalText::OnStart() { myaiMovement = gameObject().GetComponent<node_AIMovement>(); }

void node_ConditionalText::OnUpdate() {
  if (!myaiMovement || !myaiMovement->agent || !demoText) return;
  bool standing = myaiMovement->agent->speed == 0;
  if (standing && !demoText->activeSelf()) demoText->SetActive(true);
  if (!standing && demoText->activeSelf()) demoText->SetActive(false);
}

}  // namespace gorrim
