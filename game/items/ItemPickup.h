#pragma once
// Base of components that react to being picked into an inventory. Does nothing here.
#include "engine/core/Component.h"

namespace gorrim {

class CharacterInventory;

class ItemPickup : public Component {
 public:
  virtual void Pickup(CharacterInventory* inventory) { (void)inventory; }
};

}  // namespace gorrim
