#pragma once
// A third-person model with a switchable part (a lamp that lights): each action plays
// `SoundFire` and puts `ItemToggle` into the state `IsActive`. Like the firearm model, it
// hands its `DamageSound` to its wearer when it starts.
#include <vector>

#include "engine/audio/AudioClipRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/items/ItemEquipment.h"

namespace gorrim {

class AudioSource;
class CharacterSystem;

class ItemToggleEquipment : public ItemEquipment {
 public:
  Ref<GameObject> ItemToggle;  // may be absent
  bool IsActive = false;
  AudioClipRef SoundFire;
  std::vector<AudioClipRef> DamageSound;

  void Action() override;

  void OnStart() override;

 private:
  Ref<CharacterSystem> character;
  Ref<AudioSource> audioSource;
};

}  // namespace gorrim
