#pragma once
// Helpers shared by the equipment models and the held first-person items.
#include <optional>
#include <vector>

#include "engine/audio/AudioClipRef.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace gorrim {

class AudioSource;
class CharacterSystem;

namespace equipment {

// The CharacterSystem on the top object of `model`'s hierarchy, or null.
CharacterSystem* Wearer(GameObject& model);
// Hands `sounds` to the wearer as its hit sounds; nothing without a wearer.
void GiveDamageSounds(CharacterSystem* wearer, const std::vector<AudioClipRef>& sounds);
// Plays `clip` once on `source` when the source is enabled on an active object and the clip
// is set.
void PlayOnce(AudioSource* source, const AudioClipRef& clip);
// A copy of `effect` at `at`'s pose, made a child of `parent`, removed after `lifeTime`
// seconds. Null for no effect.
GameObject* ShowEffect(const GameObject* effect, const GameObject& at, GameObject& parent, float lifeTime);
// A copy of `original` in the scene: through the network in `group` during network play,
// locally offline. Null when the network refuses it.
GameObject* Spawn(World& world, const GameObject& original, Vec3 position, Quat rotation, int group);

}  // namespace equipment
}  // namespace gorrim
