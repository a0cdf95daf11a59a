/*
 * Looks up the wearer and the audio source once at start, so an action only has to play the sound
 * and set the part.
 */
#include "game/items/ItemToggleEquipment.h"

#include "engine/audio/AudioSource.h"
#include "game/characters/CharacterSystem.h"
#include "game/items/EquipmentSupport.h"

namespace gorrim {

void ItemToggleEquipment::OnStart() {
  audioSource = gameObject().GetComponent<AudioSource>();
  character = equipment::Wearer(gameObject());
  equipment::GiveDamageSounds(character.get(), DamageSound);
}

void ItemToggleEquipment::Action() {
  equipment::PlayOnce(audioSource.get(), SoundFire);
  // IsActive is read and not changed here, so repeating the action leaves the part in the same
  // state.
  if (GameObject* part = ItemToggle.get()) part->SetActive(IsActive);
}

}  // namespace gorrim
