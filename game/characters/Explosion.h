#pragma once
// A blast: in its first frame it hurts and pushes every collider within `Radius` that it can
// see, then lingers `Duration` seconds for its effects.
//
// Sight: a ray from the centre toward the collider's object, `d` + 0.2 long (d its distance);
// walking its hits nearest first (at most 10, the explosion's own object skipped), reaching
// the collider's object first means seen, a hit tagged with one of `BlockerTag` first means
// shielded (no push, no damage). A collider at the very centre is always seen.
//
// Each seen collider gets the push of its rigid body (strength Force, radius Radius,
// upward modifier 3) and one "OnHit" (so an object with two colliders in range is hit
// twice): Damage x max(0, 1 - d / Radius) truncated, in the direction of the collider times
// Force, credited to the owner.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/characters/DamageBase.h"

namespace gorrim {

class Explosion : public DamageBase {
 public:
  static constexpr float kUpwardsModifier = 3.0f;
  static constexpr size_t kMaxSightHits = 10;

  float Duration = 3.0f;
  float Force = 100.0f;
  float Radius = 30.0f;
  int32_t Damage = 100;
  std::vector<std::string> BlockerTag{"Scene"};

  bool tagDestroyerCheck(std::string_view tag) const;

  void OnStart() override;
};

}  // namespace gorrim
