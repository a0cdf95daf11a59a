/*
 * Tethers a guide object to its owner while its navigation agent walks to the point last given to
 * SetTarget. Creation caches the agent that the other methods use; without one, SetTarget does
 * nothing and the pull-back moves the transform directly.
 */
#include "game/ai/NavAgent.h"

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Renderer.h"

namespace gorrim {

void NavAgent::OnCreate() {
  navMeshAgent = gameObject().GetComponent<NavMeshAgent>();
  if (NavMeshAgent* agent = navMeshAgent.get()) agent->avoidancePriority = world().random().Range(0, 100);
  if (Renderer* r = gameObject().GetComponent<Renderer>()) r->SetEnabled(false);
}

void NavAgent::OnUpdate() {
  GameObject* owner = Owner.get();
  const Vec3 shrunk(1e-6f);
  // Squared length: 1e-10 means within 1e-5 of the shrunken scale, so a scale of exactly zero
  // matches too.
  if (!owner || math::SqrMagnitude(owner->transform().localScale() - shrunk) < 1e-10f) {
    world().Destroy(&gameObject());
    return;
  }
  const Vec3 ownerPosition = owner->transform().position();
  if (glm::distance(transform().position(), ownerPosition) >= DistanceLimit) {
    if (NavMeshAgent* agent = navMeshAgent.get()) agent->Warp(ownerPosition);
    else transform().SetPosition(ownerPosition);
  }
}

void NavAgent::SetTarget(Vec3 pos) {
  if (NavMeshAgent* agent = navMeshAgent.get()) agent->SetDestination(pos);
}

}  // namespace gorrim
