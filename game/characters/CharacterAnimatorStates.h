#pragma once
// The animation parameters the character bodies share.
#include <cstdint>

#include "engine/anim/Animator.h"

namespace gorrim {

// Moving above 0.4 units per second plays the walk.
constexpr float kMoveAnimationThreshold = 0.4f;

inline void SetMoveState(Animator* animator, const char* parameter, float magnitude) {
  if (animator) animator->SetInteger(parameter, magnitude > kMoveAnimationThreshold ? 1 : 0);
}

inline void SetShootState(Animator* animator, bool attacking, int32_t attacktype) {
  if (!animator) return;
  if (attacking) animator->SetTrigger("Shoot");
  animator->SetInteger("Shoot_Type", attacktype);
}

}  // namespace gorrim
