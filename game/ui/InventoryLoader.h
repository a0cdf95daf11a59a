#pragma once
// What the HUD needs of the loader that fills the second inventory panel (storage boxes,
// trade): the inventory window's stock loader derives from it.
#include <string>

#include "engine/core/Component.h"

namespace gorrim {

class CharacterInventory;

class InventoryLoader : public Component {
 public:
  // Shows `inventory` in the panel, as slots of `type` ("Stock", "Shop", ...).
  virtual void OpenInventory(CharacterInventory* inventory, const std::string& type) = 0;
};

}  // namespace gorrim
