#pragma once
// An animal: animated through "StateAnimation" and "Attacking", bites in a cone ahead of it
// and stops moving while it attacks (spdMovAtkMult 0). It never jumps; a fall faster than
// 20 units per second kills it.
#include "game/characters/CharacterSystem.h"

namespace gorrim {

class AnimalCharacter : public CharacterSystem {
 public:
  float DamageDirection = 0.5f;  // cone of the bite: smallest dot product with the forward direction
  float Force = 70.0f;           // length of the bite's direction (a push, not normalised)

  // The bite: cone damage from the mouth along the forward direction.
  void Bite();

  void PlayMoveAnimation(float magnitude) override;
  void PlayAttackAnimation(bool attacking, int32_t attacktype) override;

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace gorrim
