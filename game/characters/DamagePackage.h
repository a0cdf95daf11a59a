#pragma once
// One hit, as the damage rays, cones and explosions hand it to whatever they struck (the
// "OnHit" message). A value record: every receiver gets its own copy.
#include <cstdint>
#include <string>

#include "engine/math/Math.h"

namespace gorrim {

struct DamagePackage {
  Vec3 Position{0.0f};   // world position of the hit
  Vec3 Direction{0.0f};  // direction of the attack (ray direction or the attacker's forward)
  Vec3 Normal{0.0f};     // surface normal at the hit, or the attacker-to-target direction
  int32_t Damage = 0;    // hit points to remove
  std::string ID;        // attacker's player or character id
  std::string Team;      // attacker's team; empty for none (hurts everyone)
};

}  // namespace gorrim
