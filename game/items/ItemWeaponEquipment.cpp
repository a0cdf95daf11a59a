/*
 * Finds the audio source and the wearer once at start, then reuses the stored source on each
 * action to play the shot beside the muzzle effect.
 */
#include "game/items/ItemWeaponEquipment.h"

#include "engine/audio/AudioSource.h"
#include "game/characters/CharacterSystem.h"
#include "game/items/EquipmentSupport.h"

namespace gorrim {

void ItemWeaponEquipment::OnStart() {
  audioSource = gameObject().GetComponent<AudioSource>();
  character = equipment::Wearer(gameObject());
  equipment::GiveDamageSounds(character.get(), DamageSound);
}

void ItemWeaponEquipment::Action() {
  equipment::PlayOnce(audioSource.get(), SoundFire);
  equipment::ShowEffect(MuzzleFX.get(), gameObject(), gameObject(), kMuzzleLifeTime);
}

}  // namespace gorrim
