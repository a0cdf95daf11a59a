/*
 * Stateless helpers that find the wearer of a model, play sounds and create copies in the scene.
 * Those that take a wearer, source or effect by pointer treat null as nothing to do, so callers
 * pass optional references straight through.
 */
#include "game/items/EquipmentSupport.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/net/Network.h"
#include "game/characters/CharacterSystem.h"

namespace gorrim::equipment {

CharacterSystem* Wearer(GameObject& model) { return model.transform().root().gameObject().GetComponent<CharacterSystem>(); }

void GiveDamageSounds(CharacterSystem* wearer, const std::vector<AudioClipRef>& sounds) {
  if (wearer) wearer->DamageSound = sounds;
}

void PlayOnce(AudioSource* source, const AudioClipRef& clip) {
  if (source && source->isActiveAndEnabled() && clip) source->PlayOneShot(clip);
}

GameObject* ShowEffect(const GameObject* effect, const GameObject& at, GameObject& parent, float lifeTime) {
  if (!effect) return nullptr;
  World& world = parent.world();
  GameObject& copy = world.Instantiate(*effect, at.transform().position(), at.transform().rotation(), &parent.transform());
  // The removal is scheduled at creation, so the caller may ignore the returned pointer. The copy
  // is a child of `parent` and moves with it until then.
  world.Destroy(&copy, lifeTime);
  return &copy;
}

GameObject* Spawn(World& world, const GameObject& original, Vec3 position, Quat rotation, int group) {
  Network* net = world.findSystem<Network>();
  // The network's answer is passed on unchanged, so a caller has to test the result for null
  // before using it.
  if (net && !net->isOffline()) return net->Instantiate(original, position, rotation, group);
  return &world.Instantiate(original, position, rotation);
}

}  // namespace gorrim::equipment
