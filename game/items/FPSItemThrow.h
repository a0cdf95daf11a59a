#pragma once
// A held item that is thrown: the primary control throws hard (Force1), the secondary
// softly (Force2). The action copies `Item` at the view, credits a damage-dealing copy (a
// grenade) to the holder, gives its body an impulse along the view's forward direction,
// plays SoundThrow and consumes one ItemUsed. Rates, presses, ammunition and the animation
// path work as for the usable items.
#include <cstdint>

#include "engine/audio/AudioClipRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/items/FPSItemEquipment.h"
#include "game/items/FPSItemHolder.h"

namespace gorrim {

class Animator;
class AudioSource;
class ItemData;

class FPSItemThrow : public FPSItemEquipment {
 public:
  bool HoldFire = false;
  Ref<GameObject> Item;
  float FireRate = 0.1f;
  int32_t UsingType = 0;
  Ref<ItemData> ItemUsed;
  bool InfinityAmmo = false;
  bool OnAnimationEvent = false;
  float Force1 = 15.0f;  // impulse of the primary throw
  float Force2 = 5.0f;   // impulse of the secondary throw
  AudioClipRef SoundThrow;

  void Trigger() override;
  void Trigger2() override;
  void OnAction() override;
  void Use();

  // 0 after a primary throw, 1 after a secondary one.
  int32_t throwType() const { return throwType_; }
  const FPSItemHolder& holder() const { return holder_; }

  void OnStart() override;

  float lastUse_ = 0;

 private:
  FPSItemHolder holder_;
  Ref<AudioSource> audioSource;
  Ref<Animator> animator;
  int32_t throwType_ = 0;
};

}  // namespace gorrim
