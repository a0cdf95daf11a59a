#pragma once
// A breakable box that drops one random item where it stood when it is destroyed (on the
// deciding peer: offline, or the host, which creates the item on every peer).
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/characters/DamageManager.h"

namespace gorrim {

class ItemData;

class TreasureBox : public DamageManager {
 public:
  static constexpr int kLootGroup = 2;

  std::vector<Ref<ItemData>> Item;  // templates to choose from
  Vec3 Offset{0.0f, 0.1f, 0.0f};    // lift above the ground

  // "OnThisThingDead": creates the loot; returns it (null when nothing was made here).
  GameObject* Spawn();
  void OnThisThingDead() { Spawn(); }
  // The first surface below `position` plus Offset, or `position` itself over a hole.
  Vec3 DetectGround(Vec3 position);
};

}  // namespace gorrim
