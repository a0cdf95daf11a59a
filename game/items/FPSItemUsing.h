#pragma once
// A held item that is used up or played, such as a flask or binoculars. Each use (one per
// press unless HoldFire, at most one per FireRate) needs one ItemUsed in the holder's
// inventory when ItemUsed is set; its action copies `Item` into the scene at the view, as a
// child of the holder, plays SoundUse and consumes one ItemUsed. With OnAnimationEvent the
// item's animation raises the action ("OnAction") instead of the use itself.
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

class FPSItemUsing : public FPSItemEquipment {
 public:
  bool HoldFire = false;
  Ref<GameObject> Item;    // template created by the action; may be absent
  float FireRate = 0.1f;   // seconds between uses
  int32_t UsingType = 0;   // "shoot_type" and the holder's attack type
  Ref<ItemData> ItemUsed;  // consumed per use; none consumes nothing
  bool InfinityAmmo = false;
  bool OnAnimationEvent = false;
  AudioClipRef SoundUse;

  void Trigger() override;
  void OnAction() override;
  void Use();

  const FPSItemHolder& holder() const { return holder_; }

  void OnStart() override;

  float lastUse_ = 0;

 private:
  FPSItemHolder holder_;
  Ref<AudioSource> audioSource;
  Ref<Animator> animator;
};

}  // namespace gorrim
