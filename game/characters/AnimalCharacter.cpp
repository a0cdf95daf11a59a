/*
 * Drives an animal on top of CharacterSystem, which supplies the damage, movement speed and
 * per-frame work. OnUpdate runs that work first, so a jump requested during it is dropped.
 */
#include "game/characters/AnimalCharacter.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "game/characters/CharacterAnimatorStates.h"
#include "game/characters/CharacterMotor.h"

namespace gorrim {

void AnimalCharacter::OnStart() {
  CharacterSystem::OnStart();
  transform().SetPosition(transform().position() + math::kUp);
}

void AnimalCharacter::OnUpdate() {
  UpdateFunction();
  CharacterMotor* motor = Motor.get();
  if (motor) motor->inputJump = false;
  if (Falling()) ApplyDamage(10000, motor->velocity, "", "");
  if (motor) motor->inputJump = false;
}

void AnimalCharacter::Bite() {
  // DamageOffset is added along world axes: (0, 1, 0) stays one unit above the animal whichever
  // way it faces.
  DoOverlapDamage(transform().position() + DamageOffset, transform().forward() * Force, Damage, DamageLength, DamageDirection, "",
                  Team);
}

void AnimalCharacter::PlayMoveAnimation(float magnitude) { SetMoveState(animator.get(), "StateAnimation", magnitude); }

void AnimalCharacter::PlayAttackAnimation(bool attacking, int32_t) {
  // The call with false changes nothing, so spdMovAtkMult stays at 0 here.
  if (!attacking) return;
  if (Animator* a = animator.get()) a->SetTrigger("Attacking");
  spdMovAtkMult = 0.0f;
}

}  // namespace gorrim
