/*
 * Passes movement amounts to the Animator and takes its root motion back as rigid body velocity.
 * OnStart caches the sibling components, and the other methods test those pointers before use, so
 * a call ahead of it has no effect.
 */
#include "game/ai/node_AIAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/node_AIMovement.h"

namespace gorrim {

void node_AIAnimation::OnStart() {
  aiM = gameObject().GetComponent<node_AIMovement>();
  m_Animator = gameObject().GetComponent<Animator>();
  m_Rigidbody = gameObject().GetComponent<Rigidbody>();
}

void node_AIAnimation::UpdateAnimator(float fAmount, float tAmount, float smooth, float animSpeed) {
  if (!m_Animator) return;
  float dt = world().deltaTime();
  m_Animator->SetFloat("Forward", fAmount, smooth, dt);
  m_Animator->SetFloat("Turn", tAmount, smooth, dt);
  m_Animator->speed = animSpeed;
}

void node_AIAnimation::OnAnimatorIK(int32_t /*layer*/) {
  if (!useIK || !m_Animator || !aiM || !aiM->chase || !aiM->target) return;
  m_Animator->SetLookAtWeight(1.0f);
  m_Animator->SetLookAtPosition(aiM->target->transform().position() + Vec3(0, lookOffset, 0));
}

void node_AIAnimation::OnAnimatorMove() {
  float dt = world().deltaTime();
  if (dt <= 0 || !m_Animator || !m_Rigidbody || !aiM) return;
  // Displacement over frame time gives velocity: 0.05 m in 0.02 s at multiplier 1 is 2.5 m/s. The
  // vertical part stays the body's own, so falling is not overridden by the animation.
  Vec3 v = m_Animator->deltaPosition() * aiM->speedSettings.m_MoveSpeedMultiplier / dt;
  m_Rigidbody->SetVelocity(Vec3(v.x, m_Rigidbody->velocity().y, v.z));
}

}  // namespace gorrim
