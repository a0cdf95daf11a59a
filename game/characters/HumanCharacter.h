#pragma once
// A human body other than the player's: animated like the player, but a fall only hurts
// its feelings (the pain sound plays, no hit points are lost).
#include "game/characters/PlayerCharacter.h"

namespace gorrim {

class HumanCharacter : public CharacterSystem {
 public:
  void PlayMoveAnimation(float magnitude) override;
  void PlayAttackAnimation(bool attacking, int32_t attacktype) override;
  void OnThisThingDead() override;

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace gorrim
