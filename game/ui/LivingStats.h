#pragma once
// Reads a character's hunger and thirst component (type "CharacterLiving") through the type
// registry, so the HUD works whether or not that component is built into this game.
#include <cstdint>

#include "engine/core/Ref.h"

namespace gorrim {

class Component;
class GameObject;

struct LivingStats {
  int32_t Hungry = 0, HungryMax = 0, Water = 0, WaterMax = 0;

  // The first CharacterLiving on `go`, or null (also when no such type is registered).
  static Component* Find(GameObject& go);
  // Reads the four fields; false when `living` is null or lacks one of them.
  static bool Read(const Component* living, LivingStats& out);
};

}  // namespace gorrim
