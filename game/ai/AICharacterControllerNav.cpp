/*
 * Spawns a guide object at start and, in each decision, sends it to the current goal and walks
 * after it.
 */
#include "game/ai/AICharacterControllerNav.h"

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/ai/NavAgent.h"
#include "game/characters/CharacterSystem.h"

namespace gorrim {

void AICharacterControllerNav::OnStart() {
  // Without a guide nav stays null, and MovePosition falls back to PositionTarget.
  if (!NavObject || !Decides()) return;
  GameObject& copy = world().Instantiate(*NavObject, transform().position(), transform().rotation());
  nav = copy.GetComponent<NavAgent>();
  if (NavAgent* guide = nav.get()) guide->Owner = &gameObject();
}

Vec3 AICharacterControllerNav::MovePosition() {
  NavAgent* guide = nav.get();
  if (!guide) return PositionTarget;
  guide->SetTarget(PositionTarget);
  NavMeshAgent* agent = guide->navMeshAgent.get();
  if (CharacterSystem* c = character.get(); c && agent) agent->speed = c->MoveSpeedMax;
  const Vec3 guidePosition = guide->transform().position();
  // With no usable path, a hunter heads straight for its target, while a patroller still follows
  // the guide.
  if (!agent || agent->pathStatus() == NavMeshPathStatus::Partial || !agent->hasPath())
    return ObjectTarget ? PositionTarget : guidePosition;
  return guidePosition;
}

}  // namespace gorrim
