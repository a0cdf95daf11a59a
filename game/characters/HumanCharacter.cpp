/*
 * Animates a human body that the local player does not steer. Once an animator exists, each update
 * sets the upper-body state, runs the inherited character update and only then tests for a fall.
 * Without an animator all three are skipped.
 */
#include "game/characters/HumanCharacter.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "game/characters/CharacterAnimatorStates.h"
#include "game/characters/CharacterMotor.h"

namespace gorrim {

void HumanCharacter::OnStart() {
  CharacterSystem::OnStart();
  if (Animator* a = animator.get()) a->SetInteger("Shoot_Type", AttackType);
}

void HumanCharacter::OnUpdate() {
  Animator* a = animator.get();
  if (!a) return;
  a->SetInteger("UpperState", 1);
  UpdateFunction();
  // The zero-damage hit still goes through ApplyDamage, so the fall gets the normal hit response.
  if (Falling()) ApplyDamage(0, Motor->velocity, "", "");
}

void HumanCharacter::PlayMoveAnimation(float magnitude) { SetMoveState(animator.get(), "LowerState", magnitude); }

void HumanCharacter::PlayAttackAnimation(bool attacking, int32_t attacktype) {
  SetShootState(animator.get(), attacking, attacktype);
}

void HumanCharacter::OnThisThingDead() { CharacterDeathCleanup(*this); }

}  // namespace gorrim
