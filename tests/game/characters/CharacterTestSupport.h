#pragma once
// Shared pieces of the character tests: type registration and a component that counts the
// damage messages reaching its object.
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/PhysicsRegistration.h"
#include "game/GameTypes.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/DamagePackage.h"
#include "game/characters/DamageManager.h"
#include "game/characters/FPSRayActive.h"

namespace gorrim::test {

// Records "OnHit", "GetInfo", "Pickup" and "OnThisThingDead" as they arrive.
struct MessageProbe : Component {
  std::vector<DamagePackage> hits;
  int infos = 0;
  std::vector<CharacterSystem*> pickups;
  int deaths = 0;
  int* deathsOut = nullptr;  // also counted here, for objects that are gone when read
  void OnHit(const DamagePackage& p) { hits.push_back(p); }
  void GetInfo() { ++infos; }
  void Pickup(CharacterSystem* by) { pickups.push_back(by); }
  void OnThisThingDead() {
    ++deaths;
    if (deathsOut) ++*deathsOut;
  }
};

inline void RegisterCharacterTestTypes() {
  RegisterAllTypes();
  RegisterAudioTypes();
  TypeRegistry::Global()
      .Register<MessageProbe>("MessageProbe")
      .Message<&MessageProbe::OnHit>(FPSRayActive::kOnHit)
      .Message<&MessageProbe::GetInfo>(FPSRayActive::kGetInfo)
      .Message<&MessageProbe::Pickup>(FPSRayActive::kPickup)
      .Message<&MessageProbe::OnThisThingDead>(DamageManager::kOnThisThingDead);
}

// Two short pain clips the audio system can play.
inline void DefinePainClips(World& world) {
  std::string error;
  for (const char* name : {"pain_a", "pain_b"})
    EXPECT_TRUE(world.system<Audio>().clips().Define(name, {{"tone", {{"duration", 0.2}}}}, error)) << error;
}

inline int PainPlays(World& world) {
  return world.system<Audio>().CountPlays("pain_a") + world.system<Audio>().CountPlays("pain_b");
}

}  // namespace gorrim::test
