#pragma once
// A prop that has to be used several times: every "Pickup" counts, and once the count is
// greater than `maxnum` the collider `zone` is enabled (and stays so). `zone` is disabled
// when created.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class CharacterSystem;

class krat : public Component {
 public:
  int32_t num = 0;     // uses so far
  int32_t maxnum = 0;  // uses that still leave the zone off
  Ref<Collider> zone;

  // The "Pickup" handler of the player's use ray.
  void Pickup(CharacterSystem* character);

  void OnCreate() override;
  void OnUpdate() override;
};

}  // namespace gorrim
