#pragma once
// The third-person model of a firearm: what other players see when its wearer shoots. Each
// action plays `SoundFire` (when the model's audio source is enabled) and shows a copy of
// `MuzzleFX` at the model, as its child, for 2 s (so rapid shots overlap).
//
// When the model starts, its wearer (the CharacterSystem on the top of the model's
// hierarchy) takes this model's `DamageSound` as its hit sounds.
#include <vector>

#include "engine/audio/AudioClipRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/items/ItemEquipment.h"

namespace gorrim {

class AudioSource;
class CharacterSystem;

class ItemWeaponEquipment : public ItemEquipment {
 public:
  static constexpr float kMuzzleLifeTime = 2.0f;

  Ref<GameObject> MuzzleFX;  // template; may be absent
  AudioClipRef SoundFire;    // may be empty
  std::vector<AudioClipRef> DamageSound;

  void Action() override;
  CharacterSystem* wearer() const { return character.get(); }

  void OnStart() override;

 private:
  Ref<CharacterSystem> character;
  Ref<AudioSource> audioSource;
};

}  // namespace gorrim
