#pragma once
// The use gate and the use step shared by the usable, throwable and placeable held items
// (each declares its own copies of the fields these read).
#include "engine/anim/Animator.h"
#include "game/characters/CharacterSystem.h"
#include "game/items/FPSItemHolder.h"
#include "game/items/InteractNames.h"

namespace gorrim::fpsuse {

// One press of a control: `held` is the control's flag from the previous frames. Returns
// true when the use runs now. Without HoldFire a held control never repeats.
template <class Item>
bool Gate(Item& item, const FPSItemHolder& holder, bool held, float now) {
  if (!item.HoldFire && held) return false;
  if (!holder.ready() || now <= item.lastUse_ + item.FireRate) return false;
  item.lastUse_ = now;
  return true;
}

// The use: refused without ammunition; the action now unless the animation raises it; the
// animation's "shoot"; the holder's attack animation (replayed on the other peers).
template <class Item>
void Use(Item& item, const FPSItemHolder& holder, Animator* animator) {
  if (!holder.HasAmmunition(item.ItemUsed.get(), item.InfinityAmmo)) return;
  if (!item.OnAnimationEvent) item.OnAction();
  if (animator) {
    animator->SetInteger(kShootTypeParam, item.UsingType);
    animator->SetTrigger(kShootParam);
  }
  if (CharacterSystem* c = holder.character()) c->AttackAnimation(item.UsingType);
}

}  // namespace gorrim::fpsuse
