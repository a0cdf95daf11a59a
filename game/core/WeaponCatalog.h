#pragma once
// What the characters ask of the item catalog: the most any of its weapons can do, which bounds
// a client's reported shot. The catalog (game/items/ItemManager) implements it; the characters
// read it through the registry, Fendrel::itemManager().As<WeaponCatalog>(), without depending
// on the items library.
#include <cstdint>

namespace gorrim {

// The strongest damage, the furthest reach and the deepest penetration over a set of weapons
// (each the most of any one of them, not of a single weapon).
struct WeaponReach {
  int32_t damage = 0;
  float distance = 0;
  int32_t penetrate = 0;
};

class WeaponCatalog {
 public:
  virtual WeaponReach MostOfWeapons() const = 0;

 protected:
  ~WeaponCatalog() = default;
};

}  // namespace gorrim
